#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include "link/command_arguments.h"

namespace kalto {

// Runs on the LAN thread right before the request of its code is built, so that the
// owner of the payload can put its values into the arguments. It may wait for the
// user-interface thread: it works on a copy, no lock is held meanwhile.
using RequestPreparer = std::function<void(CommandArguments& args)>;

// The payload values of the requests and the preparers of the commands whose payload
// is made at the moment of sending.
class RequestArguments {
public:
    void edit(const std::function<void(CommandArguments&)>& change);
    void setPreparer(uint8_t code, RequestPreparer preparer);
    // Builds the request of `code` into `out`: a copy of the arguments goes through the
    // preparer of the code, then into the request. Returns the request length.
    size_t build(uint8_t code, int32_t userChecksum, std::vector<uint8_t>& out);

private:
    std::mutex mutex_;
    CommandArguments arguments_;
    std::map<uint8_t, RequestPreparer> preparers_;
};

} // namespace kalto
