/*
 * Holds the LAN link's settings behind one mutex, and each accessor takes the lock for a single
 * field. A destination comes from the stored radiometer address and port, or, with DNS on and
 * addresses resolved, from the resolved list taken in turn by nextDestination, which also
 * overwrites the stored address. Bind addresses are chosen per destination and cached until
 * forgetHostAddresses clears them. The chooser callback and the route lookup run with the lock
 * released.
 */
#include "link/link_settings.h"
#include <algorithm>
#include "link/host_address.h"

namespace kalto {

void LinkSettings::setRadiometerAddress(uint32_t address, uint16_t port) {
    std::lock_guard lock(mutex_);
    radiometerAddress_ = address;
    radiometerPort_ = port;
}

uint32_t LinkSettings::radiometerAddress() const {
    std::lock_guard lock(mutex_);
    return radiometerAddress_;
}

uint16_t LinkSettings::radiometerPort() const {
    std::lock_guard lock(mutex_);
    return radiometerPort_;
}

void LinkSettings::setHostAddress(std::optional<uint32_t> address) {
    std::lock_guard lock(mutex_);
    fixedHostAddress_ = address;
}

bool LinkSettings::automaticHostAddress() const {
    std::lock_guard lock(mutex_);
    // With no fixed address, hostAddressFor chooses the bind address separately for each
    // destination.
    return !fixedHostAddress_;
}

void LinkSettings::setUserPasswordChecksum(int32_t checksum) {
    std::lock_guard lock(mutex_);
    userChecksum_ = checksum;
}

int32_t LinkSettings::userPasswordChecksum() const {
    std::lock_guard lock(mutex_);
    return userChecksum_;
}

void LinkSettings::setSyncToGpsClock(bool on) {
    std::lock_guard lock(mutex_);
    syncToGps_ = on;
}

bool LinkSettings::syncToGpsClock() const {
    std::lock_guard lock(mutex_);
    return syncToGps_;
}

void LinkSettings::setUseDns(bool on) {
    std::lock_guard lock(mutex_);
    useDns_ = on;
}

bool LinkSettings::useDns() const {
    std::lock_guard lock(mutex_);
    return useDns_;
}

void LinkSettings::setDnsName(const std::string& name) {
    std::lock_guard lock(mutex_);
    dnsName_ = name;
}

std::string LinkSettings::dnsName() const {
    std::lock_guard lock(mutex_);
    return dnsName_;
}

// The name and port come through the locked getters, and resolution runs with no lock held because
// it can block. The new list replaces the old one even when it is empty, and an empty list sends
// nextDestination back to the stored radiometer address.
size_t LinkSettings::resolveDnsName() {
    const auto addresses = resolveIpv4Addresses(dnsName(), kMaxResolvedAddresses);
    const uint16_t port = radiometerPort();
    std::vector<Destination> list;
    for (uint32_t a : addresses) list.emplace_back(a, port);
    setResolvedAddresses(list);
    return list.size();
}

void LinkSettings::setResolvedAddresses(const std::vector<Destination>& list) {
    std::lock_guard lock(mutex_);
    // Keeps at most kMaxResolvedAddresses entries, so a list of 12 keeps its first 10. Resetting
    // the index makes the next destination the first new entry.
    resolved_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), kMaxResolvedAddresses)));
    resolvedIndex_ = 0;
}

std::vector<Destination> LinkSettings::resolvedAddresses() const {
    std::lock_guard lock(mutex_);
    return resolved_;
}

void LinkSettings::setHostIpRefresher(std::function<void()> refresher) {
    std::lock_guard lock(mutex_);
    hostIpRefresher_ = std::move(refresher);
}

void LinkSettings::setHostAddressChooser(std::function<std::optional<uint32_t>(uint32_t)> chooser) {
    std::lock_guard lock(mutex_);
    hostAddressChooser_ = std::move(chooser);
}

// The refresher is returned rather than run here, so the caller runs it outside this lock.
std::function<void()> LinkSettings::forgetHostAddresses() {
    std::lock_guard lock(mutex_);
    chosenHostAddress_.clear();
    return hostIpRefresher_;
}

Destination LinkSettings::nextDestination(bool& fromDns) {
    std::lock_guard lock(mutex_);
    fromDns = useDns_ && !resolved_.empty();
    if (!fromDns) return {radiometerAddress_, radiometerPort_};
    // With three resolved addresses, successive calls return entries 0, 1, 2, 0 and so on.
    if (resolvedIndex_ >= resolved_.size()) resolvedIndex_ = 0;
    const Destination destination = resolved_[resolvedIndex_];
    resolvedIndex_ = (resolvedIndex_ + 1) % resolved_.size();
    // The entry taken becomes the stored radiometer address, so radiometerAddress() reports the
    // one used last.
    radiometerAddress_ = destination.first;
    radiometerPort_ = destination.second;
    return destination;
}

uint32_t LinkSettings::hostAddressFor(uint32_t destination) {
    // The chooser is copied under the lock and called after the lock is released, so a chooser
    // that calls back into these settings cannot deadlock on the non-recursive mutex.
    std::function<std::optional<uint32_t>(uint32_t)> chooser;
    {
        std::lock_guard lock(mutex_);
        if (fixedHostAddress_) return *fixedHostAddress_;
        const auto it = chosenHostAddress_.find(destination);
        if (it != chosenHostAddress_.end()) return it->second;
        chooser = hostAddressChooser_;
    }
    // Without a route the bind takes any address and the connection attempt reports
    // the unreachable network.
    std::optional<uint32_t> chosen = chooser ? chooser(destination) : std::nullopt;
    // Falls back to the address that routes towards the destination when the chooser is unset or
    // returns nothing.
    if (!chosen) chosen = localAddressTowards(destination);
    std::lock_guard lock(mutex_);
    // A failed lookup caches 0, so later calls for that destination return 0 without trying again
    // until forgetHostAddresses clears the cache.
    chosenHostAddress_[destination] = chosen.value_or(0);
    return chosen.value_or(0);
}

} // namespace kalto
