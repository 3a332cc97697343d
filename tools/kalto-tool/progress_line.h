#pragma once
// A long command's progress on one line of standard error, rewritten as the work goes.
// Only on a terminal: a pipe or a file gets nothing extra.
#include <mutex>
#include <string>

namespace kalto::tool {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine(); // ends the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool shown() const { return terminal_; }
    // Replaces the line's text. Safe from any thread.
    void show(const std::string& text);
    // Clears the line, so a line of output written next stands alone; the next show()
    // starts it again.
    void clear();
    // Leaves the last text standing on its own line.
    void end();

private:
    const bool terminal_;
    std::mutex mutex_;
    bool open_ = false;
};

} // namespace kalto::tool
