#pragma once

namespace kalto {

class TForm1;

// The send window, the calibration timing window, the measurement actions, the
// "Measurement" group and the live data storage, joined to the main window and the LAN
// link. Temporary data files left by an earlier run are rescued in the start-up
// sequence, before the first measurement data can arrive.
void installMeasurementControlWindows(TForm1& form);

} // namespace kalto
