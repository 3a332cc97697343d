/*
 * Holds request arguments and per-code preparers under one mutex; build copies both out under the
 * lock, then prepares and builds on the copy.
 */
#include "link/request_arguments.h"
#include "link/lan_frame.h"

namespace kalto {

void RequestArguments::edit(const std::function<void(CommandArguments&)>& change) {
    std::lock_guard lock(mutex_);
    change(arguments_);
}

void RequestArguments::setPreparer(uint8_t code, RequestPreparer preparer) {
    std::lock_guard lock(mutex_);
    preparers_[code] = std::move(preparer);
}

size_t RequestArguments::build(uint8_t code, int32_t userChecksum, std::vector<uint8_t>& out) {
    RequestPreparer preparer;
    CommandArguments args;
    {
        std::lock_guard lock(mutex_);
        const auto it = preparers_.find(code);
        // Building alone waits for nobody; only a preparer needs the copy.
        if (it == preparers_.end()) return buildRequest(code, userChecksum, arguments_, out);
        preparer = it->second;
        args = arguments_;
    }
    // Runs unlocked, so a preparer that waits does not block edit or setPreparer; its changes stay
    // in the copy and never reach the shared arguments.
    preparer(args);
    return buildRequest(code, userChecksum, args, out);
}

} // namespace kalto
