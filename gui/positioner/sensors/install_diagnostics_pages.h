#pragma once

namespace kalto {

class TForm1;

// Registers the "Channel Voltages" and "Sensor Calibration" pages with the diagnostics window.
void installDiagnosticsPages(TForm1& form);

} // namespace kalto
