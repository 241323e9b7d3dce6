#include "menus/OptionCommands.h"

#include "core/Commands.h"
#include "dialogs/CopiesDialog.h"
#include "menus/OpenDialog.h"

namespace varko {

void ConnectOptionCommands(TShellContext& shell)
{
    OpenOn<TCopiesDialog>(shell, CM_COPIES);
}

} // namespace varko
