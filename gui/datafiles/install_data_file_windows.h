#pragma once

namespace kalto {

class TForm1;

// Joins the data-file windows to the main window: the actions ConcatFiles, ASCII and
// DataDirectory, the data-file labels, the archiving check of the clock tick, the
// worker pool's attention and progress windows, and the pool's end at program exit.
void installDataFileWindows(TForm1& form);

} // namespace kalto
