#pragma once
// The ASCII export of several files at once: while one file's text is flushed to the
// disk, the next one is read and formatted. Each file is exported exactly as
// Transform_to_ASCII in mode 1 exports it; a file named twice is exported once.
#include <cstddef>
#include <future>
#include <string>
#include <thread>
#include <vector>
#include "datafiles/ascii_export.h"

namespace kalto {

class AsciiExportBatch {
public:
    // Starts at once, on up to `threads` threads (at least one).
    AsciiExportBatch(Files& files, std::vector<std::string> paths, std::string tempDirectory, bool circular,
                     unsigned threads);
    ~AsciiExportBatch(); // waits for every export
    AsciiExportBatch(const AsciiExportBatch&) = delete;
    AsciiExportBatch& operator=(const AsciiExportBatch&) = delete;

    // The outcome of paths[index], once it is known.
    AsciiOutcome outcome(size_t index) const;

private:
    std::vector<std::shared_future<AsciiOutcome>> outcomes_;
    std::vector<std::thread> workers_;
};

} // namespace kalto
