#pragma once

namespace varko {

struct TShellContext;

// "Plot &Destination": the ports, the binary files and the print manager.
void ConnectDestinationCommands(TShellContext& shell);

} // namespace varko
