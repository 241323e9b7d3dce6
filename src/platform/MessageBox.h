#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace varko {

// The one way Varko shows a message box: owner, exact text (CR and LF as the old texts have
// them), caption and MB_ flags in; IDOK, IDCANCEL, IDYES or IDNO out.
int MessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned flags);

// The text as Qt shows it: every CR LF, LF CR, CR or LF becomes one line break.
std::string MessageBoxDisplayText(std::string_view text);

struct TMessageBoxRequest {
    QWidget* owner;
    std::string text;
    std::string caption;
    unsigned flags;
};

// Test seam: when a hook is installed it answers instead of the real box.
using MessageBoxHook = std::function<int(const TMessageBoxRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

} // namespace varko
