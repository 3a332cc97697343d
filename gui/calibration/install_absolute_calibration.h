#pragma once

namespace kalto {

class TForm1;

// Creates the "Absolute Calibration" and "Absolute Calibration History" windows, joins
// them to the link's replies and gives them to the main window's actions `AbsolutCal`
// and `AbsCalHistory`.
void installAbsoluteCalibration(TForm1& form);

} // namespace kalto
