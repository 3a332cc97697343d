#pragma once

namespace kalto {

class TForm1;

// Creates the two stored-file viewers and hands the main window's OpenBT and OpenSENS
// actions to them.
void installViewerWindows(TForm1& form);

} // namespace kalto
