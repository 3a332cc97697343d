/*
 * Builds the system commands and decodes their replies: configuration, recovery mode, passwords,
 * server addressing and home directory. The server settings travel as three IPv4 words followed by
 * a port in network byte order, written by writePortBE and read back by ReplyReader::portBE.
 */
#include "common/byte_writer.h"
#include "link/catalogue_payloads.h"

namespace kalto::payloads {

void writeText(ByteWriter& w, const std::string& text) {
    // The text stops at its first NUL, or runs whole when it has none, and gets exactly one
    // terminator: "abc" becomes 61 62 63 00.
    const size_t length = std::min(text.size(), text.find('\0'));
    w.raw(text.data(), length);
    w.u8(0);
}

void writePortBE(ByteWriter& w, uint16_t port) {
    // High byte first: port 8080 goes out as 1F 90.
    w.u8(static_cast<uint8_t>(port >> 8));
    w.u8(static_cast<uint8_t>(port & 0xFF));
}

void buildRadiometerConfiguration(ByteWriter& w, const CommandArguments& a) {
    for (int32_t position : a.radiometerConfiguration) w.i32(position);
}

void decodeRecoveryStatus(ReplyReader& r, const DecodeContext&, Reply& out) {
    RecoveryStatusReply reply;
    reply.recoveryMode = r.u8();
    out = reply;
}

// The flag goes out as a single byte, 1 or 0.
void buildChangePassword(ByteWriter& w, const CommandArguments& a) { w.u8(a.passwordCheckEnabled ? 1 : 0); }

void buildChangeAdminPassword(ByteWriter& w, const CommandArguments& a) { w.i32(a.newAdminChecksum); }

void decodePasswordStatus(ReplyReader& r, const DecodeContext&, Reply& out) {
    PasswordStatusReply reply;
    reply.checkEnabled = r.u8();
    reply.adminChecksum = r.i32();
    reply.radiometerUserChecksum = r.i32();
    out = reply;
}

void decodeServerIps(ReplyReader& r, const DecodeContext&, Reply& out) {
    ServerIpsReply reply;
    reply.address = r.ipv4();
    reply.mask = r.ipv4();
    reply.gateway = r.ipv4();
    reply.port = r.portBE();
    out = reply;
}

void buildSetServerIps(ByteWriter& w, const CommandArguments& a) {
    w.u32(a.newServer.address).u32(a.newServer.mask).u32(a.newServer.gateway);
    writePortBE(w, a.newServer.port);
}

void decodeServerIpsChange(ReplyReader& r, const DecodeContext&, Reply& out) {
    ServerIpsChangeReply reply;
    reply.status = r.i32();
    out = reply;
}

void decodeHomeDirectory(ReplyReader& r, const DecodeContext&, Reply& out) {
    HomeDirectoryReply reply;
    reply.path = r.text(kMaxTextLength);
    out = std::move(reply);
}

} // namespace kalto::payloads
