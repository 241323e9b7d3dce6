#pragma once

namespace varko {

struct TSession;

// "Plot &Destination": the ports, the binary files and the print manager.
void ConnectDestinationCommands(TSession& shell);

} // namespace varko
