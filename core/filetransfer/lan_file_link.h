#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "fileio/files.h"
#include "filetransfer/fetched_file.h"
#include "link/ethernet_com.h"

namespace kalto::filetransfer {

// At most this much file data travels in one exchange: the LAN buffer less 500 bytes.
inline constexpr size_t kChunkSize = 9'999'500;

// The file commands over the LAN as the copy thread and kalto-tool use them: each call
// waits until the LAN worker is idle, queues its command and waits until the worker is
// idle again. Chunk continuations (APPEND_FILE, RECEIVE_APPEND_FILE) are queued by the
// LAN thread itself as each reply arrives, so a call returns when its whole file has
// travelled. Only one call runs at a time (one copy at a time); the hooks it installs on
// the link stay for the link's life, so one instance serves one link for good.
class LanFileLink {
public:
    LanFileLink(EthernetCom& com, Files& files);
    LanFileLink(const LanFileLink&) = delete;
    LanFileLink& operator=(const LanFileLink&) = delete;

    // Each returns an empty text when the file was copied, otherwise why it was not.
    std::string sendFile(const std::string& hostPath, const std::string& remoteName);
    std::string fetchFile(const std::string& remoteName, const std::filesystem::path& target);

    // GET_RAD_DIR or GET_RAD_TREE; nullopt when no listing arrived.
    std::optional<std::vector<std::string>> listFiles(const std::string& remoteDir, bool recursive);
    // SEND_CURR_DIR_TREE with a drive index, or CHANGE_CURR_DIR_TREE with a path.
    std::optional<DirectoryViewReply> driveView(uint8_t driveIndex);
    std::optional<DirectoryViewReply> changeDirectory(const std::string& remoteDir);
    std::optional<std::string> homeDirectory();
    // DEL_RAD_FILE, REN_RAD_FILE, REN_RAD_DIR, ADD_SUB_DIR, DEL_RADAR_DIR: true when the
    // radiometer took the command.
    bool run(uint8_t code, const std::function<void(CommandArguments&)>& arguments);

    // Bytes of file data confirmed so far (counts up over the link's life).
    int64_t bytes() const { return bytes_; }
    // Runs on the LAN thread after each chunk; it must return at once.
    void setChunkObserver(std::function<void()> observer);
    void setCommandTimeout(std::chrono::milliseconds copy) { copyTimeout_ = copy; }

private:
    struct Transfer {
        // sending
        FileHandle source = kInvalidHandle;
        int64_t size = 0;
        int64_t offset = 0;
        size_t chunkLength = 0;
        bool unreadable = false;
        // fetching
        FetchedFile* fetch = nullptr;
        bool awaitingNext = false;
        bool complete = false;
        bool unwritable = false;
        // The queue takes a code only once: a continuation of the same command as the
        // exchange in progress waits for the copy thread to queue it.
        bool continuationDue = false;
        std::string remoteName;
    };

    void prepareChunk(OutgoingFileChunk& chunk);
    void chunkSent();
    void chunkReceived(uint8_t code, const FileChunkReply& reply);
    void chunkDone();
    // Queues `code` when the worker is idle and waits for it and its continuations;
    // true when no exchange of a file command failed meanwhile.
    bool exchange(uint8_t code, std::chrono::milliseconds timeout);
    // The first exchange of a file, then the continuations the LAN thread could not queue.
    bool exchangeFile(uint8_t first, uint8_t continuation);

    EthernetCom& com_;
    Files& files_;
    std::mutex mutex_;
    Transfer transfer_;
    std::optional<std::vector<std::string>> listing_;
    std::optional<DirectoryViewReply> view_;
    std::optional<std::string> home_;
    std::function<void()> chunkObserver_;
    std::atomic<int64_t> bytes_{0};
    std::atomic<int> failures_{0};
    std::chrono::milliseconds copyTimeout_{std::chrono::hours(1)};
};

} // namespace kalto::filetransfer
