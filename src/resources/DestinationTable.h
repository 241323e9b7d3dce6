#pragma once

// The destinations of "Plot &Destination", one row per item in menu order, with the switch each
// one sets. Menu 110 is built from this table and the destination commands read it, so each
// number, text and switch is written once.

#include <vector>

namespace varko {

enum class DestinationKind {
    Port,        // the row's switch
    DelayedPort, // the row's switch, then "." and the port delay when the delay dialog ends with OK
    BinaryFile,  // the row's switch followed by the file chosen in the file dialog
};

struct TDestinationRow {
    const char* submenu; // the submenu of the item; nullptr for an item of "Plot &Destination" itself
    int command;
    const char* text;
    const char* switchText; // for a binary file, what comes before the file's path
    DestinationKind kind = DestinationKind::Port;
    int purpose = 0;                // binary files: the file dialog's purpose, which names its caption
    const char* proposed = nullptr; // binary files: the name the file dialog proposes
    // A dividing line above the item in "Plot &Destination", or above its submenu when the row
    // is the submenu's first.
    bool lineBefore = false;
};

const std::vector<TDestinationRow>& DestinationTable();

} // namespace varko
