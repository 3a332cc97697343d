/*
 * Translates system errno values into the Windows Sockets error numbers the link reports, and
 * turns those numbers into the operator texts for a failed connect or bind. socketErrorNumber is
 * applied first. Both text functions fall back to "Error Code:" with the number for anything they
 * do not list.
 */
#include "link/socket_errors.h"
#include <cerrno>
#include "common/cformat.h"
#include "link/lan_frame.h"

namespace kalto {

int socketErrorNumber(int e) {
    switch (e) {
    case EISCONN: return 10056;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case EADDRINUSE: return 10048;
    case EALREADY: return 10037;
    case EAFNOSUPPORT: return 10047;
    case ECONNREFUSED: return 10061;
    case EFAULT: return 10014;
    case ENETUNREACH: return 10051;
    case ETIMEDOUT: return 10060;
    case EHOSTUNREACH: return 10065;
    case EINVAL: return 10022;
    case ENOTSOCK: return 10038;
    // A non-blocking connect still in progress and a would-block result both become 10035, which
    // the connect text reports as a plain failure.
    case EINPROGRESS:
    case EWOULDBLOCK: return kSocketWouldBlock;
    case ENOBUFS: return 10055;
    // A bad descriptor is reported like a non-socket, as 10038.
    case EBADF: return 10038;
    default: return e;
    }
}

std::string connectErrorText(int n) {
    switch (n) {
    case 10056: return "Socket already connected!";
    case 10049: return "Address not available from local machine!";
    case 10050: return "Network subsystem has failed!";
    case 10048: return "Address already in use!";
    case 10037: return "Nonblocking connect call in progress on socket!";
    case 10047: return "Addresses in specified family cannot be used with socket!";
    case 10061: return "The attempt to connect was forcefully rejected!";
    case 10014: return "Server IP not valid!";
    case 10051: return "Network cannot be reached from host!";
    case 10060: return "Time out without establishing a connection!";
    case 10065: return "Server unreachable!";
    case 10022: return "The parameter s is a listening socket!";
    case 10038: return "The descriptor is not a socket!";
    case kSocketWouldBlock: return "Failed to connect!";
    default: return cformat("Error Code:%d", n);
    }
}

std::string bindErrorText(int n, uint32_t hostAddress) {
    switch (n) {
    case 10050: return "Network subsystem has failed!";
    case 10048: return "Client IP address already in use!";
    case 10014: return "Incorrect client IP address!";
    case 10093: return "Unsuccessful WSA startup!";
    case 10036: return "Blocking Windows socket 1.1!";
    // The same 10022 reads differently here than in the connect text, so the text must be chosen
    // by the operation that failed.
    case 10022: return "Client socket already bound to address!";
    case 10055: return "Too many connections!";
    case 10038: return "Client is not a socket!";
    // Only this text names the host address, in dotted form.
    case 10049: return dottedAddress(hostAddress) + " Client IP not available!";
    default: return cformat("Error Code:%d", n);
    }
}

} // namespace kalto
