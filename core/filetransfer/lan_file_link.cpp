/*
 * Drives the file commands through EthernetCom. The constructor installs request preparers and
 * reply observers that run on the LAN thread, while the public calls run on the calling thread;
 * the two sides meet through transfer_ and the reply slots under mutex_. A send or fetch resets
 * transfer_, queues the first command and waits; each reply advances transfer_ and queues the next
 * chunk, and exchangeFile queues any continuation the LAN thread could not. exchange compares
 * failures_ before and after each wait to decide success, and bytes_ grows with every confirmed
 * chunk.
 */
#include "filetransfer/lan_file_link.h"
#include <algorithm>
#include "link/command_codes.h"

namespace kalto::filetransfer {

namespace {
constexpr const char* kReadRoutine = "FileCopy --> TFileCopy::Send_File";
// Sixty seconds for listings, views and single commands; copies use copyTimeout_, which is one
// hour unless set.
constexpr std::chrono::milliseconds kCommandTimeout{60000};

// Only failures of these codes count toward failures_, so an unrelated command failing during a
// copy does not fail it.
bool isFileCommand(uint8_t code) {
    switch (code) {
    case SEND_CURR_DIR_TREE: case CHANGE_CURR_DIR_TREE: case GET_RAD_TREE: case GET_RAD_DIR: case SEND_FILE:
    case APPEND_FILE: case RECEIVE_FILE: case RECEIVE_APPEND_FILE: case DEL_RAD_FILE: case REN_RAD_FILE:
    case REN_RAD_DIR: case ADD_SUB_DIR: case DEL_RADAR_DIR: case GET_RAD_HOMEDIR: return true;
    default: return false;
    }
}
}

LanFileLink::LanFileLink(EthernetCom& com, Files& files) : com_(com), files_(files) {
    // Chunk data is read only when the LAN thread builds the request, so reading the file keeps
    // step with the exchanges.
    com_.setRequestPreparer(SEND_FILE, [this](CommandArguments& a) { prepareChunk(a.sendChunk); });
    com_.setRequestPreparer(APPEND_FILE, [this](CommandArguments& a) { prepareChunk(a.appendChunk); });
    com_.addReplyObserver(SEND_FILE, [this](uint8_t, const Reply&) { chunkSent(); });
    com_.addReplyObserver(APPEND_FILE, [this](uint8_t, const Reply&) { chunkSent(); });
    for (uint8_t code : {RECEIVE_FILE, RECEIVE_APPEND_FILE})
        com_.addReplyObserver(code, [this](uint8_t c, const Reply& r) {
            // Replies that are not a FileChunkReply are ignored.
            if (const auto* chunk = std::get_if<FileChunkReply>(&r)) chunkReceived(c, *chunk);
        });
    for (uint8_t code : {GET_RAD_DIR, GET_RAD_TREE})
        com_.addReplyObserver(code, [this](uint8_t, const Reply& r) {
            // Listing, view and home replies only fill their slot; the waiting call resets the
            // slot beforehand and takes its value afterwards.
            if (const auto* listing = std::get_if<RemoteListingReply>(&r)) {
                std::lock_guard lock(mutex_);
                listing_ = listing->paths;
            }
        });
    for (uint8_t code : {SEND_CURR_DIR_TREE, CHANGE_CURR_DIR_TREE})
        com_.addReplyObserver(code, [this](uint8_t, const Reply& r) {
            if (const auto* view = std::get_if<DirectoryViewReply>(&r)) {
                std::lock_guard lock(mutex_);
                view_ = *view;
            }
        });
    com_.addReplyObserver(GET_RAD_HOMEDIR, [this](uint8_t, const Reply& r) {
        if (const auto* home = std::get_if<HomeDirectoryReply>(&r)) {
            std::lock_guard lock(mutex_);
            home_ = home->path;
        }
    });
    com_.addFailureObserver([this](uint8_t code, ExchangeFailure) {
        if (isFileCommand(code)) ++failures_;
    });
}

void LanFileLink::setChunkObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    chunkObserver_ = std::move(observer);
}

void LanFileLink::chunkDone() {
    std::function<void()> observer;
    {
        std::lock_guard lock(mutex_);
        // The observer is copied under the lock and called without it, so it can call back into
        // the link without deadlocking on mutex_.
        observer = chunkObserver_;
    }
    if (observer) observer();
}

// On the LAN thread, right before SEND_FILE or APPEND_FILE is built.
void LanFileLink::prepareChunk(OutgoingFileChunk& chunk) {
    std::lock_guard lock(mutex_);
    Transfer& t = transfer_;
    chunk.remoteName = t.remoteName;
    // The chunk is the remainder capped at kChunkSize. A 20,000,000-byte file goes as 9,999,500,
    // 9,999,500 and 1,000 bytes, and an empty file sends one empty chunk.
    const auto length = static_cast<size_t>(std::clamp<int64_t>(t.size - t.offset, 0, kChunkSize));
    chunk.data.resize(length);
    size_t read = 0;
    // A missing handle or a short read marks the transfer unreadable and sends only what was read.
    // chunkLength then records the bytes actually in the chunk.
    if (length > 0 && (t.source == kInvalidHandle ||
                       !files_.Read_From_File(kReadRoutine, chunk.data.data(), 1, length, t.source, &read) ||
                       read != length)) {
        t.unreadable = true;
        chunk.data.resize(read);
    }
    t.chunkLength = chunk.data.size();
}

// A SEND_FILE or APPEND_FILE reply: the chunk arrived; the next one follows at once.
void LanFileLink::chunkSent() {
    {
        std::lock_guard lock(mutex_);
        Transfer& t = transfer_;
        // No open source means no send is in progress, so a late reply is ignored.
        if (t.source == kInvalidHandle) return;
        t.offset += static_cast<int64_t>(t.chunkLength);
        bytes_ += static_cast<int64_t>(t.chunkLength);
        t.chunkLength = 0;
        // Sending stops after the last chunk or after a read failure. When Queue_Command refuses
        // the code, continuationDue hands the queuing to the calling thread.
        if (t.offset < t.size && !t.unreadable) t.continuationDue = !com_.Queue_Command(APPEND_FILE);
    }
    chunkDone();
}

// A RECEIVE_FILE or RECEIVE_APPEND_FILE reply: a full chunk asks for the next one.
void LanFileLink::chunkReceived(uint8_t code, const FileChunkReply& reply) {
    {
        std::lock_guard lock(mutex_);
        Transfer& t = transfer_;
        // The first reply must be RECEIVE_FILE and every later one RECEIVE_APPEND_FILE. Replies
        // after completion, or with no fetch set, are dropped.
        const bool expected = t.fetch && !t.complete && (code == RECEIVE_FILE) != t.awaitingNext;
        if (!expected) return;
        // A write failure ends the fetch without completing it, so fetchFile reports the host file
        // as not writable.
        if (!t.fetch->append(reply.data)) {
            t.unwritable = true;
            t.awaitingNext = false;
            return;
        }
        bytes_ += static_cast<int64_t>(reply.data.size());
        // A full chunk means more may follow. 10,000,000 bytes arrive as 9,999,500 and then 500,
        // while a file of exactly 9,999,500 bytes completes only when a shorter, possibly empty,
        // chunk arrives.
        t.awaitingNext = reply.data.size() == kChunkSize;
        t.complete = !t.awaitingNext;
        if (t.awaitingNext) t.continuationDue = !com_.Queue_Command(RECEIVE_APPEND_FILE);
    }
    chunkDone();
}

bool LanFileLink::exchange(uint8_t code, std::chrono::milliseconds timeout) {
    // Any file-command failure reported while waiting, including failures on continuations the LAN
    // thread queued, makes the result false even if the run itself succeeded.
    const int failuresBefore = failures_;
    const bool ran = com_.Run_Command_When_Idle(code, timeout);
    return ran && failures_ == failuresBefore;
}

bool LanFileLink::exchangeFile(uint8_t first, uint8_t continuation) {
    bool ran = exchange(first, copyTimeout_);
    while (ran) {
        bool due = false;
        {
            std::lock_guard lock(mutex_);
            // Taking the flag also clears it, so each continuation the LAN thread could not queue
            // is queued here exactly once.
            due = std::exchange(transfer_.continuationDue, false);
        }
        if (!due) break;
        ran = exchange(continuation, copyTimeout_);
    }
    return ran;
}

std::string LanFileLink::sendFile(const std::string& hostPath, const std::string& remoteName) {
    const FileHandle source = files_.Open_File(kReadRoutine, hostPath, "rb");
    if (source == kInvalidHandle) return "Host file cannot be read: " + hostPath;
    {
        std::lock_guard lock(mutex_);
        transfer_ = Transfer{};
        transfer_.source = source;
        transfer_.size = files_.Get_File_Length(source);
        transfer_.remoteName = remoteName;
    }
    const bool ran = exchangeFile(SEND_FILE, APPEND_FILE);
    std::lock_guard lock(mutex_);
    // transfer_ is reset before the source is closed, so a late reply finds no open source.
    const Transfer t = std::exchange(transfer_, Transfer{});
    files_.Close_File(source);
    if (t.unreadable) return "Host file cannot be read: " + hostPath;
    // An offset short of the size means the exchanges ended before the whole file was confirmed.
    if (!ran || t.offset != t.size) return "Not sent (link lost): " + hostPath;
    return {};
}

std::string LanFileLink::fetchFile(const std::string& remoteName, const std::filesystem::path& target) {
    // On every early return the destructor deletes the temporary file, so no partial file remains.
    FetchedFile fetched(files_, target);
    if (!fetched.begin()) return "Host file cannot be written: " + target.string();
    {
        std::lock_guard lock(mutex_);
        transfer_ = Transfer{};
        transfer_.fetch = &fetched;
        transfer_.remoteName = remoteName;
    }
    com_.editArguments([&](CommandArguments& a) { a.receiveFile = remoteName; });
    const bool ran = exchangeFile(RECEIVE_FILE, RECEIVE_APPEND_FILE);
    Transfer t;
    {
        std::lock_guard lock(mutex_);
        // Clearing transfer_ drops the pointer to `fetched` before it goes out of scope, so a late
        // reply cannot reach it.
        t = std::exchange(transfer_, Transfer{});
    }
    if (t.unwritable) return "Host file cannot be written: " + target.string();
    if (!ran || !t.complete) return "Not fetched (link lost): " + remoteName;
    if (!fetched.finish()) return "Host file cannot be written: " + target.string();
    return {};
}

std::optional<std::vector<std::string>> LanFileLink::listFiles(const std::string& remoteDir, bool recursive) {
    {
        std::lock_guard lock(mutex_);
        // Resetting first means a listing from an earlier reply is never returned; a successful
        // exchange that brought no listing still gives nullopt.
        listing_.reset();
    }
    com_.editArguments([&](CommandArguments& a) { (recursive ? a.treeDirectory : a.listDirectory) = remoteDir; });
    if (!exchange(recursive ? GET_RAD_TREE : GET_RAD_DIR, kCommandTimeout)) return std::nullopt;
    std::lock_guard lock(mutex_);
    return std::exchange(listing_, std::nullopt);
}

std::optional<DirectoryViewReply> LanFileLink::driveView(uint8_t driveIndex) {
    {
        std::lock_guard lock(mutex_);
        // driveView and changeDirectory share view_ and clear it the same way before each
        // exchange.
        view_.reset();
    }
    com_.editArguments([&](CommandArguments& a) { a.driveIndex = driveIndex; });
    if (!exchange(SEND_CURR_DIR_TREE, kCommandTimeout)) return std::nullopt;
    std::lock_guard lock(mutex_);
    return std::exchange(view_, std::nullopt);
}

std::optional<DirectoryViewReply> LanFileLink::changeDirectory(const std::string& remoteDir) {
    {
        std::lock_guard lock(mutex_);
        view_.reset();
    }
    com_.editArguments([&](CommandArguments& a) { a.changeDirectory = remoteDir; });
    if (!exchange(CHANGE_CURR_DIR_TREE, kCommandTimeout)) return std::nullopt;
    std::lock_guard lock(mutex_);
    return std::exchange(view_, std::nullopt);
}

std::optional<std::string> LanFileLink::homeDirectory() {
    {
        std::lock_guard lock(mutex_);
        home_.reset();
    }
    if (!exchange(GET_RAD_HOMEDIR, kCommandTimeout)) return std::nullopt;
    std::lock_guard lock(mutex_);
    return std::exchange(home_, std::nullopt);
}

bool LanFileLink::run(uint8_t code, const std::function<void(CommandArguments&)>& arguments) {
    com_.editArguments(arguments);
    return exchange(code, kCommandTimeout);
}

} // namespace kalto::filetransfer
