#pragma once

namespace kalto {

class TForm1;

// Creates the "Inspect Calibration History" window and gives it to the main window's
// action `CalHistory` ("Automatic Calibration History").
void installSkyTipInspection(TForm1& form);

} // namespace kalto
