/*
 * Handles the file commands by passing requested paths to world.files and serialising what it
 * returns. Directory views go out as the path, the subdirectory names and the files with size and
 * time. Recursive or flat listings are wrapped in a length-prefixed block capped to the host's
 * buffer. File reads are served chunk by chunk and keyed by the requesting client.
 */
#include "protocol/command_codes.h"
#include "protocol/commands.h"
#include "radiometer_world.h"

namespace kalto::sim::commands {

namespace {
// The host's receive buffer; a reply must fit into it.
constexpr size_t kHostBuffer = 10000000;

// Layout: path text, directory count and names, then file count with name, size and modified time
// per file.
void writeView(ByteWriter& reply, const DirectoryView& view) {
    writeText(reply, view.path);
    reply.i32(static_cast<int32_t>(view.directories.size()));
    for (const auto& d : view.directories) writeText(reply, d);
    reply.i32(static_cast<int32_t>(view.files.size()));
    for (const auto& f : view.files) {
        writeText(reply, f.name);
        reply.i32(f.size).i32(f.modified);
    }
}

void writeListing(ByteWriter& reply, const std::vector<std::string>& paths) {
    ByteWriter listing;
    // Placeholder for the count, patched once the number of paths that fit is known.
    listing.i32(0);
    int32_t count = 0;
    for (const auto& p : paths) {
        // Each path costs its bytes plus NUL; the extra 64 bytes are kept as headroom, and the
        // remaining paths are dropped.
        if (listing.size() + p.size() + 1 + 64 > kHostBuffer) break; // what fits into the host's buffer
        writeText(listing, p);
        ++count;
    }
    listing.patchI32(0, count);
    // The byte length precedes the block so the host can read it in one piece.
    reply.i32(static_cast<int32_t>(listing.size()));
    reply.raw(listing.bytes().data(), listing.size());
}

void writeChunk(ByteWriter& reply, const std::vector<uint8_t>& chunk) {
    reply.i32(static_cast<int32_t>(chunk.size()));
    reply.raw(chunk.data(), chunk.size());
}
}

ParseStatus parseFileBlock(RequestReader& in, ParsedRequest& out) {
    std::string name;
    int32_t length = 0;
    // The block length must lie between 0 and the chunk size; the bytes are read only if the name
    // and the length were accepted.
    if (in.text(name, kMaxRequestText) && in.count(length, 0, static_cast<int32_t>(RemoteFiles::kChunkSize), "block length"))
        in.bytes(out.data, static_cast<size_t>(length));
    // The name is stored even when reading fails, so texts[0] exists for every outcome.
    out.texts.push_back(std::move(name));
    return in.status();
}

void driveView(World& world, const ParsedRequest& request, ByteWriter& reply) {
    writeView(reply, world.files.viewOfDrive(request.ints[0]));
}

void changeDirectory(World& world, const ParsedRequest& request, ByteWriter& reply) {
    writeView(reply, world.files.changeDirectory(request.texts[0]));
}

void directoryTree(World& world, const ParsedRequest& request, ByteWriter& reply) {
    writeListing(reply, world.files.listFiles(request.texts[0], true));
}

void directoryFiles(World& world, const ParsedRequest& request, ByteWriter& reply) {
    writeListing(reply, world.files.listFiles(request.texts[0], false));
}

void storeFile(World& world, const ParsedRequest& request, ByteWriter&) {
    world.files.writeFile(request.texts[0], request.data, false);
}

void appendFile(World& world, const ParsedRequest& request, ByteWriter&) {
    world.files.writeFile(request.texts[0], request.data, true);
}

void firstChunk(World& world, const ParsedRequest& request, ByteWriter& reply) {
    // The client word keys the read, so different hosts can each read their own file in turn; the
    // first chunk passes false and later chunks pass true.
    writeChunk(reply, world.files.readChunk(request.client, request.texts[0], false));
}

void nextChunk(World& world, const ParsedRequest& request, ByteWriter& reply) {
    writeChunk(reply, world.files.readChunk(request.client, request.texts[0], true));
}

void deleteFile(World& world, const ParsedRequest& request, ByteWriter&) { world.files.deleteFile(request.texts[0]); }

void renameEntry(World& world, const ParsedRequest& request, ByteWriter&) {
    world.files.rename(request.texts[0], request.texts[1]);
}

void addDirectory(World& world, const ParsedRequest& request, ByteWriter&) {
    world.files.addDirectory(request.texts[0], request.texts[1]);
}

void deleteDirectory(World& world, const ParsedRequest& request, ByteWriter&) {
    world.files.deleteDirectory(request.texts[0]);
}

} // namespace kalto::sim::commands
