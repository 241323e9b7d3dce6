#include "browser/Browser.h"

#include "browser/BrowserLists.h"

namespace varko {

TBrowser::TBrowser(const TBrowserControls& controls) : c_(controls) {}

void TBrowser::Connect() {}

void TBrowser::ListAtStart() {}

} // namespace varko
