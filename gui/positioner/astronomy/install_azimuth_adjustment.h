#pragma once

namespace kalto {

class TForm1;

// Creates the "Adjust Azimuth" window, gives it to the main window's action
// `AdjustAzimuth` and hands it the replies of its scan.
void installAzimuthAdjustment(TForm1& form);

} // namespace kalto
