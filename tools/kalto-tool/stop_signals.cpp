/*
 * Installs one handler for SIGINT and SIGTERM that only sets an atomic flag, which running work
 * polls through stopFlag().
 */
#include "stop_signals.h"
#include <signal.h>

namespace kalto::tool {

namespace {
std::atomic<bool> requested{false};

void requestStop(int) { requested = true; }
} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

const std::atomic<bool>& stopFlag() { return requested; }

} // namespace kalto::tool
