#pragma once

namespace kalto {

class TForm1;

// Places the live charts (brightness temperatures, housekeeping, polarisation
// difference) in the main window's monitor area; they draw from liveCharts().
void installLiveChartWindows(TForm1& form);

} // namespace kalto
