/*
 * Runs the radiometer identification as a fixed chain of command-and-reply exchanges over a
 * MessageChannel, each step parsing its reply with ByteReader into one IdentificationResult. The
 * steps run in order under the port lock, and the first one that fails, or reads a short or
 * out-of-range reply, ends the whole sequence with nothing. Later steps rely on earlier ones: the
 * temperatures need the receiver count from the frequencies, and the GPS fix time needs the
 * radiometer time from the identity reply.
 */
#include "link/serial/identification.h"
#include <cstring>
#include <string_view>
#include "common/byte_reader.h"
#include "common/byte_writer.h"

namespace kalto {

namespace {

// One exchange of the sequence: the command text and its arguments out, and a reply in
// when the step has one.
class Exchange {
public:
    explicit Exchange(MessageChannel& channel) : channel_(channel) {}

    // The command text and its arguments travel as one message, with no separator between them.
    bool send(std::string_view command, const std::vector<uint8_t>& arguments = {}) {
        std::vector<uint8_t> message(command.begin(), command.end());
        message.insert(message.end(), arguments.begin(), arguments.end());
        return channel_.Send_Message(message);
    }
    // One command, one reply: a failed send skips the receive.
    std::optional<std::vector<uint8_t>> ask(std::string_view command) {
        if (!send(command)) return std::nullopt;
        return channel_.Receive_Message();
    }

private:
    MessageChannel& channel_;
};

// Text up to its terminating zero (or the end of the message), at most `limit` bytes.
std::optional<std::string> textOf(const std::vector<uint8_t>& reply, size_t limit) {
    const auto* start = reinterpret_cast<const char*>(reply.data());
    // Bounded by the reply size, so a reply without a terminating zero yields all its bytes.
    const size_t length = strnlen(start, reply.size());
    if (length > limit) return std::nullopt;
    return std::string(start, length);
}

bool identity(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("I1");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto model = in.i32();
    const auto mask = in.i32();
    // Reply layout: model, calibration mask, eight skipped bytes, time, polarisation, 24 bytes in
    // all; ok() covers every read before any value is used.
    in.skip(8);
    const auto time = in.i32();
    const auto polarisation = in.i32();
    if (!in.ok()) return false;
    r.model.modelNumber = *model;
    r.model.calibrationMask = *mask;
    r.model.circular = *polarisation != 0;
    r.status.radiometerTime = *time;
    return true;
}

bool frequencies(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("MS2");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto n = in.i32();
    // A count below 1 or above kMaxReceivers fails before any frequency is stored.
    if (!n || *n < 1 || *n > kMaxReceivers) return false;
    for (int32_t i = 0; i < *n; ++i) {
        const auto f = in.f32();
        if (!f) return false;
        r.model.frequencies[i] = *f;
    }
    r.model.receivers = *n;
    r.status.receivers = *n;
    return true;
}

bool name(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("TA");
    if (!reply) return false;
    // The limit is the reply's own size, so a name of any length is accepted.
    const auto text = textOf(*reply, reply->size());
    if (!text) return false;
    r.model.radiometerName = *text;
    return true;
}

bool gps(Exchange& x, IdentificationResult& r, const IdentificationSettings& s) {
    const auto reply = x.ask("G5");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto flag = in.i32();
    const auto longitude = in.f32();
    const auto latitude = in.f32();
    if (!in.ok()) return false;
    // Any flag other than 1 means the radiometer has no position, and the host's site position is
    // sent instead with G6, which gets no reply.
    r.gpsPosition = *flag == 1;
    if (r.gpsPosition) {
        r.status.longitude = *longitude;
        r.status.latitude = *latitude;
        r.status.hasPosition = true;
        // The status display shows a position only from a receiver with a fix; the
        // radiometer knows it as of now.
        r.status.gpsPresent = 1;
        // Uses the time from the I1 reply, so identity must run first.
        r.status.lastGpsFix = r.status.radiometerTime;
        return true;
    }
    std::vector<uint8_t> site;
    ByteWriter(site).f32(s.siteLongitude).f32(s.siteLatitude);
    return x.send("G6", site);
}

bool controllers(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("MC4");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto controller = in.i32();
    const auto positioner = in.i32();
    if (!in.ok()) return false;
    r.model.mainControllerResponding = *controller;
    r.model.positionerPresent = *positioner;
    r.status.positionerPresent = *positioner != 0 ? 1 : 0;
    r.queueAngleRequest = *positioner != 0;
    return true;
}

bool receiverTemperatures(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("MT4");
    if (!reply) return false;
    ByteReader in(*reply);
    // Reads one temperature per receiver learnt from MS2; a reply with fewer floats fails.
    for (int32_t i = 0; i < r.model.receivers; ++i) {
        const auto t = in.f32();
        if (!t) return false;
        r.status.receiverK[i] = *t;
    }
    return true;
}

// A reply of one float32 into `target`.
bool oneFloat(Exchange& x, std::string_view command, float& target) {
    const auto reply = x.ask(command);
    if (!reply) return false;
    ByteReader in(*reply);
    const auto v = in.f32();
    if (!v) return false;
    target = *v;
    return true;
}

bool configuration(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("MC7");
    // The reply is raw bytes copied straight into the position list; extra bytes are ignored and a
    // shorter reply fails.
    if (!reply || reply->size() < r.model.configListPositions.size()) return false;
    std::memcpy(r.model.configListPositions.data(), reply->data(), r.model.configListPositions.size());
    return true;
}

bool disk(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("MD5");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto mb = in.i32();
    if (!mb) return false;
    r.status.diskMb = *mb;
    return true;
}

bool batchNames(Exchange& x, MessageChannel& channel, IdentificationResult& r) {
    const auto reply = x.ask("MS8");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto count = in.i32();
    // Zero names is accepted and reads nothing more.
    if (!count || *count < 0 || *count > kMaxBatchNames) return false;
    for (int32_t i = 0; i < *count; ++i) {
        // Each name arrives as its own message after the MS8 reply, received without a command;
        // one longer than kMaxBatchNameBytes fails the sequence.
        const auto message = channel.Receive_Message();
        if (!message) return false;
        const auto text = textOf(*message, kMaxBatchNameBytes);
        if (!text) return false;
        r.batchNames.push_back(*text);
    }
    return true;
}

bool pointingModel(Exchange& x, const IdentificationSettings& s) {
    std::vector<uint8_t> arguments;
    ByteWriter out(arguments);
    // Flag 0 alone, or flag 1 followed by the five terms in their array order.
    out.i32(s.pointingModel ? 1 : 0);
    if (s.pointingModel)
        for (int32_t term : s.pointingTerms) out.i32(term);
    return x.send("VCA", arguments);
}

bool mode(Exchange& x, IdentificationResult& r) {
    const auto reply = x.ask("V3");
    if (!reply) return false;
    ByteReader in(*reply);
    const auto operating = in.i32();
    const auto running = in.i32();
    const auto value = in.i32();
    if (!in.ok()) return false;
    // Only the low byte of the operating mode is kept.
    r.status.operatingMode = static_cast<uint8_t>(*operating);
    r.runningDefinition = *running;
    r.model.modeValue = *value;
    return true;
}

} // namespace

std::optional<IdentificationResult> runIdentification(MessageChannel& channel, std::mutex& portLock,
                                                      const IdentificationSettings& settings,
                                                      const std::function<void(const std::string&)>& progress) {
    std::lock_guard lock(portLock);
    Exchange x(channel);
    IdentificationResult r;
    if (!identity(x, r) || !frequencies(x, r) || !name(x, r) || !gps(x, r, settings)) return std::nullopt;
    // Reported once the first four steps have passed, before the controller query.
    if (progress) progress(kSendUtcText);
    if (!controllers(x, r) || !receiverTemperatures(x, r) || !oneFloat(x, "MT1", r.status.environmentK) ||
        !oneFloat(x, "M1", r.status.pressureHpa) || !oneFloat(x, "V1", r.model.softwareVersion) ||
        !configuration(x, r) || !disk(x, r) || !batchNames(x, channel, r) || !pointingModel(x, settings) ||
        !mode(x, r))
        return std::nullopt;
    return r;
}

} // namespace kalto
