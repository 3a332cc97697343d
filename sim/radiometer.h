#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "protocol/command_table.h"
#include "radiometer_world.h"

namespace kalto::sim {

struct AccessSettings {
    std::string userPassword;            // empty: the password check starts off
    std::string adminPassword = "KALTOADMIN";
    std::optional<uint32_t> occupiedBy;  // another client holds the slot at start
    double slotTimeout = 0;              // real seconds of silence that free the slot; 0: never
};

struct Answer {
    std::vector<uint8_t> reply;
    LinkRequests link; // what the link must do once the reply has gone out
};

// The radiometer PC behind its network port: one client slot keyed by the client's
// address, the user password check, then the command itself. Every request gets exactly
// one reply: COM_OCCUPIED, PW_ERROR or the command's own.
class Radiometer {
public:
    Radiometer(const WorldSettings& world, const AccessSettings& access);

    Answer handle(const ParsedRequest& request);
    // Lets simulated time catch up with the real clock.
    void tick(double real);
    // Back after a reboot: the slot is free and the instrument restarted.
    void restart();
    NetworkSettings network();

    // For tests and the server's start-up: runs `f` on the world under the lock.
    template <typename F> auto withWorld(F&& f) {
        std::lock_guard lock(mutex_);
        return f(world_);
    }

private:
    bool passwordAccepted(const ParsedRequest& request) const;

    std::mutex mutex_;
    World world_;
    AccessSettings access_;
    bool slotHeld_ = false;
    uint32_t holder_ = 0;
    double holderActive_ = 0;
};

} // namespace kalto::sim
