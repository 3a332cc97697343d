/*
 * Draws a rewritable status line on standard error, only when stderr is a terminal; open_ records
 * whether text is on the line, so clear() and end() act only once after a show(), all under one
 * mutex.
 */
#include "progress_line.h"

#include <unistd.h>
#include <cstdio>

namespace kalto::tool {

ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) != 0) {}

ProgressLine::~ProgressLine() { end(); }

// "\r" back to the line's start, ESC[K erases what a longer text left behind.
void ProgressLine::show(const std::string& text) {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    open_ = true;
}

void ProgressLine::clear() {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    if (!open_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    open_ = false;
}

void ProgressLine::end() {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    if (!open_) return;
    // The newline keeps the last text, where clear() erases it.
    std::fputc('\n', stderr);
    std::fflush(stderr);
    open_ = false;
}

} // namespace kalto::tool
