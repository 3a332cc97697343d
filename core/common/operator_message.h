#pragma once
#include <string>
#include <string_view>

namespace kalto {

// Operator messages and questions are one text "first line|second line|title".
struct OperatorMessage {
    std::string line1;
    std::string line2;
    std::string title;
};

// Splits at the first two '|'; missing parts stay empty, the rest after the second
// '|' is the title.
OperatorMessage splitOperatorMessage(std::string_view text);

} // namespace kalto
