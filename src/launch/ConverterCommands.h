#pragma once

// Print, Display and Edit: one start of the converter (or the editor) per selected file, with
// the confirmations; and the commands that say where the converter and the editor are.

#include "browser/Session.h"

namespace varko {


class TConverterCommands {
public:
    explicit TConverterCommands(TSession& session);

    // Enters commands 114, 112, 113, 111 and 713 into the window's table.
    void Connect();

    // Asks for the converter's location unless it is known; true when it is known afterwards.
    bool LocateConverter();
    void Print();
    void Display();
    void Edit();
    void SpecifyEditor();

private:
    enum class Kind { Print, Display };
    void RunConverter(Kind kind);
    bool SelectedListEmpty();

    TSession& c_;
};

} // namespace varko
