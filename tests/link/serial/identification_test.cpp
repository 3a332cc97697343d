/*
 * Runs the identification sequence against a scripted radiometer and checks what it fills in.
 * ScriptedRadiometer records each sent message, picks the reply row whose key is the longest
 * prefix of it and queues that row's messages for Receive_Message. instrument() builds the
 * standard table, and the fixture passes its lock, site settings and a progress collector to
 * runIdentification. The tests check the command order, the decoded model and status, the G6 and
 * VCA payloads, and that each failing case returns nothing and frees the lock.
 */
#include <gtest/gtest.h>
#include <deque>
#include <map>
#include <string>
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "link/serial/identification.h"

namespace kalto::test {
namespace {

// A radiometer answering the commands of the sequence from a table; commands without a
// row get no reply, and a row of several messages is sent as several replies.
class ScriptedRadiometer final : public MessageChannel {
public:
    // Keys are command prefixes; each value lists the messages queued, in order, when a matching
    // command is sent.
    std::map<std::string, std::vector<std::vector<uint8_t>>> replies;
    std::vector<std::vector<uint8_t>> sent;
    std::string failSend;

    bool Send_Message(std::span<const uint8_t> data) override {
        sent.emplace_back(data.begin(), data.end());
        // The longest matching key wins, so a shorter key that prefixes a longer one cannot take
        // its replies.
        std::string best;
        for (const auto& [command, messages] : replies)
            if (data.size() >= command.size() && std::equal(command.begin(), command.end(), data.begin()) &&
                command.size() > best.size())
                best = command;
        // The send fails before any reply is queued, so nothing is left to receive.
        if (!failSend.empty() && best == failSend) return false;
        if (!best.empty())
            for (const auto& m : replies[best]) pending_.push_back(m);
        return true;
    }
    std::optional<std::vector<uint8_t>> Receive_Message() override {
        if (pending_.empty()) return std::nullopt;
        auto m = pending_.front();
        pending_.pop_front();
        return m;
    }

    // Recovers each command name as the leading run of capital letters and digits; the first other
    // byte ends it.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& m : sent) {
            std::string c;
            for (uint8_t b : m) {
                if (b < 'A' || b > 'Z') {
                    if (!(b >= '0' && b <= '9')) break;
                }
                c.push_back(static_cast<char>(b));
            }
            out.push_back(c);
        }
        return out;
    }

private:
    std::deque<std::vector<uint8_t>> pending_;
};

std::vector<uint8_t> bytes(const std::function<void(ByteWriter&)>& fill) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    fill(w);
    return out;
}

// Texts travel NUL-terminated.
std::vector<uint8_t> text(const std::string& s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

// gpsFlag becomes the first value of the G5 reply; the tests pass 1 for a known position and 0 for
// an unknown one, which makes the sequence send G6.
ScriptedRadiometer instrument(int32_t gpsFlag) {
    ScriptedRadiometer r;
    r.replies["I1"] = {bytes([](ByteWriter& w) { w.i32(4).i32(0b1011).i32(0).i32(0).i32(820'000'000).i32(1); })};
    r.replies["MS2"] = {bytes([](ByteWriter& w) { w.i32(2).f32(23.8f).f32(31.4f); })};
    r.replies["TA"] = {text("KALTO-7")};
    r.replies["G5"] = {bytes([&](ByteWriter& w) { w.i32(gpsFlag).f32(8.25f).f32(49.5f); })};
    // G6 and VCA have empty rows, so they get no reply, and the sequence still succeeds.
    r.replies["G6"] = {};
    r.replies["MC4"] = {bytes([](ByteWriter& w) { w.i32(1).i32(1); })};
    r.replies["MT4"] = {bytes([](ByteWriter& w) { w.f32(303.1f).f32(303.2f); })};
    r.replies["MT1"] = {bytes([](ByteWriter& w) { w.f32(288.5f); })};
    r.replies["M1"] = {bytes([](ByteWriter& w) { w.f32(1012.5f); })};
    r.replies["V1"] = {bytes([](ByteWriter& w) { w.f32(8.02f); })};
    r.replies["MC7"] = {std::vector<uint8_t>{1, 2, 3, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    r.replies["MD5"] = {bytes([](ByteWriter& w) { w.i32(51234); })};
    // The name count comes first, and each name follows as its own message.
    r.replies["MS8"] = {bytes([](ByteWriter& w) { w.i32(2); }), text("A.MDF"), text("B.MDF")};
    r.replies["VCA"] = {};
    r.replies["V3"] = {bytes([](ByteWriter& w) { w.i32(1).i32(1).i32(2); })};
    return r;
}

// Command order with a known position; VCA sits at index 12, and G6, when needed, goes in at index
// 4 after G5.
const std::vector<std::string> kWithoutG6 = {"I1", "MS2", "TA", "G5", "MC4", "MT4", "MT1", "M1",
                                             "V1", "MC7", "MD5", "MS8", "VCA", "V3"};

struct Identification : ::testing::Test {
    std::mutex lock;
    // G6 sends the site position as 7.0 then 50.0; the five pointing-model terms travel with VCA
    // only when settings.pointingModel is on.
    IdentificationSettings settings{7.0f, 50.0f, false, {-2271, 264, -1549, -337, 1003}};
    std::vector<std::string> progress;
    std::optional<IdentificationResult> run(ScriptedRadiometer& r) {
        return runIdentification(r, lock, settings, [&](const std::string& t) { progress.push_back(t); });
    }
};

TEST_F(Identification, FillsModelAndStatusFromEveryStep) {
    auto radiometer = instrument(1);
    const auto r = run(radiometer);
    ASSERT_TRUE(r);
    // With a GPS position G6 is skipped, and the fix time is taken from the I1 radiometer time,
    // 820000000.
    EXPECT_EQ(radiometer.commands(), kWithoutG6);
    EXPECT_EQ(r->model.modelNumber, 4);
    EXPECT_EQ(r->model.calibrationMask, 0b1011);
    EXPECT_TRUE(r->model.circular);
    EXPECT_EQ(r->status.radiometerTime, 820'000'000);
    EXPECT_EQ(r->model.receivers, 2);
    EXPECT_FLOAT_EQ(r->model.frequencies[1], 31.4f);
    EXPECT_EQ(r->model.radiometerName, "KALTO-7");
    EXPECT_TRUE(r->gpsPosition);
    EXPECT_FLOAT_EQ(r->status.longitude, 8.25f);
    EXPECT_FLOAT_EQ(r->status.latitude, 49.5f);
    EXPECT_EQ(r->status.lastGpsFix, 820'000'000);
    EXPECT_TRUE(r->queueAngleRequest);
    EXPECT_FLOAT_EQ(r->status.receiverK[1], 303.2f);
    EXPECT_FLOAT_EQ(r->status.environmentK, 288.5f);
    EXPECT_FLOAT_EQ(r->status.pressureHpa, 1012.5f);
    EXPECT_FLOAT_EQ(r->model.softwareVersion, 8.02f);
    EXPECT_EQ(r->model.configListPositions, (std::array<uint8_t, 5>{1, 2, 3, 4, 1}));
    EXPECT_EQ(r->status.diskMb, 51234);
    EXPECT_EQ(r->batchNames, (std::vector<std::string>{"A.MDF", "B.MDF"}));
    EXPECT_EQ(r->status.operatingMode, 1);
    EXPECT_EQ(r->runningDefinition, 1);
    EXPECT_EQ(r->model.modeValue, 2);
    EXPECT_EQ(progress, std::vector<std::string>{kSendUtcText});
    // The lock is free again.
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST_F(Identification, UnknownPositionSendsTheSitePosition) {
    auto radiometer = instrument(0);
    const auto r = run(radiometer);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->gpsPosition);
    auto expected = kWithoutG6;
    // G6 goes right after G5; its 10 bytes are a 2-byte command and two floats.
    expected.insert(expected.begin() + 4, "G6");
    EXPECT_EQ(radiometer.commands(), expected);
    const auto& g6 = radiometer.sent[4];
    ASSERT_EQ(g6.size(), 10u);
    ByteReader in{std::span(g6).subspan(2)};
    EXPECT_FLOAT_EQ(*in.f32(), 7.0f);
    EXPECT_FLOAT_EQ(*in.f32(), 50.0f);
}

TEST_F(Identification, PointingModelTermsTravelOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        settings.pointingModel = enabled;
        auto radiometer = instrument(1);
        ASSERT_TRUE(run(radiometer));
        const auto& vca = radiometer.sent[12];
        // VCA is 3 command bytes and a 4-byte flag, 7 bytes, or 27 when five 4-byte terms follow.
        ASSERT_EQ(vca.size(), enabled ? 27u : 7u);
        ByteReader in{std::span(vca).subspan(3)};
        EXPECT_EQ(*in.i32(), enabled ? 1 : 0);
        if (enabled) {
            EXPECT_EQ(*in.i32(), -2271);
            // Skipping 12 bytes passes the three middle terms to reach the last, 1003.
            in.skip(12);
            EXPECT_EQ(*in.i32(), 1003);
        }
    }
}

TEST_F(Identification, OutOfBoundsRepliesAndFailedExchangesFailTheSequence) {
    struct Case {
        const char* what;
        std::function<void(ScriptedRadiometer&)> spoil;
    };
    // Each case spoils one reply or exchange: 9 or 0 receivers, 101 names or a 101-character name,
    // a 20-byte I1 reply where six 4-byte values are read, one temperature for two receivers, no
    // V3 reply, or a failed VCA send.
    const Case cases[] = {
        {"nine receivers", [](auto& r) { r.replies["MS2"] = {bytes([](ByteWriter& w) { w.i32(9); for (int i = 0; i < 9; ++i) w.f32(22.0f); })}; }},
        {"no receivers", [](auto& r) { r.replies["MS2"] = {bytes([](ByteWriter& w) { w.i32(0); })}; }},
        {"101 names", [](auto& r) { r.replies["MS8"] = {bytes([](ByteWriter& w) { w.i32(101); })}; }},
        {"long name", [](auto& r) { r.replies["MS8"] = {bytes([](ByteWriter& w) { w.i32(1); }), text(std::string(101, 'N'))}; }},
        {"short identity", [](auto& r) { r.replies["I1"] = {std::vector<uint8_t>(20)}; }},
        {"short temperatures", [](auto& r) { r.replies["MT4"] = {bytes([](ByteWriter& w) { w.f32(300.0f); })}; }},
        {"no mode reply", [](auto& r) { r.replies.erase("V3"); }},
        {"failed send", [](auto& r) { r.failSend = "VCA"; }},
    };
    for (const auto& c : cases) {
        auto radiometer = instrument(1);
        c.spoil(radiometer);
        EXPECT_FALSE(run(radiometer)) << c.what;
        // The lock must be free after every failure, not only after success.
        EXPECT_TRUE(lock.try_lock()) << c.what;
        lock.unlock();
    }
}

} // namespace
} // namespace kalto::test
