#pragma once

namespace varko {

struct TShellContext;

// "&Display": the screen mode of the Display command.
void ConnectDisplayCommands(TShellContext& shell);

} // namespace varko
