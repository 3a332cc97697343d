/*
 * Runs mode 1 ASCII conversions of a list of paths on worker threads that share one queue of
 * distinct paths. Each path's outcome is delivered through a promise. Callers read outcomes by
 * their original index, and duplicate paths share one future.
 */
#include "datafiles/ascii_export_batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

namespace kalto {

namespace {

struct Work {
    Work(Files& f, std::string temp, bool c) : files(f), tempDirectory(std::move(temp)), circular(c) {}

    Files& files;
    std::vector<std::string> paths; // each once
    std::string tempDirectory;
    bool circular;
    std::vector<std::promise<AsciiOutcome>> promises;
    // Each fetch_add hands one index to exactly one worker, so every promise is set once.
    std::atomic<size_t> next{0};

    void run() {
        for (size_t i; (i = next.fetch_add(1)) < paths.size();) {
            try {
                // Mode 1 ignores tempDirectory when building paths.
                promises[i].set_value(Transform_to_ASCII(files, 1, paths[i], tempDirectory, circular));
            } catch (...) {
                // outcome() rethrows this exception from get().
                promises[i].set_exception(std::current_exception());
            }
        }
    }
};

} // namespace

AsciiExportBatch::AsciiExportBatch(Files& files, std::vector<std::string> paths, std::string tempDirectory,
                                   bool circular, unsigned threads) {
    auto work = std::make_shared<Work>(files, std::move(tempDirectory), circular);
    std::map<std::string, size_t> first;
    std::vector<size_t> slotOf;
    for (const std::string& path : paths) {
        const auto [at, added] = first.emplace(path, work->paths.size());
        if (added) work->paths.push_back(path);
        slotOf.push_back(at->second);
    }
    work->promises.resize(work->paths.size());
    std::vector<std::shared_future<AsciiOutcome>> unique;
    for (auto& promise : work->promises) unique.push_back(promise.get_future().share());
    for (size_t slot : slotOf) outcomes_.push_back(unique[slot]);
    // Never more workers than distinct paths: threads 8 with 3 paths starts 3, and an empty list
    // still starts one, which finds nothing.
    const size_t count = std::clamp<size_t>(threads, 1, std::max<size_t>(work->paths.size(), 1));
    for (size_t t = 0; t < count; ++t) workers_.emplace_back([work] { work->run(); });
}

AsciiExportBatch::~AsciiExportBatch() {
    for (std::thread& worker : workers_) worker.join();
}

// Blocks until that export is done; at() throws for an index past the paths given.
AsciiOutcome AsciiExportBatch::outcome(size_t index) const { return outcomes_.at(index).get(); }

} // namespace kalto
