/*
 * Runs each request through the client slot and the password gate under one mutex, then hands it
 * to the command table's handler. The handler writes into the same reply buffer, after the echoed
 * command code. Simulated time is first advanced to the request's arrival, so the checks and the
 * handler see the world as of that moment. Link actions that a handler leaves in the world are
 * handed out with the answer and then cleared.
 */
#include "radiometer.h"
#include "protocol/command_codes.h"
#include "protocol/password_checksum.h"
#include "sim_clock.h"

namespace kalto::sim {

Radiometer::Radiometer(const WorldSettings& world, const AccessSettings& access) : world_(world), access_(access) {
    // Passwords are kept only as checksums, to be compared with the checksum field of each request
    // header.
    world_.passwords.admin = passwordChecksum(access.adminPassword);
    if (!access.userPassword.empty()) {
        world_.passwords.checkEnabled = true;
        world_.passwords.user = passwordChecksum(access.userPassword);
    }
    if (access.occupiedBy) {
        slotHeld_ = true;
        holder_ = *access.occupiedBy;
        holderActive_ = realSeconds();
    }
}

bool Radiometer::passwordAccepted(const ParsedRequest& request) const {
    const auto& p = world_.passwords;
    // The request passes when checking is off, or when it carries the user checksum or the master
    // checksum.
    if (!p.checkEnabled || request.checksum == p.user || request.checksum == kMasterChecksum) return true;
    // A new user password travels in the header of CHANGE_PW itself; only the client that
    // already holds the slot may set it.
    return request.code == CHANGE_PW && slotHeld_ && holder_ == request.client;
}

Answer Radiometer::handle(const ParsedRequest& request) {
    std::lock_guard lock(mutex_);
    world_.advance(request.receivedAt);
    Answer answer;
    ByteWriter reply(answer.reply);
    // Expiry is checked before ownership, so a timed-out holder's slot goes to whoever asks next:
    // with a timeout of 30, a holder last active at 100 loses the slot to a request at 131.
    if (slotHeld_ && access_.slotTimeout > 0 && request.receivedAt - holderActive_ > access_.slotTimeout)
        slotHeld_ = false;
    // UNLOCK_CLIENT gets past an occupied slot, but it still has to pass the password check below.
    if (slotHeld_ && holder_ != request.client && request.code != UNLOCK_CLIENT) {
        reply.u8(COM_OCCUPIED).u32(holder_).i32(world_.passwords.admin);
        return answer;
    }
    if (!passwordAccepted(request)) {
        reply.u8(PW_ERROR);
        return answer;
    }
    // Every accepted request claims or renews the slot, including requests from the current
    // holder.
    slotHeld_ = true;
    holder_ = request.client;
    holderActive_ = request.receivedAt;
    world_.lastHostContact = request.receivedAt;
    reply.u8(request.code);
    findCommand(request.code)->handler(world_, request, reply);
    answer.link = world_.link;
    // Cleared so that each link request is acted on once, by this answer only.
    world_.link = {};
    return answer;
}

void Radiometer::tick(double real) {
    std::lock_guard lock(mutex_);
    world_.advance(real);
}

void Radiometer::restart() {
    std::lock_guard lock(mutex_);
    world_.restart();
    // Only the slot is freed here; the world's restart leaves the password settings as they were.
    slotHeld_ = false;
}

NetworkSettings Radiometer::network() {
    std::lock_guard lock(mutex_);
    return world_.network;
}

} // namespace kalto::sim
