#pragma once
// Which retrieval products exist: one flag per product, set from the names of the
// "*.RET" files in the RETRIEVALS directory, looked at once per program run.
#include <array>
#include <cstdint>
#include <string>
#include "fileio/files.h"

namespace kalto {

enum RetrievalProduct : int { kProductLWP = 0, kProductIWV = 1, kProductLWC = 2, kProductLWR = 3, kProductLWT = 4 };

class RetrievalFiles {
public:
    // Fill_Retrieval_Arrays: reads the directory once; later calls change nothing until
    // reset() (a new program run).
    void readOnce(Files& files, const std::string& retrievalsDirectory);
    bool read() const { return read_ != 0; }
    const std::array<int32_t, 5>& productFlags() const { return flags_; }
    void reset();

private:
    int32_t read_ = 0;
    std::array<int32_t, 5> flags_{};
};

} // namespace kalto
