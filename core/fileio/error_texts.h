#pragma once

namespace kalto {

// The text the error log writes after "Error Message (Code=%d): " for a Windows-style
// error code; nullptr for codes without a text (the line then ends after the blank).
const char* fileErrorText(int code);

} // namespace kalto
