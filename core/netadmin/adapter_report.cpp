/*
 * Lays out one adapter as labelled texts in a fixed order. The hardware address is formatted with
 * hardwareAddressText, the DHCP state with adapterTypeText and each IPv4 value with ipv4ToText.
 */
#include "netadmin/adapter_report.h"
#include "common/ipv4.h"

namespace kalto {

std::vector<std::pair<std::string, std::string>> adapterReport(const HostAdapter& adapter) {
    return {
        {"Name", adapter.name},
        {"Description", adapter.description},
        {"Signature", adapter.signature},
        {"Hardware address", hardwareAddressText(adapter.hardwareAddress)},
        {"Type", adapterTypeText(adapter)},
        {"IP address", ipv4ToText(adapter.address)},
        {"Subnet mask", ipv4ToText(adapter.mask)},
        {"Gateway", ipv4ToText(adapter.gateway)},
        {"DNS", ipv4ToText(adapter.dns)},
    };
}

} // namespace kalto
