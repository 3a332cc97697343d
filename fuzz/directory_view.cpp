// The directory view of the radiometer PC (SEND_CURR_DIR_TREE, CHANGE_CURR_DIR_TREE) as the
// file transfer window takes it: decoded, drawn as tree and file lines, and its file names
// planned for a fetch. Input: the reply after its code byte. Every planned host file must
// lie below the host directory, whatever names the radiometer sends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "filetransfer/copy_plan.h"
#include "filetransfer/directory_lines.h"
#include "link/command_codes.h"
#include "link/lan_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> reply{kalto::CHANGE_CURR_DIR_TREE};
    reply.insert(reply.end(), data, data + size);
    const auto decoded = kalto::decodeReply(kalto::CHANGE_CURR_DIR_TREE, reply, kalto::DecodeContext{6});
    if (decoded.kind != kalto::ReplyKind::Normal || decoded.fit != kalto::ReplyFit::Complete) return 0;
    const auto* view = std::get_if<kalto::DirectoryViewReply>(&decoded.reply);
    if (!view) return 0;
    (void)kalto::filetransfer::treeNodes(*view);
    const auto lines = kalto::filetransfer::fileLines(*view, "*.*");
    if (lines.lines.size() != view->files.size()) std::abort();
    (void)kalto::filetransfer::fileLines(*view, "*.CPP");

    const std::filesystem::path host = "/host/dir";
    const auto plan = kalto::filetransfer::planFetchFiles(lines.names, view->currentPath, host);
    for (const auto& item : plan.items) {
        const auto relative = item.hostPath.lexically_normal().lexically_relative(host);
        if (relative.empty() || *relative.begin() == ".." || item.hostPath.parent_path() != host) std::abort();
    }
    return 0;
}
