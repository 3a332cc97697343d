#pragma once

namespace kalto {

class TForm1;

// Lets every subsystem's windows join the main window (actions, hooks, monitor panels).
void installSubsystemWindows(TForm1& form);

} // namespace kalto
