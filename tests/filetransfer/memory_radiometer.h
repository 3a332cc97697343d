#pragma once
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "filetransfer/lan_file_link.h"
#include "link/command_codes.h"
#include "link/fake_radiometer.h"
#include "link/reply_fixtures.h"

namespace kalto::test {

// A radiometer PC whose files live in memory: enough of the file commands for the copy
// tests, with the chunk rule of the real one, a switch that drops the connection instead
// of answering chosen commands (a lost link), and listings taken as given (a hostile one).
class MemoryRadiometer {
public:
    std::map<std::string, Bytes> files;
    std::vector<std::string> listing;     // what GET_RAD_DIR and GET_RAD_TREE return
    std::set<uint8_t> dropReplies;        // answered by closing the connection

    std::vector<Bytes> respond(const Bytes& request) {
        std::lock_guard lock(mutex_);
        const uint8_t code = request[0];
        if (dropReplies.count(code)) return {};
        size_t at = 5;
        switch (code) {
        case IDENTITY: return {identityReply({})};
        case GET_PW_STATUS: return {passwordStatusReply()};
        case SEND_FILE:
        case APPEND_FILE: {
            const std::string name = text(request, at);
            int32_t n = 0;
            std::memcpy(&n, request.data() + at, 4);
            Bytes& file = files[name];
            if (code == SEND_FILE) file.clear();
            file.insert(file.end(), request.begin() + static_cast<long>(at) + 4, request.begin() + static_cast<long>(at) + 4 + n);
            chunkLengths.push_back(n);
            return {codeOnly(code)};
        }
        case RECEIVE_FILE:
        case RECEIVE_APPEND_FILE: {
            const std::string name = text(request, at);
            size_t& offset = readOffsets_[name];
            if (code == RECEIVE_FILE) offset = 0;
            const Bytes& file = files[name];
            const size_t n = std::min(filetransfer::kChunkSize, file.size() - std::min(offset, file.size()));
            ByteWriter w;
            w.u8(code).i32(static_cast<int32_t>(n));
            w.raw(file.data() + offset, n);
            offset += n;
            return {w.take()};
        }
        case GET_RAD_DIR:
        case GET_RAD_TREE: {
            ByteWriter body;
            body.i32(static_cast<int32_t>(listing.size()));
            for (const auto& p : listing) body.raw(reinterpret_cast<const uint8_t*>(p.c_str()), p.size() + 1);
            ByteWriter w;
            w.u8(code).i32(static_cast<int32_t>(body.size()));
            w.raw(body.bytes().data(), body.size());
            return {w.take()};
        }
        default: return {codeOnly(code)};
        }
    }

    std::vector<int32_t> chunkLengths; // of every SEND_FILE and APPEND_FILE, in order

private:
    static std::string text(const Bytes& request, size_t& at) {
        const auto* start = reinterpret_cast<const char*>(request.data() + at);
        const std::string s(start, strnlen(start, request.size() - at));
        at += s.size() + 1;
        return s;
    }
    std::mutex mutex_;
    std::map<std::string, size_t> readOffsets_;
};

} // namespace kalto::test
