#pragma once
#include <atomic>

namespace kalto {

// The flags through which the program sees the link. The LAN thread and the reply
// handlers set them; any thread reads them.
struct LinkFlags {
    std::atomic<bool> linkUp{false};        // the last exchange reached the radiometer PC
    std::atomic<bool> clientBlocked{false}; // another client holds the radiometer
    std::atomic<bool> bound{false};         // the last bind to the host address succeeded
    std::atomic<bool> connectedNow{false};  // the connection of the current or last exchange was made
    std::atomic<bool> stopRetry{false};     // "Quit Conn. Repetition" was pressed
    std::atomic<bool> lanTest{false};       // exchange texts also go to the interface dialog
};

} // namespace kalto
