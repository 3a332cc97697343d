/*
 * Moves the definition editor's state to and from disk: MDF files, the MDF text report and batch
 * files. Each store builds a definition or bytes from the state, hands them to the file layer and
 * answers with an operator message of three "|"-separated parts. Each load reads and checks first,
 * and changes the state only once the file is accepted. A missing, other-version or refused file
 * therefore leaves the editor as it was. Batch texts stay UTF-8 in the state and are CP1252 in the
 * file.
 */
#include "measdef/editor_files.h"

#include <cctype>

#include "common/cformat.h"
#include "common/cp1252.h"
#include "common/program_version.h"
#include "measdef/editor_definition.h"
#include "measdef/editor_fields.h"
#include "measdef/file_bytes.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_file.h"
#include "measdef/mdf_report.h"

namespace kalto {

namespace {

// A batch read takes at most this many bytes. A longer file is cut, and the decoder then sees only
// the cut bytes.
constexpr size_t kMaxMbfFileBytes = 128 * 1024;

// Upper-cases only the first byte, passed through unsigned char so that a byte above 127 never
// reaches std::toupper as a negative value. An empty text comes back empty.
std::string capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string refusedMessage(const char* kind, const std::string& path, const std::string& reason) {
    // Example: kind "Batch file" with reason "the entry count is -1, allowed are ..." gives "Batch
    // file 'name' refused!|The entry count is -1, allowed are ....|File Error", where name is the
    // path's file name.
    return cformat("%s '%s' refused!|%s.|File Error", kind, fileNameOf(path).c_str(), capitalised(reason).c_str());
}

} // namespace

std::string mdfVersionConflictMessage(int32_t version) {
    // The version word counts hundredths, so a word of 123 is shown as 1.23.
    return cformat("MDF file (version %4.2f) not compatible with current software version %4.2f!|"
                   "Please re-define MDF file with new version.|Version Conflict",
                   version / 100.0 + 0.001, kProgramVersion);
}

EditorFileResult storeMdf(Files& files, const DefinitionEditorState& state, const std::string& path) {
    // When the state cannot make a definition, its message is passed on unchanged and no file is
    // opened.
    const DefinitionFromEditor made = definitionFromEditor(state);
    if (!made.definition) return {false, made.message};
    if (!writeMdfFile(files, path, *made.definition))
        return {false, "MDF File could not be stored to disk!|See 'FileAccessErrors.LOG' file!|File Storage"};
    return {true, "MDF File successfully stored to disk!| |File Storage"};
}

LoadMdfResult loadMdf(Files& files, DefinitionEditorState& state, const std::string& path) {
    MdfFileRead read = readMdfFile(files, path);
    // Only the Loaded case falls through. Every other status returns before the state is touched.
    switch (read.status) {
    // A missing file gives result -1 with no message, so nothing is shown to the operator.
    case MdfFileRead::Status::Missing: return {-1, {}, {}};
    case MdfFileRead::Status::OtherVersion: return {read.version, mdfVersionConflictMessage(read.version), {}};
    case MdfFileRead::Status::Refused: return {kMdfRefused, refusedMessage("MDF file", path, read.reason), {}};
    case MdfFileRead::Status::Loaded: break;
    }
    // The state changes only here, after a complete read. The returned selection is the first
    // frame's start and stop scans.
    const FrameSelection first = applyDefinitionToEditor(state, read.definition);
    return {0, {}, first};
}

EditorFileResult storeMdfAscii(Files& files, const DefinitionEditorState& state, const std::string& path,
                               const CalendarTime& nowUtc) {
    // The report is built in memory first and its bytes go out unconverted.
    const std::string report = mdfReport(state, path, nowUtc);
    const auto* bytes = reinterpret_cast<const uint8_t*>(report.data());
    if (!writeFileBytes(files, kStoreMdfAsciiRoutine, path, {bytes, report.size()}))
        return {false, "MDF.ASC File could not be stored to disk!|See 'FileAccessErrors.LOG' file!|File Storage"};
    return {true, "MDF.ASC File successfully stored to disk!| |File Storage"};
}

EditorFileResult storeBatch(Files& files, const DefinitionEditorState& state, const std::string& path) {
    // An empty list is refused before the file is opened, so an existing batch file is not
    // truncated to nothing.
    if (state.batch.size() == 0) return {false, "Nothing to save!| |No Entries"};
    std::vector<MbfEntry> entries;
    // paths and shown are parallel lists: index i gives one entry's MDF path and its display text,
    // both converted to CP1252 for the file.
    for (int i = 0; i < state.batch.size(); ++i)
        entries.push_back({utf8ToCp1252(state.batch.paths[static_cast<size_t>(i)]),
                           utf8ToCp1252(state.batch.shown[static_cast<size_t>(i)])});
    if (!writeFileBytes(files, kStoreBatchRoutine, path, encodeMbf(entries, state.batchRepetitionFactor)))
        return {false, "Batch file could not be stored!|See 'FileAccessErrors.LOG' file!|File Storage"};
    return {true, "Batch file successfully stored!| |Success"};
}

LoadBatchResult loadBatch(Files& files, DefinitionEditorState& state, const std::string& path) {
    static const char* const kNotBatch = "This file is not a Measurement Definition Batch file!| |File Identity";
    const auto bytes = readFileBytes(files, kLoadBatchRoutine, path, kMaxMbfFileBytes);
    // A file that is missing or cannot be opened is reported with the same "not a batch file"
    // message.
    if (!bytes) return {0, kNotBatch};
    MbfDecodeResult decoded = decodeMbf(*bytes, kEditorMbfStringLimit);
    if (decoded.status == MbfDecodeResult::Status::NotBatch) return {0, kNotBatch};
    // The codec accepts a file that ends right after its entries with no factor. The editor
    // refuses such a file, so a loaded state always gets a factor.
    if (decoded.status == MbfDecodeResult::Status::Ok && !decoded.contents.repetitionFactor) {
        decoded.status = MbfDecodeResult::Status::Refused;
        decoded.reason = "the file ends before the batch repetition factor";
    }
    if (decoded.status == MbfDecodeResult::Status::Refused)
        return {0, refusedMessage("Batch file", path, decoded.reason)};

    // The list is built completely before it replaces the state's list, which keeps the state
    // unchanged on every earlier return.
    BatchList list;
    for (const MbfEntry& e : decoded.contents.entries) {
        list.paths.push_back(cp1252ToUtf8(e.mdfPath));
        list.shown.push_back(cp1252ToUtf8(e.displayPath));
    }
    state.batch = std::move(list);
    state.batchRepetitionFactor = *decoded.contents.repetitionFactor;
    // The field text is rewritten from the loaded factor, so the text and the number agree.
    state.batchRepetitionText = cformat(entryFormat(state, state.batchRepetitionText), state.batchRepetitionFactor);
    state.batchFileName = fileNameOf(path);
    return {1, {}};
}

std::string completeExtension(const std::string& chosen, const std::string& extension) {
    // Only the part after the last '/' is searched for a dot. For example, "d.v/A" gives
    // "d.v/A.MDF" and not "d.MDF".
    const size_t slash = chosen.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = chosen.find('.', nameStart);
    if (dot == std::string::npos) return chosen + "." + extension;
    // The text is kept through the dot. "A.x.y" keeps "A." and becomes "A.MDF"; "A." also becomes
    // "A.MDF".
    return chosen.substr(0, dot + 1) + extension;
}

} // namespace kalto
