#pragma once
#include <cstdint>
#include <string>

namespace kalto {

// The link reports socket failures with the socket-library numbers its operators and
// manuals know (10061 refused, 10060 timed out, ...); the system's errno values are
// mapped onto them. Errors without such a number keep their errno.
inline constexpr int kSocketWouldBlock = 10035; // the 5 s connect wait ended without a connection
int socketErrorNumber(int systemErrno);

// Connection text for a failed connection attempt.
std::string connectErrorText(int errorNumber);
// Connection text for a failed bind to the host address.
std::string bindErrorText(int errorNumber, uint32_t hostAddress);

} // namespace kalto
