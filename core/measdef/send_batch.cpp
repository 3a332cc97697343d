/*
 * Reads a batch file for the sending window and checks each listed MDF's version against the
 * host's. loadBatchForSending reads and decodes the file. evaluateBatch then asks a callback for
 * each MDF's version and builds the parallel per-entry lists of SendBatch. The repetition factor
 * is kept only when at least one entry passed.
 */
#include "measdef/send_batch.h"

#include "common/cformat.h"
#include "common/cp1252.h"
#include "common/program_version.h"
#include "measdef/batch_list.h"
#include "measdef/file_bytes.h"
#include "measdef/mdf_file.h"

namespace kalto {

namespace {
constexpr size_t kMaxMbfFileBytes = 128 * 1024;
}

std::string batchCheckLine(int32_t mdfVersion) {
    if (mdfVersion == kMdfVersion) return "<<== Status: OK";
    // The added 0.001 lifts a value such as 805 / 100.0, which binary floating point may hold just
    // below 8.05, so that "%4.2f" still prints 8.05.
    return cformat("<<== MDF (ver.%4.2f) not compatible with host (ver.%4.2f)!", mdfVersion / 100.0 + 0.001,
                   kProgramVersion);
}

SendBatch evaluateBatch(const MbfContents& contents, const std::function<int32_t(const std::string&)>& mdfVersion) {
    SendBatch b;
    b.count = static_cast<int>(contents.entries.size());
    for (const MbfEntry& e : contents.entries) {
        // The path is converted from CP1252 before the version lookup, so the callback and every
        // stored text see UTF-8.
        const std::string path = cp1252ToUtf8(e.mdfPath);
        const int32_t version = mdfVersion(path);
        const bool ok = version == kMdfVersion;
        b.paths.push_back(path);
        b.valid.push_back(ok ? 1 : 0);
        b.currentNames.push_back(ok ? fileNameOf(path) : std::string());
        b.checkLines.push_back(batchCheckLine(version));
        if (ok) ++b.validCount;
        b.contentNames.push_back(fileNameOf(cp1252ToUtf8(e.displayPath)));
    }
    if (b.validCount > 0) b.repetitionFactor = contents.repetitionFactor;
    return b;
}

SendBatchLoad loadBatchForSending(Files& files, const std::string& path) {
    SendBatchLoad load;
    const auto bytes = readFileBytes(files, kLoadBatch2Routine, path, kMaxMbfFileBytes);
    // An empty optional from readFileBytes gives result 0 and no reason, just as a non-batch file
    // does below.
    if (!bytes) return load;
    const MbfDecodeResult decoded = decodeMbf(*bytes, kSendMbfStringLimit);
    if (decoded.status == MbfDecodeResult::Status::NotBatch) return load;
    if (decoded.status == MbfDecodeResult::Status::Refused) {
        load.reason = decoded.reason;
        return load;
    }
    SendBatch batch = evaluateBatch(decoded.contents, [&files](const std::string& mdf) { return getMdfVersion(files, mdf); });
    if (batch.validCount > 0 && !batch.repetitionFactor) {
        load.reason = "the file ends before the batch repetition factor";
        return load;
    }
    load.result = 1;
    load.batch = std::move(batch);
    return load;
}

} // namespace kalto
