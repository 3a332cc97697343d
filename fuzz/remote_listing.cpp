// The file listing of a radiometer directory (GET_RAD_DIR, GET_RAD_TREE) as a directory copy
// takes it: decoded and planned for a fetch below the host directory. Input: the first
// byte picks the selected directory, the rest is the reply after its code byte. Every
// planned host file must lie below the host directory, whatever paths the radiometer sends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "filetransfer/copy_plan.h"
#include "link/command_codes.h"
#include "link/lan_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kSelected[] = {"C:\\", "C:\\KALTO_R", "C:\\KALTO_R\\DATA\\", "D:\\BACKUP"};
    if (size < 1) return 0;
    std::vector<uint8_t> reply{kalto::GET_RAD_TREE};
    reply.insert(reply.end(), data + 1, data + size);
    const auto decoded = kalto::decodeReply(kalto::GET_RAD_TREE, reply, kalto::DecodeContext{6});
    if (decoded.kind != kalto::ReplyKind::Normal || decoded.fit != kalto::ReplyFit::Complete) return 0;
    const auto* listing = std::get_if<kalto::RemoteListingReply>(&decoded.reply);
    if (!listing) return 0;
    const std::filesystem::path host = "/host/dir";
    const auto plan = kalto::filetransfer::planFetchListing(listing->paths, kSelected[data[0] % 4], host);
    if (plan.items.size() + plan.refused.size() != listing->paths.size()) std::abort();
    for (const auto& item : plan.items) {
        const auto relative = item.hostPath.lexically_normal().lexically_relative(host);
        if (relative.empty() || *relative.begin() == ".." || relative.is_absolute()) std::abort();
        for (const auto& part : item.hostPath.lexically_relative(host))
            if (part == ".." || part == "." || part.empty()) std::abort();
    }
    return 0;
}
