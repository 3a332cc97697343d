// Discovery and "Apply" against real interfaces: the whole test process moves into a
// network namespace of its own before any test runs, so that the veth pairs, addresses
// and routes it makes exist only there and this machine's own network is never touched.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include "common/ipv4.h"
#include "fileio/files.h"
#include "netadmin/host_adapters.h"
#include "netadmin/network_changer.h"
#include "netadmin/program_run.h"

namespace kalto {
namespace {

// Runs before main(), while the process has its only thread.
const bool kOwnNamespace = ::unshare(CLONE_NEWNET) == 0;

// Dereferences the optional without checking, so only well-formed literals may be passed in.
uint32_t ip(const char* text) { return *ipv4FromText(text); }

class NamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // unshare changes only the calling thread's namespace. Doing it during static
        // initialisation therefore puts every later thread and every ip process in the private
        // namespace. When unshare fails, the tests skip rather than touch the machine's real
        // network.
        if (!kOwnNamespace) GTEST_SKIP() << "creating a network namespace is not allowed here (needs root or user namespaces)";
        if (!runProgram({"ip", "-V"}).started) GTEST_SKIP() << "the ip tool (iproute2) is not installed";
        // mkdtemp fills in the trailing XXXXXX in place, giving each test its own directory for
        // the resolver file and the log.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalto_netns_XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        dir_ += "/";
        // The two nameservers and the search domain are what the discovery test expects to find in
        // HostAdapter::dns and in the log, whatever the machine's own resolver holds.
        std::ofstream(dir_ + "resolv.conf") << "nameserver 10.77.0.53\nnameserver 10.77.0.54\nsearch ns.example\n";
        // Discovery reads this file instead of the system resolver configuration.
        adapters_.setSources({{dir_ + "resolv.conf"}});
    }
    void TearDown() override {
        // Only one end of each veth pair is recorded, because deleting one end removes its peer as
        // well. Failures are ignored.
        for (const std::string& name : made_) runProgram({"ip", "link", "del", name});
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing during teardown.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    void sh(std::vector<std::string> command) {
        const ProgramResult result = runProgram(command);
        // A fatal assertion here ends only sh. The message names the subcommand, for example
        // "address add", followed by ip's output.
        ASSERT_EQ(result.exitCode, 0) << command[1] << " " << command[2] << ": " << result.output;
    }
    // Both ends must be up before a veth end reports carrier, and links without carrier are left
    // out of the active adapters.
    void vethPair(const std::string& a, const std::string& b) {
        sh({"ip", "link", "add", a, "type", "veth", "peer", "name", b});
        made_.push_back(a);
        sh({"ip", "link", "set", a, "up"});
        sh({"ip", "link", "set", b, "up"});
    }
    std::vector<HostAdapter> discover() {
        Files files(dir_);
        // This call writes the log that logText reads back from dir_.
        return adapters_.Get_Current_IP_Settings({true, dir_, std::nullopt}, files);
    }
    // The kernel reports the carrier of a new link a moment after it is up.
    std::vector<HostAdapter> discoverOnceActive(size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto found = discover();
        // Retries every 20 ms until count adapters are active or ten seconds pass. On timeout the
        // short list is returned, so the caller's checks report the failure.
        while (found.size() < count && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            found = discover();
        }
        return found;
    }
    // The returned pointer points into list and stays valid only while that vector lives; it is
    // nullptr when no adapter has the name.
    static const HostAdapter* named(const std::vector<HostAdapter>& list, const std::string& name) {
        for (const HostAdapter& a : list)
            if (a.name == name) return &a;
        return nullptr;
    }
    std::string logText() const {
        // Binary mode keeps the CR LF line ends that the expectations match byte for byte.
        std::ifstream in(dir_ + kIpLogName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Keeps the resolver source set in SetUp for every discover call in one test.
    HostAdapters adapters_;
    std::string dir_;
    // Links that TearDown deletes; vethPair fills it.
    std::vector<std::string> made_;
};

TEST_F(NamespaceTest, DiscoveryFindsTheNamespacesAdaptersRoutesAndNameServers) {
    vethPair("ka0", "ka1");
    // ka0's address has no lifetimes, so it stays permanent and reads as Static IP. ka1's finite
    // valid_lft makes its address non-permanent, so it reads as Dynamic IP.
    sh({"ip", "address", "add", "10.77.0.2/24", "dev", "ka0"});
    sh({"ip", "address", "add", "10.77.1.2/24", "dev", "ka1", "valid_lft", "3600", "preferred_lft", "3600"});
    sh({"ip", "route", "add", "default", "via", "10.77.0.254", "dev", "ka0", "metric", "5"});

    const auto found = discoverOnceActive(2);
    EXPECT_EQ(found.size(), 2u) << "the loopback interface is never an active adapter";
    const HostAdapter* fixed = named(found, "ka0");
    const HostAdapter* leased = named(found, "ka1");
    ASSERT_TRUE(fixed && leased);
    EXPECT_EQ(fixed->address, ip("10.77.0.2"));
    EXPECT_EQ(fixed->mask, ip("255.255.255.0"));
    EXPECT_EQ(fixed->gateway, ip("10.77.0.254"));
    EXPECT_EQ(fixed->dns, ip("10.77.0.53"));
    EXPECT_EQ(fixed->description, "veth Ethernet adapter");
    EXPECT_EQ(fixed->hardwareAddress.size(), 6u);
    EXPECT_STREQ(adapterTypeText(*fixed), "Static IP");
    EXPECT_STREQ(adapterTypeText(*leased), "Dynamic IP");
    EXPECT_EQ(adapterAddressTowards(found, ip("10.77.1.200")), ip("10.77.1.2"));

    const std::string log = logText();
    // rfind from position 0 can only match at the start, so this checks that the log begins with
    // these two lines.
    EXPECT_EQ(log.rfind("GetAdaptersAddresses: SUCCESS\r\nActive Adapter Found: Yes\r\n", 0), 0u);
    EXPECT_NE(log.find("NextHop: 10.77.0.254\r\nMask: 0.0.0.0\r\nIfIndex: " + std::to_string(fixed->index) +
                       "\r\nType: REMOTE ROUTE\r\nProtocol: 3\r\nAge: 0\r\nMetric1: 5\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Adapter Name: ka0\r\n"), std::string::npos);
    EXPECT_NE(log.find("DNS Servers:\r\n10.77.0.53\r\n10.77.0.54\r\n"), std::string::npos);
    EXPECT_NE(log.find("Domain Name: ns.example\r\n"), std::string::npos);
}

TEST_F(NamespaceTest, ApplySetsAddressMaskAndDefaultRouteThatDiscoveryThenReports) {
    vethPair("kb0", "kb1");
    sh({"ip", "address", "add", "10.78.0.2/24", "dev", "kb0"});

    const ChangeOutcome outcome = SystemNetworkChanger().apply({"kb0", ip("10.79.0.5"), ip("255.255.0.0"), ip("10.79.0.1")});
    ASSERT_TRUE(outcome.applied) << outcome.message;

    const auto found = discoverOnceActive(2);
    const HostAdapter* changed = named(found, "kb0");
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->addresses.size(), 1u) << "the old address is replaced";
    EXPECT_EQ(changed->address, ip("10.79.0.5"));
    EXPECT_EQ(changed->mask, ip("255.255.0.0"));
    EXPECT_EQ(changed->gateway, ip("10.79.0.1"));
    // The default route that Apply installs appears with metric 1.
    EXPECT_NE(logText().find("NextHop: 10.79.0.1\r\nMask: 0.0.0.0\r\nIfIndex: " + std::to_string(changed->index) +
                             "\r\nType: REMOTE ROUTE\r\nProtocol: 3\r\nAge: 0\r\nMetric1: 1\r\n"),
              std::string::npos);

    // For a name with no link, apply must return a refused outcome whose message names the
    // adapter.
    const ChangeOutcome refused = SystemNetworkChanger().apply({"nosuch0", ip("10.80.0.5"), ip("255.255.255.0"), 0});
    EXPECT_FALSE(refused.applied);
    EXPECT_NE(refused.message.find("Changing nosuch0 failed: "), std::string::npos) << refused.message;
}

} // namespace
} // namespace kalto
