// The host's network administration against kalto-sim. The whole test process moves
// into a network namespace of its own before any test runs; the simulator and the
// tool it starts inherit it, so the addresses the radiometer moves between exist only
// there and this machine's own network is never touched.
#include <gtest/gtest.h>
#include <sched.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include "common/ipv4.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "netadmin/host_adapters.h"
#include "netadmin/program_run.h"
#include "netadmin/radiometer_network.h"
#include "sim_process.h"

namespace kalto {
namespace {

using sim::e2e::SimProcess;

// Runs during static initialisation, before any test, so the whole process and every child it
// starts move into a new network namespace. It is false where this is not permitted, and each test
// then skips.
const bool kOwnNamespace = ::unshare(CLONE_NEWNET) == 0;

// Dereferences the parsed optional; only literal addresses that parse are passed in.
uint32_t ip(const char* text) { return *ipv4FromText(text); }

// The link's operator messages.
class Messages final : public LinkDisplay {
public:
    // Messages arrive from the link's thread, so the list is guarded and kept in arrival order.
    void showMessage(const std::string& text) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(text);
    }
    // Returns a copy, so callers never hold the lock.
    std::vector<std::string> all() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

// The namespace's network: loopback and a veth pair, the radiometer's two addresses on kn0.
bool buildNetwork() {
    // Commands run in order, and the first non-zero exit stops the build. Both radiometer
    // addresses sit on kn0 so the simulator can move between them.
    const std::vector<std::vector<std::string>> commands{
        {"ip", "link", "set", "lo", "up"},
        {"ip", "link", "add", "kn0", "type", "veth", "peer", "name", "kn1"},
        {"ip", "address", "add", "10.90.0.1/24", "dev", "kn0"},
        {"ip", "address", "add", "10.90.0.2/24", "dev", "kn0"},
        {"ip", "link", "set", "kn0", "up"},
        {"ip", "link", "set", "kn1", "up"},
    };
    for (const auto& command : commands)
        if (runProgram(command).exitCode != 0) return false;
    return true;
}

class NetworkE2E : public ::testing::Test {
protected:
    // The network is built once per suite, and only inside the new namespace; SetUp then skips
    // each test with the reason.
    static void SetUpTestSuite() { networkBuilt_ = kOwnNamespace && buildNetwork(); }
    void SetUp() override {
        if (!kOwnNamespace) GTEST_SKIP() << "creating a network namespace is not allowed here (needs root or user namespaces)";
        if (!networkBuilt_) GTEST_SKIP() << "the ip tool (iproute2) could not build the namespace's network";
    }
    // A LAN layer talking to the simulator, binding to the adapter on its subnet.
    void connect(EthernetCom& com, const SimProcess& sim) {
        // The host's adapters are read first, so the chooser can pick the adapter address facing
        // the radiometer.
        Files files;
        hostAdapters().Get_Current_IP_Settings({}, files);
        com.setHostAddressChooser([](uint32_t to) { return adapterAddressTowards(hostAdapters().adapters(), to); });
        com.setDisplay(&messages_);
        com.setRadiometerAddress(ip("10.90.0.1"), sim.port());
        com.Start_LAN_Client();
    }
    // The simulator listens on kn0's first address, on a free port.
    static std::vector<std::string> simArgs(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--address", "10.90.0.1", "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Shared by all tests of the suite, and set once in SetUpTestSuite.
    static inline bool networkBuilt_ = false;
    Messages messages_;
};

// Reads the settings, sends a new address and port, and checks the "|"-separated change message.
// The link must then follow the simulator to its new address and port.
TEST_F(NetworkE2E, LinkFollowsTheRadiometersNewAddressAndPort) {
    SimProcess sim(simArgs());
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    EthernetCom com;
    connect(com, sim);
    const auto before = readRadiometerNetwork(com);
    ASSERT_TRUE(before) << com.snapshot().texts.connection;
    EXPECT_EQ(before->address, ip("10.90.0.1"));
    EXPECT_EQ(before->port, sim.port());

    const uint16_t newPort = static_cast<uint16_t>(sim.port() + 1);
    ASSERT_TRUE(sendRadiometerNetwork(com, {ip("10.90.0.2"), before->mask, before->gateway, newPort}));
    EXPECT_EQ(messages_.all(), std::vector<std::string>{"Changed IP: YES    Changed SM: NO|Changed PN: YES    Changed GW: "
                                                        "NO|Change Status"});
    EXPECT_EQ(com.radiometerAddress(), ip("10.90.0.2"));
    EXPECT_EQ(com.radiometerPort(), newPort);

    // The next connection goes to the new address and port.
    std::optional<ServerIpsReply> after;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Retries without a pause for up to 20 s, because the simulator needs time to listen on the
    // new address.
    while (!(after = readRadiometerNetwork(com)) && std::chrono::steady_clock::now() < until) {}
    com.Stop_LAN_Client();
    ASSERT_TRUE(after) << sim.stderrText();
    EXPECT_EQ(after->address, ip("10.90.0.2"));
    EXPECT_EQ(after->port, newPort);
    // The simulator's stdout names the address and port it now listens on.
    EXPECT_NE(sim.stdoutText().find("listening 10.90.0.2:" + std::to_string(newPort)), std::string::npos);
}

// Resending identical settings must show no message, keep the address, and bring exactly one
// password-status reply within 4 s.
TEST_F(NetworkE2E, UnchangedSettingsShowNothingAndAskThePasswordStatusAtOnce) {
    SimProcess sim(simArgs());
    EthernetCom com;
    connect(com, sim);
    const auto settings = readRadiometerNetwork(com);
    ASSERT_TRUE(settings);
    std::atomic<int> statusReplies{0};
    com.addReplyObserver(GET_PW_STATUS, [&](uint8_t, const Reply&) { ++statusReplies; });
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(sendRadiometerNetwork(com, {settings->address, settings->mask, settings->gateway, settings->port}));
    // The idle wait covers the GET_PW_STATUS the reply queued, without the 5 s of a mask change.
    EXPECT_EQ(statusReplies, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(4));
    EXPECT_TRUE(messages_.all().empty());
    EXPECT_EQ(com.radiometerAddress(), ip("10.90.0.1"));
    com.Stop_LAN_Client();
}

// Before the change, the new administrator password is refused. Afterwards, its lowercase form is
// accepted and the old one refused, while one more fixed password is still accepted.
TEST_F(NetworkE2E, ANewAdministratorPasswordIsWhatTheRadiometerChecks) {
    SimProcess sim(simArgs());
    EthernetCom com;
    connect(com, sim);
    EXPECT_FALSE(administratorPasswordAccepted(com, "NEWADMIN1"));
    ASSERT_TRUE(administratorPasswordAccepted(com, "kaltoadmin"));
    // The checksum of the new password is placed in the arguments before CHANGE_ADMIN_PW runs.
    com.editArguments([](CommandArguments& a) { a.newAdminChecksum = networkPasswordChecksum("NEWADMIN1"); });
    ASSERT_TRUE(com.Run_Command_When_Idle(CHANGE_ADMIN_PW));
    EXPECT_TRUE(administratorPasswordAccepted(com, "newadmin1"));
    EXPECT_FALSE(administratorPasswordAccepted(com, "kaltoadmin"));
    EXPECT_TRUE(administratorPasswordAccepted(com, "HalcyonDrifter"));
    com.Stop_LAN_Client();
}

// While another host holds the slot, reads fail and the link reports itself blocked; UNLOCK_CLIENT
// clears this and reads work again.
TEST_F(NetworkE2E, UnlockClientTakesTheSlotFromAnotherHost) {
    SimProcess sim(simArgs({"--occupied-by", "10.90.0.77"}));
    EthernetCom com;
    connect(com, sim);
    EXPECT_FALSE(readRadiometerNetwork(com));
    EXPECT_TRUE(com.clientBlocked());
    ASSERT_TRUE(com.Run_Command_When_Idle(UNLOCK_CLIENT));
    EXPECT_FALSE(com.clientBlocked());
    EXPECT_TRUE(readRadiometerNetwork(com));
    com.Stop_LAN_Client();
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Puts the binary and "--workdir" in front of the arguments; the output is whatever runProgram
// collects.
ToolRun runTool(const std::string& workdir, std::vector<std::string> args) {
    args.insert(args.begin(), {KALTO_TOOL_BINARY, "--workdir", workdir});
    const ProgramResult result = runProgram(args);
    return {result.exitCode, result.output};
}

TEST_F(NetworkE2E, ToolListsTheAdaptersWritesTheLogAndGuardsTheRadiometersSettings) {
    const std::string workdir = ::testing::TempDir() + "kalto_network_e2e/";
    std::filesystem::create_directories(workdir);
    const ToolRun adapters = runTool(workdir, {"adapters", "--log"});
    ASSERT_EQ(adapters.exitCode, 0) << adapters.out;
    // The veth adapter is listed and loopback is not, and a second adapter heading follows a blank
    // line.
    EXPECT_NE(adapters.out.find("Name: kn0\nDescription: veth Ethernet adapter\n"), std::string::npos) << adapters.out;
    EXPECT_NE(adapters.out.find("IP address: 10.90.0.1\nSubnet mask: 255.255.255.0\n"), std::string::npos);
    EXPECT_EQ(adapters.out.find("Name: lo"), std::string::npos);
    EXPECT_NE(adapters.out.find("\n\nAdapter 2\n"), std::string::npos);
    // Opened in binary mode so the log's "\r\n" line ends stay intact.
    std::ifstream log(workdir + "LOG/Get_IP.LOG", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    // rfind(..., 0) == 0 tests that the log starts with this text.
    EXPECT_EQ(text.rfind("GetAdaptersAddresses: SUCCESS\r\nActive Adapter Found: Yes\r\n", 0), 0u);

    SimProcess sim(simArgs());
    const std::string radiometer = "10.90.0.1:" + std::to_string(sim.port());
    const ToolRun shown = runTool(workdir, {"radiometer-network", "--radiometer", radiometer});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.out.find("IP address: 10.90.0.1\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Port: " + std::to_string(sim.port()) + "\n"), std::string::npos);

    // --set takes address, mask, gateway and port; only the mask and the gateway differ from the
    // current settings.
    const std::vector<std::string> set{"radiometer-network", "--radiometer", radiometer, "--set", "10.90.0.1",
                                       "255.255.0.0", "10.90.0.254", std::to_string(sim.port())};
    auto refusedArgs = set;
    refusedArgs.insert(refusedArgs.end(), {"--admin-password", "guess"});
    const ToolRun refused = runTool(workdir, refusedArgs);
    EXPECT_EQ(refused.exitCode, 1);
    // A wrong administrator password gives exit code 1 and these two lines.
    EXPECT_EQ(refused.out, "The entered Administrator password is not correct!\nProcess aborted...\n");
    auto acceptedArgs = set;
    acceptedArgs.insert(acceptedArgs.end(), {"--admin-password", "KaltoAdmin"});
    const ToolRun accepted = runTool(workdir, acceptedArgs);
    EXPECT_EQ(accepted.exitCode, 0);
    // The same change report as the link's message, printed two items per line instead of
    // "|"-separated.
    EXPECT_EQ(accepted.out, "Changed IP: NO     Changed SM: YES\nChanged PN: NO     Changed GW: YES\n");
    std::filesystem::remove_all(workdir);
}

} // namespace
} // namespace kalto
