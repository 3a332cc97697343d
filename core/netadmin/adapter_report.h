#pragma once
#include <string>
#include <utility>
#include <vector>
#include "netadmin/host_adapter.h"

namespace kalto {

// What the host adapter window and `kalto-tool adapters` show of one adapter, as
// (label, text) pairs in their order: name, description, signature, hardware address,
// type, address, mask, gateway and DNS server.
std::vector<std::pair<std::string, std::string>> adapterReport(const HostAdapter& adapter);

inline constexpr const char* kNoActiveAdapters = "Currently no active Adapters";

} // namespace kalto
