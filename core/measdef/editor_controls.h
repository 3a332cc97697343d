#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "measdef/editor_state.h"
#include "measdef/mdf_lists.h"

namespace kalto {

// The editor's controls declared once: name, caption and where its value lives in the
// editor state. The window builds its widgets from these tables and moves values in and
// out through them; the rules find entry texts by control name.
struct TextControl {
    const char* name;
    std::string& (*value)(DefinitionEditorState&);
};

struct CheckControl {
    const char* name;
    const char* caption;
    bool& (*value)(DefinitionEditorState&);
};

struct ChoiceControl {
    const char* name;
    ChoiceList (*list)();
    int& (*value)(DefinitionEditorState&);
};

std::span<const TextControl> textControls();
std::span<const CheckControl> checkControls();
std::span<const ChoiceControl> choiceControls();

const TextControl* textControl(std::string_view name);
const CheckControl* checkControl(std::string_view name);
const ChoiceControl* choiceControl(std::string_view name);

// The threshold field's channel (0..5) for "MAR1Thr".."MAR6Thr".
std::optional<int> thresholdFieldChannel(std::string_view name);

} // namespace kalto
