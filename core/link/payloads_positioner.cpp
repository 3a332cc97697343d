/*
 * Decodes the positioner replies from a ReplyReader into Reply values and appends the positioner
 * command arguments to a ByteWriter. Each function reads or writes its fields in one fixed order,
 * and the store builder writes the six speeds in the same order that the parameters decoder reads
 * them.
 */
#include "common/byte_writer.h"
#include "link/catalogue_payloads.h"

namespace kalto::payloads {

void decodeElevationAzimuth(ReplyReader& r, const DecodeContext&, Reply& out) {
    ElevationAzimuthReply reply;
    reply.elevation = r.f32();
    reply.azimuth = r.f32();
    out = reply;
}

void decodePositionerParameters(ReplyReader& r, const DecodeContext&, Reply& out) {
    PositionerParametersReply reply;
    reply.present = r.u8();
    // Without a positioner the radiometer sends the flag alone.
    if (!reply.present) {
        // The parameters stay default-constructed when the flag is zero.
        out = reply;
        return;
    }
    auto& p = reply.parameters;
    p.azSlow = r.i32();
    p.elSlowUp = r.i32();
    p.elSlowDown = r.i32();
    p.azFast = r.i32();
    p.elFastUp = r.i32();
    p.elFastDown = r.i32();
    out = reply;
}

void buildStorePositionerParameters(ByteWriter& w, const CommandArguments& a) {
    const auto& p = a.positionerParameters;
    w.i32(p.azSlow).i32(p.elSlowUp).i32(p.elSlowDown).i32(p.azFast).i32(p.elFastUp).i32(p.elFastDown);
}

// Elevation goes before azimuth, the same order that decodeElevationAzimuth reads them in.
void buildGotoElevationAzimuth(ByteWriter& w, const CommandArguments& a) { w.f32(a.gotoElevation).f32(a.gotoAzimuth); }
void buildGotoElevation(ByteWriter& w, const CommandArguments& a) { w.f32(a.gotoElevation); }
void buildGotoAzimuth(ByteWriter& w, const CommandArguments& a) { w.f32(a.gotoAzimuth); }
void buildAzimuthOffset(ByteWriter& w, const CommandArguments& a) { w.f32(a.azimuthOffset); }

void decodeAzimuthOffset(ReplyReader& r, const DecodeContext&, Reply& out) {
    AzimuthOffsetReply reply;
    reply.offset = r.f32();
    out = reply;
}

} // namespace kalto::payloads
