#pragma once

namespace kalto {

class TForm1;

// The file transfer window behind the main window's DataTrans action.
void installFileTransferWindows(TForm1& form);

} // namespace kalto
