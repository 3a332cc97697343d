#pragma once
#include <atomic>

namespace kalto::tool {

// SIGINT and SIGTERM ask a long command (a batch, a recording) to stop cleanly: it finishes
// its files and keeps what it stored instead of dying in the middle of a write.
void catchStopSignals();
// The flag the signals set, for work that watches it while it runs.
const std::atomic<bool>& stopFlag();
inline bool stopRequested() { return stopFlag(); }

} // namespace kalto::tool
