#pragma once

namespace varko {

struct TSession;

// "&Print / Plot Devices" and the device options of "&Printer/Plotter": every device command,
// colour processing (763) and the optional resolution (765).
void ConnectDeviceCommands(TSession& shell);

} // namespace varko
