#pragma once
#include <chrono>
#include <functional>
#include <thread>
#include "link/ethernet_com.h"
#include "link/recording_display.h"

namespace kalto::test {

// Short pauses so that the tests run in milliseconds; the connect and receive limits
// stay generous because they only end failures.
inline LinkTimings quickTimings() {
    LinkTimings t;
    t.sendPause = std::chrono::milliseconds(1);
    t.hostIpPause = std::chrono::milliseconds(0);
    t.connectWait = std::chrono::milliseconds(3000);
    t.receiveTimeout = std::chrono::milliseconds(3000);
    return t;
}

// Waits until `done` holds; gives up after a generous limit so that a fault fails the
// test instead of hanging it.
inline bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

inline bool queueDrained(const EthernetCom& com) {
    return eventually([&] { return com.workerIdle() && com.pendingCommands() == 0; });
}

// A link wired to a recording display and aimed at a loopback port.
struct TestLink {
    RecordingDisplay display;
    EthernetCom com;
    explicit TestLink(uint16_t port) {
        com.setDisplay(&display);
        com.setTimings(quickTimings());
        com.setRadiometerAddress(0x0100007F, port); // 127.0.0.1
    }
};

} // namespace kalto::test
