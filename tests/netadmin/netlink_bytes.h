/*
 * Builds netlink dump answers in a byte vector for the parser tests. message() opens a message
 * with a zeroed nlmsghdr followed by the family header, and attribute() with its u32 and text
 * helpers appends rtattrs aligned to 4 bytes. The length of an open message is written in only
 * when the next message(), done() or bytes() closes it. Calls are meant to run in that order:
 * message, its attributes, then done, then bytes.
 */
#pragma once
// Netlink dump answers written byte by byte, as the kernel lays them out.
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kalto::testing {

class NetlinkBytes {
public:
    // Starts a message with its fixed header.
    template <typename Header> NetlinkBytes& message(uint16_t type, const Header& header) {
        // The previous message is closed first, so its length covers exactly its own bytes.
        finish();
        start_ = bytes_.size();
        nlmsghdr top{};
        top.nlmsg_type = type;
        append(&top, sizeof top);
        append(&header, sizeof header);
        return *this;
    }
    NetlinkBytes& attribute(uint16_t type, const void* data, size_t size) {
        rtattr a{};
        // rta_len counts the header and payload but not the padding. For text "lo" it is 4 + 3 =
        // 7, and pad() then rounds the attribute up to 8 bytes.
        a.rta_len = static_cast<uint16_t>(sizeof(rtattr) + size);
        a.rta_type = type;
        append(&a, sizeof a);
        append(data, size);
        pad();
        return *this;
    }
    NetlinkBytes& u32(uint16_t type, uint32_t value) { return attribute(type, &value, sizeof value); }
    // The size includes the terminating NUL, as kernel string attributes do.
    NetlinkBytes& text(uint16_t type, const std::string& value) { return attribute(type, value.c_str(), value.size() + 1); }
    NetlinkBytes& done() {
        finish();
        nlmsghdr top{};
        // The DONE header is complete as written, so no open start is recorded for it.
        top.nlmsg_len = sizeof top;
        top.nlmsg_type = NLMSG_DONE;
        append(&top, sizeof top);
        return *this;
    }
    const std::vector<uint8_t>& bytes() {
        finish();
        return bytes_;
    }

private:
    void append(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void pad() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    // Writes the byte count since start_ into the first four bytes of the message, where nlmsg_len
    // lies. It then marks no message as open, so a second call does nothing.
    void finish() {
        if (start_ == npos) return;
        const auto length = static_cast<uint32_t>(bytes_.size() - start_);
        std::memcpy(bytes_.data() + start_, &length, sizeof length);
        start_ = npos;
    }
    // Marks that no message is open.
    static constexpr size_t npos = static_cast<size_t>(-1);
    std::vector<uint8_t> bytes_;
    size_t start_ = npos;
};

} // namespace kalto::testing
