#pragma once

namespace kalto {

class TForm1;

// Builds the diagnostics window and opens it from "Manual Control". (The tool bar's
// "Emergency Positioner Stop" belongs to the measurement control, which guards it and
// sends the same POSI_EMERG_STOP as the window's "&Emergency Stop".)
void installDiagWindow(TForm1& form);

} // namespace kalto
