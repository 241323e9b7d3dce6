#pragma once

#include "core/WinTypes.h"

#include <functional>
#include <string>
#include <utility>

namespace varko {

// How the configuration code shows its message boxes. The main window implements it with
// the platform's message box (owner = the main window); tests record and script it. The
// configuration code itself never touches a widget.
struct TConfigUi {
    virtual ~TConfigUi() = default;
    // Shows `text` with `caption` and the MB_ style `flags`; returns IDOK, IDCANCEL,
    // IDYES or IDNO.
    virtual int Ask(const std::string& text, const std::string& caption, unsigned flags) = 0;
};

// A TConfigUi made from a function, for callers that already have one.
class TConfigUiFunction final : public TConfigUi {
public:
    using Function = std::function<int(const std::string&, const std::string&, unsigned)>;
    explicit TConfigUiFunction(Function function) : function_(std::move(function)) {}
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override
    {
        return function_ ? function_(text, caption, flags) : IDOK;
    }

private:
    Function function_;
};

} // namespace varko
