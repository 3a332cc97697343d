#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "measdef/mbf_codec.h"

namespace kalto {

class Files;

inline constexpr const char* kLoadBatch2Routine = "SendConfiguration.cpp --> TSendMDB::load_Batch2";

// A batch as the sending window holds it after reading an MBF: every entry with its MDF
// version check, in file order. Texts are UTF-8.
struct SendBatch {
    int count = 0;                          // entries in the file
    std::vector<std::string> paths;         // MDF paths
    std::vector<int> valid;                 // 1 when the MDF's version is 800
    int validCount = 0;
    std::vector<std::string> currentNames;  // MDF file name for valid entries, "" otherwise
    std::vector<std::string> checkLines;    // "Check List"
    std::vector<std::string> contentNames;  // "Batch File Content": display path's file name
    std::optional<int32_t> repetitionFactor; // read only when validCount > 0
};

// "<<== Status: OK" or "<<== MDF (ver.%4.2f) not compatible with host (ver.%4.2f)!".
std::string batchCheckLine(int32_t mdfVersion);

// The entries' checks; `mdfVersion` gives an MDF's first word (0 when missing).
SendBatch evaluateBatch(const MbfContents& contents, const std::function<int32_t(const std::string&)>& mdfVersion);

struct SendBatchLoad {
    int result = 0;      // 1 read, 0 missing, not a batch file, or refused
    SendBatch batch;
    std::string reason;  // why a batch file was refused ("" otherwise)
};
// load_Batch2: strings up to 400 bytes; a batch with valid entries must carry its
// repetition factor.
SendBatchLoad loadBatchForSending(Files& files, const std::string& path);

} // namespace kalto
