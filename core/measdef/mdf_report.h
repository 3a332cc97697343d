#pragma once
#include <string>
#include <string_view>

#include "common/timestamp.h"
#include "measdef/editor_state.h"

namespace kalto {

// The MDF text report ("Store MDF (ASCII Version)") of the editor's current state: 8-bit
// text (degree sign 0xB0), lines ending in CR LF. `reportPath` is its own first line.
std::string mdfReport(const DefinitionEditorState& state, std::string_view reportPath, const CalendarTime& nowUtc);

} // namespace kalto
