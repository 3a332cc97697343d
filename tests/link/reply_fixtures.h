/*
 * Builds replies byte by byte with ByteWriter in the radiometer PC's layout for password status,
 * identity, status and measurement data. Each fixture struct holds defaults that a test may change
 * before a builder turns it into bytes. Optional parts appear only when a field calls for them:
 * coordinates with a nonzero fix, positioner angles with a nonzero positioner, measurement blocks
 * when their vectors are not empty. identityReply takes the fields it shares with the status reply
 * from a nested StatusFixture, and the per-receiver vectors set how long both replies get.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "link/command_codes.h"

namespace kalto::test {

using Bytes = std::vector<uint8_t>;

// Replies laid out byte by byte as the radiometer PC sends them, written here without
// the link's decoders so that a decoder fault cannot hide in its own fixture.

struct StatusFixture {
    int32_t time = 757382400; // 2025-01-01 00:00:00
    uint8_t gps = 1;
    int32_t clockUpdate = 0;
    int32_t fix = 0;
    float longitude = 0.0f, latitude = 0.0f;
    float environment = 290.0f;
    float pressure = 1013.2f;
    uint8_t rain = 0;
    uint8_t positioner = 0;
    float azimuth = 0.0f, elevation = 0.0f;
    // One entry per receiver; these sizes set how long status and identity replies are.
    std::vector<float> temperatures{303.1f, 303.2f};
    std::vector<float> stabilities{0.012f, 0.034f};
    std::vector<uint8_t> states{2, 0};
    int32_t disk = 1000;
    uint8_t mode = 0;
};

inline Bytes statusReply(const StatusFixture& f) {
    ByteWriter w;
    w.u8(GET_GROUP_INFO).i32(f.time).u8(f.gps).i32(f.clockUpdate).i32(f.fix);
    // Longitude and latitude are written only with a nonzero fix.
    if (f.fix != 0) w.f32(f.longitude).f32(f.latitude);
    w.f32(f.environment).f32(f.pressure).u8(f.rain).u8(f.positioner);
    // Azimuth and elevation are written only with a nonzero positioner.
    if (f.positioner != 0) w.f32(f.azimuth).f32(f.elevation);
    for (float t : f.temperatures) w.f32(t);
    for (float s : f.stabilities) w.f32(s);
    for (uint8_t s : f.states) w.u8(s);
    w.i32(f.disk).u8(f.mode);
    return w.take();
}

struct IdentityFixture {
    uint8_t model = 4;
    // A non-negative value is written as given even when it disagrees with the frequency count.
    int32_t declaredReceivers = -1; // -1: the number of frequencies
    std::vector<float> frequencies{23.84f, 31.4f};
    int32_t calibrationMask = 3;
    uint8_t polarisation = 0;
    std::string name = "R1";
    float version = 8.02f;
    uint8_t mainController = 1;
    std::array<int32_t, 6> positionerParameters{1, 2, 3, 4, 5, 6};
    std::array<uint8_t, 5> configList{1, 2, 3, 4, 5};
    int32_t modeValue = 0;
    int32_t declaredDrives = -1; // -1: the number of drive names
    std::vector<std::string> drives{"C:", "D:"};
    uint8_t passwordCheck = 0;
    int32_t adminChecksum = 4242;
    StatusFixture status;
};

inline Bytes identityReply(const IdentityFixture& f) {
    const auto& s = f.status;
    ByteWriter w;
    w.u8(IDENTITY).u8(f.model);
    w.i32(f.declaredReceivers >= 0 ? f.declaredReceivers : static_cast<int32_t>(f.frequencies.size()));
    for (float g : f.frequencies) w.f32(g);
    w.i32(f.calibrationMask).i32(0).i32(s.time).u8(f.polarisation);
    // The name is terminated by a zero byte and has no length prefix.
    w.raw(f.name.data(), f.name.size()).u8(0);
    w.f32(f.version).u8(s.gps).i32(s.clockUpdate).i32(s.fix);
    if (s.fix != 0) w.f32(s.longitude).f32(s.latitude);
    w.f32(s.environment).f32(s.pressure).u8(s.rain).u8(f.mainController).u8(s.positioner);
    if (s.positioner != 0) {
        w.f32(s.azimuth).f32(s.elevation);
        // The six positioner parameters follow the angles only when a positioner is present.
        for (int32_t p : f.positionerParameters) w.i32(p);
    }
    for (float t : s.temperatures) w.f32(t);
    for (float t : s.stabilities) w.f32(t);
    for (uint8_t t : s.states) w.u8(t);
    w.i32(s.disk);
    for (uint8_t c : f.configList) w.u8(c);
    w.u8(s.mode).i32(f.modeValue);
    w.i32(f.declaredDrives >= 0 ? f.declaredDrives : static_cast<int32_t>(f.drives.size()));
    for (const auto& d : f.drives) {
        // Each drive name is prefixed by its length including the terminator: "C:" becomes 3, 'C',
        // ':', 0.
        w.i32(static_cast<int32_t>(d.size() + 1));
        w.raw(d.data(), d.size()).u8(0);
    }
    w.u8(f.passwordCheck).i32(f.adminChecksum);
    return w.take();
}

// Ten bytes: code, enabled flag and two four-byte checksums, all zero by default.
inline Bytes passwordStatusReply(uint8_t enabled = 0, int32_t admin = 0, int32_t user = 0) {
    ByteWriter w;
    w.u8(GET_PW_STATUS).u8(enabled).i32(admin).i32(user);
    return w.take();
}

// A one-byte reply for codes that carry nothing else.
inline Bytes codeOnly(uint8_t code) { return Bytes{code}; }

// SEND_MEAS_DATA with n = 2 (four channels); blocks are present when their vectors are
// not empty.
struct MeasurementFixture {
    int32_t time = 757382400;
    uint8_t mode = 1;
    int32_t fix = 0;
    uint8_t positioner = 0;
    int32_t triggerWait = 0;
    int32_t triggerTime = 0;
    std::vector<std::string> mdfNames;     // a new-file notice when not empty
    std::string baseName = "26030405";
    std::vector<float> brt;                // 2n + 2 values
    std::vector<uint16_t> trk;             // 100 x 2n counts
    std::vector<float> hkd;                // 2n + 4 values
    uint8_t skyTipRunning = 0;
    std::vector<int32_t> skyTipStatus;     // a sky-tip result when not empty (2n entries)
    int32_t airmassPoints = 3;
};

inline Bytes measurementReply(const MeasurementFixture& f) {
    // Fixed at two receivers, so tests decode these bytes with DecodeContext{2}.
    constexpr int n = 2, channels = 4;
    ByteWriter w;
    w.u8(SEND_MEAS_DATA).i32(f.time).u8(f.mode).i32(0).i32(f.fix);
    if (f.fix != 0) w.f32(7.0f).f32(50.0f);
    w.f32(290.0f).f32(1000.0f).u8(0).u8(f.positioner);
    if (f.positioner != 0) w.f32(180.0f).f32(30.0f);
    for (int i = 0; i < n; ++i) w.f32(300.0f + static_cast<float>(i));
    for (int i = 0; i < n; ++i) w.f32(0.01f);
    for (int i = 0; i < n; ++i) w.u8(2);
    w.i32(1234).i32(f.triggerWait).i32(f.triggerTime);
    // Each optional block is preceded by a one-byte presence flag.
    w.u8(f.mdfNames.empty() ? 0 : 1);
    if (!f.mdfNames.empty()) {
        // Seven integers come before the names; the last is the name count the decoder checks
        // against its limit.
        w.i32(100).i32(-1).i32(-1).i32(1).i32(0).i32(2).i32(static_cast<int32_t>(f.mdfNames.size()));
        for (const auto& name : f.mdfNames) w.raw(name.data(), name.size()).u8(0);
        w.i32(0).raw(f.baseName.data(), f.baseName.size()).u8(0);
    }
    w.u8(f.brt.empty() ? 0 : 1);
    if (!f.brt.empty()) {
        w.i32(f.time);
        for (float v : f.brt) w.f32(v);
    }
    w.u8(f.trk.empty() ? 0 : 1);
    if (!f.trk.empty()) {
        w.i32(f.time);
        // Counts are written as 16-bit values, followed by two angles.
        for (uint16_t v : f.trk) w.u16(v);
        w.f32(45.0f).f32(90.0f);
    }
    w.u8(f.hkd.empty() ? 0 : 1);
    if (!f.hkd.empty()) {
        w.i32(f.time);
        for (float v : f.hkd) w.f32(v);
    }
    w.u8(f.skyTipRunning);
    w.u8(f.skyTipStatus.empty() ? 0 : 1);
    if (!f.skyTipStatus.empty()) {
        const int k = f.airmassPoints;
        w.i32(f.time);
        // Five blocks of four channel values, each value being block * 10 + channel.
        for (int block = 0; block < 5; ++block)
            for (int c = 0; c < channels; ++c) w.f32(static_cast<float>(block * 10 + c));
        for (int32_t st : f.skyTipStatus) w.i32(st);
        // k airmass values follow, then k + 1 values for each channel.
        w.i32(k);
        for (int i = 0; i < k; ++i) w.f32(1.0f + static_cast<float>(i));
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i <= k; ++i) w.f32(static_cast<float>(c) + 0.1f * static_cast<float>(i));
        for (int c = 0; c < channels; ++c) {
            // A channel whose status is 0 gets no fit: neither its k values nor the trailing pair.
            if (f.skyTipStatus[static_cast<size_t>(c)] == 0) continue;
            for (int i = 0; i < k; ++i) w.f32(0.01f * static_cast<float>(c + 1));
            w.f32(static_cast<float>(c)).f32(-static_cast<float>(c));
        }
    }
    return w.take();
}

} // namespace kalto::test
