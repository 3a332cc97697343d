#pragma once
#include <string>

#include "common/timestamp.h"
#include "measdef/editor_state.h"

namespace kalto {

class Files;

inline constexpr const char* kStoreBatchRoutine = "DefMeas.cpp --> TMeasDef::store_Batch";
inline constexpr const char* kLoadBatchRoutine = "DefMeas.cpp --> TMeasDef::load_Batch";
inline constexpr const char* kStoreMdfAsciiRoutine = "DefMeas.cpp --> TMeasDef::store_MDF_ASCII";

// The definition editor's file operations on its state. Each gives the operator message
// to show ("" for none).
struct EditorFileResult {
    bool ok = false;
    std::string message;
};

// store_MDF: writes the definition of the state.
EditorFileResult storeMdf(Files& files, const DefinitionEditorState& state, const std::string& path);

// load_MDF: result -1 (no file), the version word found (another version; the state is
// unchanged), 0 (loaded), or kMdfRefused (the file breaks a bound; the state is unchanged).
constexpr int kMdfRefused = -2;
struct LoadMdfResult {
    int result = -1;
    std::string message;
    FrameSelection firstFrame; // the scans to select for the first frame of a general scan
};
LoadMdfResult loadMdf(Files& files, DefinitionEditorState& state, const std::string& path);
// "MDF file (version %4.2f) not compatible with current software version %4.2f!|..."
std::string mdfVersionConflictMessage(int32_t version);

// store_MDF_ASCII: writes the text report of the state.
EditorFileResult storeMdfAscii(Files& files, const DefinitionEditorState& state, const std::string& path,
                               const CalendarTime& nowUtc);

// store_Batch: the MDF list with its hidden twin and the repetition factor.
EditorFileResult storeBatch(Files& files, const DefinitionEditorState& state, const std::string& path);
// load_Batch: 1 when read (lists, repetition factor and batch file name replaced), 0 when
// the file is missing, not a batch file or refused (the state is unchanged; the message
// says which).
struct LoadBatchResult {
    int result = 0;
    std::string message;
};
LoadBatchResult loadBatch(Files& files, DefinitionEditorState& state, const std::string& path);

// The name a save dialog's choice is stored under: cut after the first "." of its file
// name and completed to end in "." + extension ("A" and "A.x.y" both give "A.MDF").
std::string completeExtension(const std::string& chosen, const std::string& extension);

} // namespace kalto
