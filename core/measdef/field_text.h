#pragma once
#include <string>

namespace kalto {

// A field text for a value read from a file: the field's format (one "%...f" conversion)
// when the text reads back as the same float32, otherwise the shortest decimal that does,
// in the same surroundings. Values the editor wrote always take the first way; values
// with more decimals survive a load and a store unchanged.
std::string exactFieldText(float value, const char* format);

} // namespace kalto
