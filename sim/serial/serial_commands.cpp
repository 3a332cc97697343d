/*
 * Maps the serial line's ASCII command prefixes to handlers that read the instrument through World
 * and append replies. answerSerialCommand picks the row whose text begins the message and passes
 * the bytes after it to that row's handler as a ByteReader of arguments. The handler adds zero or
 * more replies with next(). Commands that only set something store it in SerialSession and reply
 * nothing.
 */
#include "serial/serial_commands.h"
#include <cstring>
#include <string_view>
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "radiometer_world.h"

namespace kalto::sim {

namespace {

using Replies = std::vector<std::vector<uint8_t>>;
using Handler = void (*)(World&, SerialSession&, ByteReader&, Replies&);

// Appends an empty reply and returns it for filling; each handler uses the reference before the
// next append.
std::vector<uint8_t>& next(Replies& r) { return r.emplace_back(); }

void identity(World& w, SerialSession&, ByteReader&, Replies& r) {
    const IdentityFacts id = w.identity();
    // Six int32 words: the third and fourth are always zero, the fifth is the timestamp and the
    // last is 1 for circular.
    ByteWriter(next(r)).i32(id.model).i32(id.calibrationMask).i32(0).i32(0).i32(w.timestamp()).i32(id.circular ? 1 : 0);
}

void frequencies(World& w, SerialSession&, ByteReader&, Replies& r) {
    const IdentityFacts id = w.identity();
    ByteWriter out(next(r));
    out.i32(static_cast<int32_t>(id.frequencies.size()));
    for (float f : id.frequencies) out.f32(f);
}

void name(World& w, SerialSession&, ByteReader&, Replies& r) {
    const IdentityFacts id = w.identity();
    auto& out = next(r);
    out.assign(id.name.begin(), id.name.end());
    // The name goes out with a terminating zero byte.
    out.push_back(0);
}

void gpsPosition(World& w, SerialSession&, ByteReader&, Replies& r) {
    const StatusSnapshot s = w.status();
    const bool known = s.gpsPositionFix != 0;
    // Longitude and latitude are sent even when the known flag is 0.
    ByteWriter(next(r)).i32(known ? 1 : 0).f32(s.longitude).f32(s.latitude);
}

void sitePosition(World&, SerialSession& session, ByteReader& in, Replies&) {
    const auto longitude = in.f32();
    const auto latitude = in.f32();
    // With fewer than eight argument bytes the session is left unchanged; no reply is sent either
    // way.
    if (!longitude || !latitude) return;
    session.siteGiven = true;
    session.siteLongitude = *longitude;
    session.siteLatitude = *latitude;
}

void controllers(World& w, SerialSession&, ByteReader&, Replies& r) {
    ByteWriter(next(r)).i32(w.identity().mainController).i32(w.status().positioner);
}

void receiverTemperatures(World& w, SerialSession&, ByteReader&, Replies& r) {
    const StatusSnapshot s = w.status();
    ByteWriter out(next(r));
    for (int i = 0; i < s.receivers; ++i) out.f32(s.temperature[static_cast<size_t>(i)]);
}

void environment(World& w, SerialSession&, ByteReader&, Replies& r) { ByteWriter(next(r)).f32(w.status().environment); }
void pressure(World& w, SerialSession&, ByteReader&, Replies& r) { ByteWriter(next(r)).f32(w.status().pressure); }
void version(World& w, SerialSession&, ByteReader&, Replies& r) { ByteWriter(next(r)).f32(w.identity().softwareVersion); }

// The configuration list positions first; the rest of the 36 bytes is the radiometer's
// own state record, of which the host reads nothing.
void configuration(World& w, SerialSession&, ByteReader&, Replies& r) {
    auto& out = next(r);
    // The reply is zero-filled to its full 36 bytes before the positions are copied to its front.
    out.assign(36, 0);
    const auto positions = w.identity().configuration;
    std::memcpy(out.data(), positions.data(), positions.size());
}

void disk(World& w, SerialSession&, ByteReader&, Replies& r) { ByteWriter(next(r)).i32(w.status().diskMegabytes); }

void batchNames(World& w, SerialSession&, ByteReader&, Replies& r) {
    const auto& definitions = w.engine.batch().definitions;
    const bool active = w.engine.batchActive();
    // A count reply comes first, then one zero-terminated file name per definition; with no batch
    // active the count is 0 and no names follow.
    ByteWriter(next(r)).i32(active ? static_cast<int32_t>(definitions.size()) : 0);
    if (!active) return;
    for (const auto& d : definitions) {
        auto& out = next(r);
        out.assign(d.fileName.begin(), d.fileName.end());
        out.push_back(0);
    }
}

void pointingModel(World&, SerialSession& session, ByteReader& in, Replies&) {
    const auto flag = in.i32();
    // The flag is stored as given. The five terms are read only when it is 1, and a term whose
    // bytes are missing keeps its earlier value.
    if (!flag) return;
    session.pointingModel = *flag;
    if (*flag != 1) return;
    for (auto& term : session.pointingTerms)
        if (const auto v = in.i32()) term = *v;
}

void mode(World& w, SerialSession&, ByteReader&, Replies& r) {
    ByteWriter(next(r)).i32(w.status().mode).i32(w.engine.runningDefinition()).i32(w.identity().modeValue);
}

// Only records the rate in the session; nothing is replied.
void twoLineRate(World&, SerialSession& session, ByteReader&, Replies&) { session.programmedBaud = 115200; }

struct Row {
    std::string_view text;
    Handler handler;
};

constexpr Row kCommands[] = {
    {"I1", identity},         {"MS2", frequencies},         {"TA", name},
    {"G5", gpsPosition},      {"G6", sitePosition},         {"MC4", controllers},
    {"MT4", receiverTemperatures}, {"MT1", environment},    {"M1", pressure},
    {"V1", version},          {"MC7", configuration},       {"MD5", disk},
    {"MS8", batchNames},      {"VCA", pointingModel},       {"V3", mode},
    {"MC5", twoLineRate},
};

} // namespace

bool answerSerialCommand(World& world, SerialSession& session, std::span<const uint8_t> message, Replies& replies) {
    const std::string_view text(reinterpret_cast<const char*>(message.data()), message.size());
    const Row* found = nullptr;
    // When several rows begin the message the longest wins. A message shorter than a row's text
    // never matches that row, because substr then yields the shorter text.
    for (const Row& row : kCommands)
        if (text.substr(0, row.text.size()) == row.text && (!found || row.text.size() > found->text.size())) found = &row;
    if (!found) return false;
    // Whatever follows the command text becomes the argument bytes, so "G6" plus eight bytes gives
    // sitePosition two floats.
    ByteReader arguments(message.subspan(found->text.size()));
    found->handler(world, session, arguments, replies);
    return true;
}

} // namespace kalto::sim
