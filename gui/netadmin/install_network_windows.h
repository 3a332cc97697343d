#pragma once

namespace kalto {

class TForm1;

// Joins network administration to the main window: adapter discovery at start-up and
// whenever the link re-reads the host's settings, the host address the link binds to,
// and the "Host Adapter Settings", "Change Radiometer Network Settings" and "Network
// Passwords" windows opened from the interface dialog.
void installNetworkWindows(TForm1& form);

} // namespace kalto
