#pragma once

// The sheet a page device puts the picture on: the print service's default medium for the
// queue a job goes to, else A4 or Letter as the locale's paper is.

#include <optional>
#include <string>

namespace rastrex {

struct Paper {
    double width = 8.27, height = 11.69; // inches, portrait
    std::string name = "A4";
};

Paper A4Paper();
Paper LetterPaper();

// Letter in a US or Canadian locale, A4 in every other: LC_ALL, else LC_PAPER, else LANG.
Paper LocalePaper();

// A medium as the print service names it: "A4", "Letter", "Legal", "A3", or a self-describing
// name such as "iso_a4_210x297mm" or "na_letter_8.5x11in" (the first of a list such as
// "A4,tray-1"); none when it is not a size.
std::optional<Paper> PaperOfMedium(const std::string& medium);

} // namespace rastrex
