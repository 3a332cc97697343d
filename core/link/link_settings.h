#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalto {

using Destination = std::pair<uint32_t, uint16_t>; // IPv4 word, port

// Where the LAN link sends to and from: the radiometer's address and port or its DNS
// name with the resolved addresses taken in turn, the host address to bind to, the user
// password checksum and the clock synchronisation choice. Any thread; one lock.
class LinkSettings {
public:
    static constexpr size_t kMaxResolvedAddresses = 10;

    void setRadiometerAddress(uint32_t address, uint16_t port);
    uint32_t radiometerAddress() const;
    uint16_t radiometerPort() const;
    // A fixed host address to bind to; nothing: the address that routes to the radiometer.
    void setHostAddress(std::optional<uint32_t> address);
    bool automaticHostAddress() const;
    void setUserPasswordChecksum(int32_t checksum);
    int32_t userPasswordChecksum() const;
    void setSyncToGpsClock(bool on);
    bool syncToGpsClock() const;
    void setUseDns(bool on);
    bool useDns() const;
    void setDnsName(const std::string& name);
    std::string dnsName() const;
    // Resolves the DNS name (at most 10 addresses, all on the radiometer port); returns
    // the count. It may take seconds: never on the user-interface thread.
    size_t resolveDnsName();
    void setResolvedAddresses(const std::vector<Destination>& list);
    std::vector<Destination> resolvedAddresses() const;
    void setHostIpRefresher(std::function<void()> refresher);
    // Picks the host address for a destination from the host's adapters; when it has
    // none (or none is set) the address that routes to the destination is taken.
    void setHostAddressChooser(std::function<std::optional<uint32_t>(uint32_t destination)> chooser);
    // Forgets the chosen host addresses; returns the refresher to run.
    std::function<void()> forgetHostAddresses();

    // The destination of the next exchange; with DNS the next resolved address, which
    // also becomes the radiometer address (`fromDns` tells).
    Destination nextDestination(bool& fromDns);
    uint32_t hostAddressFor(uint32_t destination);

private:
    mutable std::mutex mutex_;
    uint32_t radiometerAddress_ = 0x0100A8C0;
    uint16_t radiometerPort_ = 7777;
    std::optional<uint32_t> fixedHostAddress_;
    std::map<uint32_t, uint32_t> chosenHostAddress_; // destination -> local address
    int32_t userChecksum_ = 0;
    bool syncToGps_ = false;
    bool useDns_ = false;
    std::string dnsName_;
    std::vector<Destination> resolved_;
    size_t resolvedIndex_ = 0;
    std::function<void()> hostIpRefresher_;
    std::function<std::optional<uint32_t>(uint32_t)> hostAddressChooser_;
};

} // namespace kalto
