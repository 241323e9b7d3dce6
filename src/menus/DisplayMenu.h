#pragma once

namespace varko {

struct TSession;

// "&Display": the screen mode of the Display command.
void ConnectDisplayCommands(TSession& shell);

} // namespace varko
