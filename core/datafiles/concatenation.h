#pragma once
// Joining data files of one kind: the merge of two files, the consistency check and the
// operator's "Generate Concatenated File".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "datafiles/data_file_access.h"
#include "fileio/files.h"

namespace kalto {

// Frequencies closer than this (GHz) count as equal when two files are joined.
constexpr double kFrequencyTolerance = 0.001;

class FileConcatenation {
public:
    explicit FileConcatenation(Files& files) : files_(files) {}

    // The file's code (first int32); 0 when it does not exist.
    int32_t return_file_ID(const std::string& name);

    // The layout is chosen by the last three characters of the name ("BRT", "TRK",
    // "IWV", "LIW", "HKD"); the file must carry that kind's code and its length must be
    // header + N x record with N > 0.
    bool check_file_for_consistency(const std::string& name);

    // Merges `source` into `target` (same kind, same frequencies within 0.001 GHz): the
    // earlier-starting file's records first, N the sum, extremes covering both. The
    // source is left unchanged. When the target starts first and holds exactly its
    // records, the source's records are appended in place (flushed before the header
    // counts them); otherwise the merged file is written beside the target and moved
    // onto it. False with lastError() set on failure; the target is then as before.
    bool concat_two_files(const std::string& target, const std::string& source);

    // The target already ends (or starts) with exactly the source's records: the source
    // was joined before and only its deletion was interrupted.
    bool alreadyJoined(const std::string& target, const std::string& source);

    // The daily job's two steps, each file opened once for its checks and the merge (the
    // job runs per hourly file, for files it has just listed or found):
    // check_file_for_consistency, keeping the file open as the source of the join ...
    bool openConsistentSource(const std::string& name);
    void closeSource() { source_.reset(); }
    // ... then concat_two_files from that source, unless the target already holds the
    // source's records: then nothing is merged, true is returned and lastFoundJoined()
    // tells so. The source is closed afterwards.
    bool joinSourceUnlessJoined(const std::string& target);
    bool lastFoundJoined() const { return lastFoundJoined_; }

    const std::string& lastError() const { return lastError_; }

    // An in-place append is flushed (records, then the header) before the merge returns.
    // Callers that flush the target themselves later, before anything depends on it,
    // turn this off; lastMergeOnDisk() then tells whether that flush is still owed.
    void setFlushAppends(bool flush) { flushAppends_ = flush; }
    bool lastMergeOnDisk() const { return lastMergeOnDisk_; }

private:
    bool openConsistent(const std::string& name, std::optional<ScopedFile>& file, HeaderRead& header);
    // The merge of an open target (closed here before a replacing move) and source.
    bool mergeOpen(const std::string& target, std::optional<ScopedFile>& t, const HeaderRead& ht, FileHandle source,
                   const HeaderRead& hs, bool unlessJoined);
    bool holdsRecordsOf(FileHandle t, const HeaderRead& ht, FileHandle s, const HeaderRead& hs);
    bool fail(const char* text) {
        lastError_ = text;
        return false;
    }

    Files& files_;
    std::string lastError_;
    bool flushAppends_ = true;
    bool lastMergeOnDisk_ = true;
    bool lastFoundJoined_ = false;
    std::string sourceName_;
    std::optional<ScopedFile> source_;
    HeaderRead sourceHeader_;
};

// "Generate Concatenated File": joins the consistent files among `selected` (in list
// order) into `target` and returns the operator message to show. `progress` is called
// with the number of files handled so far (the dialog keeps its window responsive there).
std::string generateConcatenatedFile(Files& files, const std::string& target, const std::vector<std::string>& selected,
                                     const std::function<void(int)>& progress = {});

// The target name of "Generate Concatenated File": everything up to and including the
// first "." of the chosen name part, then the first file's extension (a name without
// "." gets "." + extension).
std::string concatenationTargetName(const std::string& chosen, const std::string& firstFile);

} // namespace kalto
