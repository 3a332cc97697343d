#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "measdef/editor_state.h"
#include "measdef/measurement_definition.h"

namespace kalto {

// The measurement base filename of a filename text (8-bit): the text before its first
// ".", or "MyFileNm" when that leaves nothing.
std::string baseFilenameOf(std::string_view filenameText);

struct DefinitionFromEditor {
    std::optional<MeasurementDefinition> definition;
    std::string message; // operator message when the editor's state cannot be stored
};

// The definition the editor's state describes, as store_MDF writes it. A triggered start
// or a stop by date/time whose digits are no calendar date and time, and a filename
// longer than an MDF holds, are refused with a message instead.
DefinitionFromEditor definitionFromEditor(const DefinitionEditorState& state);

// Applies a definition read from a file to the editor (load_MDF). Returns the scans to
// select in the start-scan and stop-scan lists for the first frame of a general scan.
FrameSelection applyDefinitionToEditor(DefinitionEditorState& state, const MeasurementDefinition& definition);

} // namespace kalto
