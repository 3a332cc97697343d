/*
 * Builds request payloads and decodes replies for the remote file commands. Builders write through
 * ByteWriter: texts with writeText, file chunks as a name, a 32-bit length and the raw bytes, and
 * pairs as two texts. Decoders read through ReplyReader and bound every count before using it.
 * Their loops stop once the reader is no longer ok, and they assign what they read to out, except
 * when the listing's stated length is not available.
 */
#include "common/byte_writer.h"
#include "link/catalogue_payloads.h"
#include "link/lan_frame.h"

namespace kalto::payloads {

namespace {
void writeChunk(ByteWriter& w, const OutgoingFileChunk& chunk) {
    writeText(w, chunk.remoteName);
    // The 32-bit byte count goes ahead of the data so the receiver knows where the chunk ends.
    w.i32(static_cast<int32_t>(chunk.data.size()));
    w.raw(chunk.data.data(), chunk.data.size());
}

void writePair(ByteWriter& w, const TextPair& pair) {
    writeText(w, pair.first);
    writeText(w, pair.second);
}

// Nothing in a reply can be longer than the receive buffer, so counts of entries that
// take at least one byte each are bounded by it.
constexpr int32_t kMaxEntries = static_cast<int32_t>(kLanBufferSize);
}

void buildDriveIndex(ByteWriter& w, const CommandArguments& a) { w.u8(a.driveIndex); }
void buildChangeDirectory(ByteWriter& w, const CommandArguments& a) { writeText(w, a.changeDirectory); }
void buildTreeDirectory(ByteWriter& w, const CommandArguments& a) { writeText(w, a.treeDirectory); }
void buildListDirectory(ByteWriter& w, const CommandArguments& a) { writeText(w, a.listDirectory); }
void buildSendFile(ByteWriter& w, const CommandArguments& a) { writeChunk(w, a.sendChunk); }
void buildAppendFile(ByteWriter& w, const CommandArguments& a) { writeChunk(w, a.appendChunk); }
void buildReceiveFile(ByteWriter& w, const CommandArguments& a) { writeText(w, a.receiveFile); }
void buildDeleteFile(ByteWriter& w, const CommandArguments& a) { writeText(w, a.deleteFile); }
void buildRenameFile(ByteWriter& w, const CommandArguments& a) { writePair(w, a.renameFile); }
void buildRenameDirectory(ByteWriter& w, const CommandArguments& a) { writePair(w, a.renameDirectory); }
void buildAddSubDirectory(ByteWriter& w, const CommandArguments& a) { writePair(w, a.addSubDirectory); }
void buildDeleteDirectory(ByteWriter& w, const CommandArguments& a) { writeText(w, a.deleteDirectory); }

void decodeDirectoryView(ReplyReader& r, const DecodeContext&, Reply& out) {
    DirectoryViewReply view;
    view.currentPath = r.text(kMaxTextLength);
    const int32_t directories = r.count(kMaxEntries, "sub-directory count");
    // The loop checks r.ok() on each pass, so a truncated reply ends it before the stated count,
    // and a name read after a failure is not kept.
    for (int32_t i = 0; i < directories && r.ok(); ++i) {
        std::string name = r.text(kMaxTextLength);
        if (r.ok()) view.subDirectories.push_back(std::move(name));
    }
    const int32_t files = r.count(kMaxEntries, "file count");
    for (int32_t i = 0; i < files && r.ok(); ++i) {
        RemoteFileEntry entry;
        entry.name = r.text(kMaxTextLength);
        entry.size = r.i32();
        entry.modified = r.i32();
        if (r.ok()) view.files.push_back(std::move(entry));
    }
    out = std::move(view);
}

void decodeRemoteListing(ReplyReader& r, const DecodeContext&, Reply& out) {
    RemoteListingReply listing;
    const int32_t length = r.count(kMaxEntries, "listing length");
    // The listing states its length ahead: wait for all of it before reading entries.
    if (!r.require(static_cast<size_t>(length))) return;
    const size_t end = r.position() + static_cast<size_t>(length);
    // The entry count can be bounded by length because each path takes at least one byte; a length
    // of 40 allows at most 40 paths.
    const int32_t paths = r.count(length, "listing entry count");
    for (int32_t i = 0; i < paths && r.ok(); ++i) {
        std::string path = r.text(kMaxTextLength);
        if (r.ok()) listing.paths.push_back(std::move(path));
    }
    // Only reading past the end is refused, which means the entries overran the declared length. A
    // listing shorter than its length passes.
    if (r.ok() && r.position() > end) r.refuse("Reply refused: listing longer than its length!");
    out = std::move(listing);
}

void decodeFileChunk(ReplyReader& r, const DecodeContext&, Reply& out) {
    FileChunkReply chunk;
    // The length is bounded by kLanBufferSize - 5 before it sets the size of the byte read.
    const int32_t length = r.count(static_cast<int32_t>(kLanBufferSize - 5), "file block length");
    chunk.data = r.bytes(static_cast<size_t>(length));
    out = std::move(chunk);
}

} // namespace kalto::payloads
