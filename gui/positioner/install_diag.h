#pragma once

namespace kalto {

class TForm1;

// Builds the diagnostics window, opens it from "Manual Control" and sends the emergency
// stop of the tool bar's "Emergency Positioner Stop" (the main window guards it).
void installDiagWindow(TForm1& form);

} // namespace kalto
