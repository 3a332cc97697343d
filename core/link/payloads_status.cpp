/*
 * Decodes the two replies that carry a status block: the periodic status reply and the IDENTITY
 * reply. They share the GPS and weather run and the receiver arrays, but place them among
 * different fields. The IDENTITY decoder reads its own bounded receiver count. The status decoder
 * sizes its receiver arrays from the count in DecodeContext instead, and requireReceivers refuses
 * any reply needing that count while it is outside 1..kMaxReceivers.
 */
#include "link/catalogue_payloads.h"

namespace kalto::payloads {

// GPS clock and fix (the position only with a fix), environment temperature, pressure and
// rain: the same run of fields in the status block, the identity and the measurement data.
void readGpsAndWeather(ReplyReader& r, StatusBlock& s) {
    s.lastGpsClockUpdate = r.i32();
    s.lastGpsFix = r.i32();
    // Longitude and latitude are in the bytes only with a nonzero fix. hasPosition records this,
    // and mergeStatus keeps the stored position when it is not set.
    if (s.lastGpsFix != 0) {
        s.hasPosition = true;
        s.longitude = r.f32();
        s.latitude = r.f32();
    }
    s.environmentK = r.f32();
    s.pressureHpa = r.f32();
    s.rain = r.u8();
}

bool requireReceivers(ReplyReader& r, const DecodeContext& c) {
    // The upper bound also keeps every receiver loop inside the fixed-size receiver arrays.
    if (c.receivers >= 1 && c.receivers <= kMaxReceivers) return true;
    r.refuse("Reply refused: receivers not known before IDENTITY!");
    return false;
}

namespace {
void readReceiverArrays(ReplyReader& r, int n, StatusBlock& s) {
    s.receivers = n;
    // These are three runs of n values each, not n interleaved triples.
    for (int i = 0; i < n; ++i) s.receiverK[i] = r.f32();
    for (int i = 0; i < n; ++i) s.stabilityK[i] = r.f32();
    for (int i = 0; i < n; ++i) s.stabilityState[i] = r.u8();
}
}

void decodeStatusBlock(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    StatusBlock s;
    s.radiometerTime = r.i32();
    s.gpsPresent = r.u8();
    readGpsAndWeather(r, s);
    s.positionerPresent = r.u8();
    if (s.positionerPresent != 0) {
        s.hasAngles = true;
        s.azimuth = r.f32();
        s.elevation = r.f32();
    }
    readReceiverArrays(r, c.receivers, s);
    s.diskMb = r.i32();
    s.operatingMode = r.u8();
    out = s;
}

void decodeIdentity(ReplyReader& r, const DecodeContext&, Reply& out) {
    IdentityRecord id;
    id.modelNumber = r.u8();
    // A short or refused reader yields 0 here, so the frequency loop and readReceiverArrays then
    // read nothing.
    id.receivers = r.count(kMaxReceivers, "receiver count");
    for (int i = 0; i < id.receivers; ++i) id.frequencies[i] = r.f32();
    id.calibrationMask = r.i32();
    id.reserved = r.i32();
    StatusBlock& s = id.status;
    s.radiometerTime = r.i32();
    id.polarisation = r.u8();
    id.name = r.text(kMaxTextLength);
    id.softwareVersion = r.f32();
    s.gpsPresent = r.u8();
    readGpsAndWeather(r, s);
    id.mainControllerResponding = r.u8();
    s.positionerPresent = r.u8();
    if (s.positionerPresent != 0) {
        s.hasAngles = true;
        s.azimuth = r.f32();
        s.elevation = r.f32();
        auto& p = id.positionerParameters;
        p.azSlow = r.i32();
        p.elSlowUp = r.i32();
        p.elSlowDown = r.i32();
        p.azFast = r.i32();
        p.elFastUp = r.i32();
        p.elFastDown = r.i32();
    }
    readReceiverArrays(r, id.receivers, s);
    s.diskMb = r.i32();
    for (auto& position : id.configListPositions) position = r.u8();
    s.operatingMode = r.u8();
    id.modeValue = r.i32();
    const int32_t drives = r.count(kMaxDriveNames, "drive name count");
    // The loop stops at the first short or refused read, so a bad length drives no further reads.
    // A name is kept only when all its bytes arrived, and it is cut at its first NUL; npos leaves
    // it whole.
    for (int i = 0; i < drives && r.ok(); ++i) {
        const int32_t length = r.count(static_cast<int32_t>(kMaxTextLength), "drive name length");
        const auto raw = r.bytes(static_cast<size_t>(length));
        std::string name(raw.begin(), raw.end());
        name.resize(std::min(name.size(), name.find('\0')));
        if (r.ok()) id.driveNames.push_back(std::move(name));
    }
    id.passwordCheckEnabled = r.u8();
    id.adminChecksum = r.i32();
    out = std::move(id);
}

} // namespace kalto::payloads
