#pragma once

namespace kalto {

class TForm1;

// Joins the LAN link to the main window: the status panels, the interface dialog, the
// connection results window, the Connect and SerConf actions, the poll, the retry
// timer and the start-up hooks.
void installLinkWindows(TForm1& form);

} // namespace kalto
