/*
 * Runs the real server on loopback sockets and checks the bytes a client gets back.
 * `LoopbackServer` opens the server, runs it on a thread until a byte arrives on a stop pipe, and
 * exposes the port and the radiometer. `connectTo`, `exchange` and `receiveAll` play the client:
 * one request per connection, then reading until the server closes the connection. The tests cover
 * plain replies, requests that arrive in pieces, unreadable requests, a refused batch and the
 * injected faults.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "batch_bytes.h"
#include "common/byte_writer.h"
#include "protocol/command_codes.h"
#include "server.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {

// A kalto-sim server on a free loopback port, run on its own thread for one test.
class LoopbackServer {
public:
    // Members are built in declaration order, so `files_` exists before the radiometer uses its
    // path, and `faults_` exists before the server keeps it.
    explicit LoopbackServer(FaultSwitches faults = {})
        : radiometer_(worldSettings(files_.path()), AccessSettings{}), faults_(faults),
          server_(radiometer_, faults_, ServerSettings{0x0100007F, 0, false}) {
        std::string error;
        EXPECT_TRUE(server_.open(error)) << error;
        EXPECT_EQ(::pipe(stop_), 0);
        // The server loop runs on its own thread and watches the read end of the pipe as its stop
        // signal.
        thread_ = std::thread([this] { server_.run(stop_[0]); });
    }
    // Writing one byte to the pipe ends `run`, and the join must happen before the pipe is closed
    // and the members are destroyed.
    ~LoopbackServer() {
        const char b = 1;
        EXPECT_EQ(::write(stop_[1], &b, 1), 1);
        thread_.join();
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    uint16_t port() const { return server_.port(); }
    Radiometer& radiometer() { return radiometer_; }

private:
    TempDir files_;
    Radiometer radiometer_;
    FaultPlan faults_;
    Server server_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

int connectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect is only reported. The descriptor is still returned, so the later send and
    // receive fail visibly.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

struct Received {
    std::vector<uint8_t> bytes;
    int segments = 0; // receive calls that returned data
};

// Everything the server sends until it closes the connection.
Received receiveAll(int fd) {
    Received r;
    uint8_t buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Five seconds without data counts as the end, so a server that keeps the connection open
        // ends the read instead of hanging it.
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero means the server closed the connection, and a negative value is an error. Both end
        // the collection.
        if (got <= 0) break;
        ++r.segments;
        r.bytes.insert(r.bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return r;
}

Received exchange(uint16_t port, const std::vector<uint8_t>& request) {
    const int fd = connectTo(port);
    EXPECT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    return receiveAll(fd);
}
}

TEST(Loopback, RawRequestGetsTheReplyBytesAndTheConnectionCloses) {
    LoopbackServer server;
    ByteWriter target;
    target.f32(90.0f).f32(180.0f);
    exchange(server.port(), request(POSI_GOTO_ELAZ, 0, target.bytes()));
    server.radiometer().withWorld([](World& w) { w.advanceTo(w.now() + 100, false); });
    const auto r = exchange(server.port(), request(GET_EL_AZ));
    // The eight bytes after the code are the little-endian floats 90 and 180, the target sent
    // first, which the positioner reached within 100 s.
    EXPECT_EQ(r.bytes, (std::vector<uint8_t>{GET_EL_AZ, 0, 0, 0xB4, 0x42, 0, 0, 0x34, 0x43}));
}

TEST(Loopback, RequestArrivingInPiecesIsAnsweredOnceWhole) {
    LoopbackServer server;
    const auto bytes = request(REN_RAD_FILE, 0, {'A', 0, 'B', 0});
    const int fd = connectTo(server.port());
    // Three bytes, a pause and then the rest make the server wait for the full frame and answer
    // only once.
    ASSERT_EQ(::send(fd, bytes.data(), 3, 0), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(::send(fd, bytes.data() + 3, bytes.size() - 3, 0), static_cast<ssize_t>(bytes.size() - 3));
    EXPECT_EQ(receiveAll(fd).bytes, (std::vector<uint8_t>{REN_RAD_FILE}));
}

TEST(Loopback, UnreadableRequestIsClosedWithoutReply) {
    LoopbackServer server;
    auto bytes = request(GET_GROUP_INFO);
    // One byte beyond the declared request makes the frame unreadable, so the server closes the
    // connection without a reply.
    bytes.push_back(7);
    EXPECT_TRUE(exchange(server.port(), bytes).bytes.empty());
    EXPECT_TRUE(exchange(server.port(), {0x02, 0, 0, 0, 0}).bytes.empty()) << "unknown code";
}

TEST(Loopback, MalformedBatchIsRefusedAndTheRunningOneGoesOn) {
    LoopbackServer server;
    DefinitionBytes running;
    running.base = "FIRST";
    EXPECT_EQ(exchange(server.port(), request(TRANSFER_MBF, 0, batchBytes(1, {running}, {"A.MDF"}))).bytes,
              (std::vector<uint8_t>{TRANSFER_MBF}));
    DefinitionBytes broken;
    // The harm of an unreadable batch is limited to its own request: the first batch keeps
    // running, as the checks inside `withWorld` show.
    broken.brtSeconds = 3; // a choice index where seconds belong
    EXPECT_TRUE(exchange(server.port(), request(TRANSFER_MBF, 0, batchBytes(1, {broken}, {"B.MDF"}))).bytes.empty());
    server.radiometer().withWorld([](World& w) {
        EXPECT_EQ(w.mode(), kMeasuring);
        // The first delivery still names A.MDF, so the refused batch never replaced the running
        // one.
        const Delivery d = w.engine.takeDelivery();
        ASSERT_TRUE(d.info.has_value());
        EXPECT_EQ(d.info->names, (std::vector<std::string>{"A.MDF"}));
    });
}

TEST(Loopback, SplitReplyArrivesInTwoSegmentsThatMakeTheWholeReply) {
    FaultSwitches faults;
    faults.splitReply = true;
    LoopbackServer server(faults);
    const auto r = exchange(server.port(), request(GET_GROUP_INFO));
    EXPECT_EQ(r.segments, 2);
    ASSERT_FALSE(r.bytes.empty());
    EXPECT_EQ(r.bytes[0], GET_GROUP_INFO);
    // 99 bytes, the status reply for six receivers with a position fix and a positioner. Split or
    // not, the reply is the same.
    EXPECT_EQ(r.bytes.size(), 1u + 4 + 1 + 4 + 4 + 8 + 4 + 4 + 1 + 1 + 8 + 9 * 6 + 4 + 1);
}

TEST(Loopback, FaultsHitOnlyTheChosenCommandsAndOnlyAsOftenAsAsked) {
    FaultSwitches faults;
    faults.wrongFirstByte = true;
    faults.onlyCommands = {IDENTITY};
    faults.count = 1;
    LoopbackServer server(faults);
    // `GET_AZI_OFFSET` is not on the list and is answered normally. Only the first `IDENTITY`
    // reply gets a wrong first byte, because `count` is 1.
    EXPECT_EQ(exchange(server.port(), request(GET_AZI_OFFSET)).bytes[0], GET_AZI_OFFSET);
    EXPECT_EQ(exchange(server.port(), request(IDENTITY)).bytes[0], 0x00);
    EXPECT_EQ(exchange(server.port(), request(IDENTITY)).bytes[0], IDENTITY);
}

TEST(Loopback, CloseWithoutReplyLeavesTheStateUnchanged) {
    FaultSwitches faults;
    faults.closeWithoutReply = true;
    faults.onlyCommands = {SET_RECOVERY};
    LoopbackServer server(faults);
    EXPECT_TRUE(exchange(server.port(), request(SET_RECOVERY)).bytes.empty());
    // The recovery flag still reads 0, so the command that got no reply also never took effect.
    EXPECT_EQ(exchange(server.port(), request(SEND_RECOV_STAT)).bytes, (std::vector<uint8_t>{SEND_RECOV_STAT, 0}));
}
