/*
 * Runs single LAN commands against the radiometer through EthernetCom and hands back their
 * outcome: the server settings read, an administrator check, or whether sending new settings ran.
 */
#include "netadmin/radiometer_network.h"
#include <memory>
#include <mutex>
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "netadmin/passwords/password_rules.h"

namespace kalto {

std::optional<ServerIpsReply> readRadiometerNetwork(EthernetCom& com) {
    struct Seen {
        std::mutex mutex;
        std::optional<ServerIpsReply> reply;
    };
    // The reply and the mutex live in shared storage that the observer co-owns, so a call into the
    // observer after this function has returned still writes to live memory.
    auto seen = std::make_shared<Seen>();
    com.addReplyObserver(GET_SERVER_IPS, [seen](uint8_t, const Reply& reply) {
        std::lock_guard lock(seen->mutex);
        seen->reply = std::get<ServerIpsReply>(reply);
    });
    if (!com.Run_Command_When_Idle(GET_SERVER_IPS)) return std::nullopt;
    std::lock_guard lock(seen->mutex);
    return seen->reply;
}

bool administratorPasswordAccepted(EthernetCom& com, std::string_view cp1252Entry) {
    // Its result is not checked; the comparison uses whatever administrator checksum the link
    // holds afterwards.
    com.Run_Command_When_Idle(GET_PW_STATUS);
    const StoredChecksums stored{com.userPasswordChecksum(), com.snapshot().adminChecksum};
    return passwordAccepted(PasswordLevel::Administrator, cp1252Entry, stored);
}

bool sendRadiometerNetwork(EthernetCom& com, const ServerSettings& settings) {
    // The settings must be in the command arguments before SET_SERVER_IPS runs.
    com.editArguments([&](CommandArguments& a) { a.newServer = settings; });
    return com.Run_Command_When_Idle(SET_SERVER_IPS);
}

} // namespace kalto
