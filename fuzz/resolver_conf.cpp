// The host's resolver configuration (resolv.conf) as adapter discovery reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include "netadmin/resolver_conf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::parseResolverConf(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
