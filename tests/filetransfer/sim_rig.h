/*
 * Runs the simulator's radiometer server on a background thread, with the host link, Files layer
 * and copier connected to it. The constructor opens the server and starts its thread and the LAN
 * client. The destructor stops the client, signals the server through a pipe and joins the thread.
 */
#pragma once
#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include "copy_support.h"
#include "filetransfer/file_copy.h"
#include "link/link_test_support.h"
#include "server.h"
#include "sim/sim_test_support.h"

namespace kalto::test {

// kalto-sim's radiometer on a free loopback port, on its own thread, with the host's LAN
// link and file link aimed at it.
class SimRig {
public:
    // Initialisation follows declaration order: drives_ exists before radiometer_ takes its path,
    // and faults_ before server_ uses it.
    explicit SimRig(bool hostile = false, UiBridge* bridge = nullptr)
        : radiometer_(sim::test::worldSettings(drives_.path()), sim::AccessSettings{}),
          server_(radiometer_, faults_, sim::ServerSettings{0x0100007F, 0, false}), link(0) {
        radiometer_.withWorld([&](sim::World& w) { w.files.setHostileNames(hostile); });
        std::string error;
        // This throws before the server thread exists, so a failed construction leaves no thread
        // running.
        if (!server_.open(error) || ::pipe(stop_) != 0) throw std::runtime_error("kalto-sim cannot listen: " + error);
        thread_ = std::thread([this] { server_.run(stop_[0]); });
        link.com.setRadiometerAddress(0x0100007F, server_.port());
        link.com.setUiBridge(bridge);
        link.com.Start_LAN_Client();
    }
    ~SimRig() {
        link.com.Stop_LAN_Client();
        link.com.detachFrontEnd();
        const char b = 1;
        // The byte on stop_[1] is the signal for server_.run(stop_[0]); join then waits for the
        // server thread to end.
        [[maybe_unused]] const auto written = ::write(stop_[1], &b, 1);
        thread_.join();
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    const std::filesystem::path& drives() const { return drives_.path(); }

private:
    sim::test::TempDir drives_;
    sim::Radiometer radiometer_;
    sim::FaultPlan faults_;
    sim::Server server_;
    int stop_[2] = {-1, -1};
    std::thread thread_;

public:
    // link, host, files and copy are declared after the server members, so they are built after
    // the server is set up and destroyed before it.
    test::TestLink link;
    test::HostDir host;
    filetransfer::LanFileLink files{link.com, host.files};
    filetransfer::TFileCopy copy{files};
};

} // namespace kalto::test
