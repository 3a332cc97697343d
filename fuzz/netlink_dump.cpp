// The kernel's routing-netlink answers as adapter discovery reads them: the same bytes
// as a link, an address and a route dump.
#include <cstddef>
#include <cstdint>
#include <span>
#include "netadmin/netlink_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    kalto::parseLinkDump(bytes);
    kalto::parseAddressDump(bytes);
    kalto::parseRouteDump(bytes);
    return 0;
}
