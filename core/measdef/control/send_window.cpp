/*
 * Handles the send window's files. It lists a directory's MDF and MBF names around a separator row
 * and turns a chosen file into a HeldBatch. It also decides whether a held batch can be sent and
 * picks out the valid entries a transfer carries. useBatchFile fills the HeldBatch that
 * sendHeldBatch and transferEntries read later.
 */
#include "measdef/control/send_window.h"

#include <cctype>
#include "common/cformat.h"
#include "datafiles/data_file_settings.h"
#include "datafiles/dir_listing.h"
#include "measdef/batch_list.h"
#include "measdef/measurement_definition.h"
#include "measdef/mdf_file.h"

namespace kalto {

namespace {

std::string upper(std::string s) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The extension from the last ".", upper case, with its dot ("" without one).
std::string extensionOf(const std::string& name) {
    const std::string file = fileNameOf(name);
    // The dot is searched for only in the name fileNameOf returns, so "a.mdf" gives ".MDF" and a
    // name without a dot gives "".
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : upper(file.substr(dot));
}

} // namespace

const std::string& directoryListSeparator() {
    // The leading blank is what isFileEntry uses to tell the separator from a file name.
    static const std::string separator = " " + std::string(112, '-');
    return separator;
}

std::vector<std::string> sendDirectoryList(const std::string& directory) {
    // The names are read once and filtered twice, so every MDF name comes before the separator and
    // every MBF name after it. Other names are dropped.
    const std::vector<std::string> names = listFiles(joinPath(directory, ""));
    std::vector<std::string> list;
    for (const std::string& n : names)
        if (extensionOf(n) == ".MDF") list.push_back(n);
    list.push_back(directoryListSeparator());
    for (const std::string& n : names)
        if (extensionOf(n) == ".MBF") list.push_back(n);
    return list;
}

bool isFileEntry(const std::string& entry) { return !entry.empty() && entry[0] != ' '; }

std::string entryPath(const std::string& directory, const std::string& entry) { return joinPath(directory, entry); }

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept, so "/data/a.MDF" gives "/data/"; a path without a slash gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string directoryLabel(const std::string& directory) { return shortenDirectory(directory, kDirectoryLabelLength); }

UseFileOutcome useBatchFile(Files& files, const std::string& path, HeldBatch& held) {
    UseFileOutcome out;
    if (extensionOf(path) == ".MBF") {
        SendBatchLoad load = loadBatchForSending(files, path);
        // A zero result leaves held untouched and sets only the panel message.
        if (load.result == 0) {
            out.panelMessage = kNotBatchFile;
            return out;
        }
        held.batch = std::move(load.batch);
        held.singleMdf = false;
    } else {
        SendBatch single;
        const int32_t version = getMdfVersion(files, path);
        // A single MDF is valid only when its version equals kMdfVersion. An invalid one is still
        // held, with an empty current name and no repetition factor.
        const bool ok = version == kMdfVersion;
        single.count = 1;
        single.paths = {path};
        single.valid = {ok ? 1 : 0};
        single.validCount = ok ? 1 : 0;
        single.currentNames = {ok ? fileNameOf(path) : std::string()};
        single.checkLines = {batchCheckLine(version)};
        single.contentNames = {fileNameOf(path)};
        if (ok) single.repetitionFactor = 1;
        held.batch = std::move(single);
        held.singleMdf = true;
    }
    held.fileName = fileNameOf(path);
    held.loaded = true;
    out.changed = true;
    // The file is held either way; sendNow is set only when at least one entry is valid.
    if (held.batch.validCount > 0) out.sendNow = true;
    else out.operatorMessage = held.singleMdf ? kNotValidMdf : kNoValidMdfInList;
    return out;
}

std::string repetitionFieldText(const HeldBatch& held) {
    // Empty when the batch has no repetition factor.
    return held.batch.repetitionFactor ? cformat("%d", *held.batch.repetitionFactor) : std::string();
}

SendOutcome sendHeldBatch(const HeldBatch& held) {
    SendOutcome out;
    // The checks run in order, so an unloaded batch is reported before its valid count is looked
    // at.
    if (!held.loaded) out.panelMessage = kNoBatchLoaded;
    else if (held.batch.validCount <= 0) out.panelMessage = kNoValidMdfInBatch;
    else {
        out.queueTransfer = true;
        out.panelMessage = kBatchQueued;
    }
    return out;
}

std::vector<TransferEntry> transferEntries(const HeldBatch& held) {
    std::vector<TransferEntry> entries;
    const SendBatch& b = held.batch;
    for (size_t i = 0; i < b.paths.size() && i < b.valid.size(); ++i)
        if (b.valid[i]) entries.push_back({b.paths[i], i < b.currentNames.size() ? b.currentNames[i] : fileNameOf(b.paths[i])});
    return entries;
}

} // namespace kalto
