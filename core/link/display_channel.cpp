/*
 * Hands each display step to the bridge and display that are wired in, or to a direct bridge and a
 * silent display when none is. It counts the steps under way so that detach can wait for them.
 * Each step carries the stop token current when it began, so a later close drops it.
 */
#include "link/display_channel.h"

namespace kalto {

void DisplayChannel::setUiBridge(UiBridge* bridge) {
    std::lock_guard lock(mutex_);
    bridge_ = bridge;
}

void DisplayChannel::setDisplay(LinkDisplay* display) {
    std::lock_guard lock(mutex_);
    display_ = display;
}

DisplayChannel::Route DisplayChannel::enter() {
    std::lock_guard lock(mutex_);
    ++underWay_;
    return {bridge_ ? bridge_ : &ownBridge_, display_ ? display_ : &silentDisplay_, closing_.get_token()};
}

void DisplayChannel::leave() {
    std::lock_guard lock(mutex_);
    if (--underWay_ == 0) idle_.notify_all();
}

bool DisplayChannel::show(const std::function<void(LinkDisplay&)>& step) {
    const Route route = enter();
    const bool ran = route.bridge->runSyncUnless([&] { step(*route.display); }, route.closed);
    leave();
    return ran;
}

bool DisplayChannel::runOnUi(const std::function<void()>& step) {
    const Route route = enter();
    const bool ran = route.bridge->runSyncUnless(step, route.closed);
    leave();
    return ran;
}

void DisplayChannel::close() {
    std::lock_guard lock(mutex_);
    // Only the first of nested closes requests the stop. The last matching open makes a fresh
    // stop_source, so new steps run again, while tokens taken during the closure stay stopped.
    if (closes_++ == 0) closing_.request_stop();
}

void DisplayChannel::open() {
    std::lock_guard lock(mutex_);
    if (--closes_ == 0) closing_ = std::stop_source();
}

void DisplayChannel::detach() {
    close();
    std::unique_lock lock(mutex_);
    // The close above drops the steps still waiting, so underWay_ reaches zero before the pointers
    // are cleared.
    idle_.wait(lock, [&] { return underWay_ == 0; });
    display_ = nullptr;
    bridge_ = nullptr;
}

} // namespace kalto
