/*
 * Keeps the program's one table of active host adapters behind a mutex. Get_Current_IP_Settings
 * copies the sources and the VPN flag under the lock. It reads the system and filters the adapters
 * without the lock, optionally resolves the radiometer's name and writes the log, then stores the
 * result under the lock again. adapterAddressTowards works on any adapter list, such as one
 * returned by adapters().
 */
#include "netadmin/host_adapters.h"
#include "fileio/files.h"
#include "link/host_address.h"
#include "netadmin/adapter_table.h"

namespace kalto {

namespace {

constexpr const char* kRoutine = "EthernetCom --> EthernetCom::Get_Current_IP_Settings";
// At most this many addresses of the radiometer's name are resolved and logged.
constexpr size_t kMaxResolved = 10;

// "w+b" creates or truncates the log, so each discovery leaves only its own; an open that fails
// skips the log without an error.
void writeLog(Files& files, const std::string& path, const std::string& text) {
    const FileHandle handle = files.Open_File(kRoutine, path, "w+b");
    if (handle == kInvalidHandle) return;
    files.Write_To_File(kRoutine, text.data(), 1, text.size(), handle);
    files.Close_File(handle);
}

} // namespace

std::vector<HostAdapter> HostAdapters::Get_Current_IP_Settings(const DiscoveryRequest& request, Files& files) {
    SystemSources sources;
    bool vpn = false;
    {
        std::lock_guard lock(mutex_);
        sources = sources_;
        vpn = vpnAllowed_;
    }
    // The system is read outside the lock so that other threads' adapters() and setters are not
    // held up; two discoveries at once each store their own result, and the last to finish stays.
    const NetworkSnapshot snapshot = readNetworkSnapshot(sources);
    std::vector<HostAdapter> found = activeAdapters(snapshot, vpn);
    std::optional<DnsLookup> lookup;
    if (request.dnsName) lookup = DnsLookup{*request.dnsName, resolveIpv4Addresses(*request.dnsName, kMaxResolved)};
    if (request.writeLog) writeLog(files, request.logDirectory + kIpLogName, ipLogText(snapshot, found, lookup));
    std::lock_guard lock(mutex_);
    adapters_ = found;
    return found;
}

std::vector<HostAdapter> HostAdapters::adapters() const {
    std::lock_guard lock(mutex_);
    return adapters_;
}

void HostAdapters::setVpnAllowed(bool on) {
    std::lock_guard lock(mutex_);
    vpnAllowed_ = on;
}

bool HostAdapters::vpnAllowed() const {
    std::lock_guard lock(mutex_);
    return vpnAllowed_;
}

void HostAdapters::setSources(SystemSources sources) {
    std::lock_guard lock(mutex_);
    sources_ = std::move(sources);
}

HostAdapters& hostAdapters() {
    static HostAdapters instance;
    return instance;
}

std::optional<uint32_t> adapterAddressTowards(const std::vector<HostAdapter>& adapters, uint32_t destination) {
    for (const HostAdapter& adapter : adapters)
        for (const AdapterAddress& address : adapter.addresses)
            if (address.address != 0 && address.mask != 0 && (address.address & address.mask) == (destination & address.mask))
                return address.address;
    return std::nullopt;
}

} // namespace kalto
