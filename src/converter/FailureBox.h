#pragma once

// The message box in which rastrexw, started by Varko, says why a plot file failed: the
// desktop user never sees its standard error.

#include <string>

namespace rastrex {

// The box's title and text: "rastrexw - FILE", and `text` as it is given.
std::string FailureTitle(const std::string& file);

// Shows the box and returns once it is answered; the toolkit's application must exist.
void ShowFailure(const std::string& file, const std::string& text);

} // namespace rastrex
