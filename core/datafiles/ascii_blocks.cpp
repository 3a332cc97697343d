/*
 * Exports a run of fixed-length records as text through a small ring of block slots. The calling
 * thread alone reads blocks in file order and writes their text in that same order, while it and
 * up to three helper threads format whichever read block comes first. Each slot moves from Free to
 * Read, Formatting, Formatted and back to Free. One mutex guards every state change and the read
 * and written counters; a slot's buffers are touched without it only by the thread whose state
 * change claimed that slot. The input must already stand at the first record, since blocks are
 * read back to back.
 */
#include "datafiles/ascii_blocks.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kalto {

namespace {

// A block's text is at most this long by the formatter's bound (in practice a sixth of it).
constexpr size_t kBlockText = 1u << 20;
constexpr unsigned kMaxThreads = 4;
// Blocks per thread in flight: one being formatted, one formatted or being written.
constexpr unsigned kSlotsPerThread = 2;

struct Block {
    enum State { Free, Read, Formatting, Formatted };
    State state = Free;
    // The block's index in the file; its slot is number % slot count.
    uint64_t number = 0;
    // Whole records actually read, which for the last block or a short read is below the per-block
    // count.
    uint64_t records = 0;
    std::unique_ptr<uint8_t[]> bytes;
    std::unique_ptr<char[]> text;
    size_t textLength = 0;
};

class BlockExport {
public:
    BlockExport(Files& files, const std::string& routine, FileHandle input, FileHandle output, uint64_t recordLength,
                uint64_t count, const AsciiFormatter& formatter)
        : files_(files), routine_(routine), input_(input), output_(output), recordLength_(recordLength),
          count_(count), formatter_(formatter) {
        // Records per block so that a block's text fits kBlockText: with maxRecordText 10000,
        // 1048576 / 10000 gives 104. A record text longer than kBlockText still gives one record
        // per block.
        perBlock_ = std::max<uint64_t>(1, kBlockText / std::max<size_t>(1, formatter.maxRecordText()));
        // Rounded up: 250 records at 104 per block give 3 blocks, the last holding 42.
        blocks_ = (count + perBlock_ - 1) / perBlock_;
        // A file of a few blocks is done on this thread alone.
        const unsigned threads =
            blocks_ < 4 ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
        slots_.resize(threads * kSlotsPerThread);
        const size_t textBytes = size_t(perBlock_) * formatter.maxRecordText();
        for (Block& b : slots_) {
            b.bytes.reset(new uint8_t[size_t(perBlock_ * recordLength_)]);
            b.text.reset(new char[textBytes]);
        }
        // The constructing thread counts as the first, so only threads - 1 helpers are started;
        // they sleep until run() reads blocks.
        for (unsigned t = 1; t < threads; ++t) helpers_.emplace_back([this] { helperLoop(); });
    }

    ~BlockExport() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so that a helper between its predicate check and its wait cannot
            // miss it.
            stop_ = true;
        }
        changed_.notify_all();
        for (auto& h : helpers_) h.join();
    }

    AsciiBlocksResult run() {
        AsciiFormatter own = formatter_;
        std::unique_lock lock(mutex_);
        while (written_ < blocks_) {
            Block& next = slots_[written_ % slots_.size()];
            // Only block number written_ may be written, which keeps the output in file order even
            // when a later block finishes formatting first.
            if (next.state == Block::Formatted && next.number == written_) {
                lock.unlock();
                const bool ok = files_.Write_To_File(routine_, next.text.get(), 1, next.textLength, output_);
                lock.lock();
                next.state = Block::Free;
                ++written_;
                if (!ok) {
                    result_.writeFailed = true;
                    blocks_ = written_; // what follows is not written
                }
                continue;
            }
            // The window keeps read_ less than a slot count ahead of written_, so slot read_ %
            // size never still holds unwritten text.
            if (read_ < blocks_ && read_ < written_ + slots_.size()) {
                Block& b = slots_[read_ % slots_.size()];
                if (b.state == Block::Free) {
                    b.number = read_;
                    lock.unlock();
                    // Read without the lock: only this thread reads, so the file position advances
                    // block after block.
                    const bool whole = readBlock(b);
                    lock.lock();
                    b.state = Block::Read;
                    ++read_;
                    if (!whole) {
                        result_.readFailed = true;
                        blocks_ = read_; // this block holds the last whole records
                    }
                    // Helpers wait only for read blocks; writing or formatting on this thread
                    // needs no wake-up.
                    changed_.notify_all();
                    continue;
                }
            }
            // Meanwhile this thread formats as well.
            if (Block* b = takeReadBlock()) {
                lock.unlock();
                format(*b, own);
                lock.lock();
                b->state = Block::Formatted;
                continue;
            }
            // With nothing to write, read or format, this thread sleeps until a helper finishes a
            // block.
            changed_.wait(lock);
        }
        return result_;
    }

private:
    bool readBlock(Block& b) {
        const uint64_t first = b.number * perBlock_;
        // The last block asks only for what remains: with count 250, block 2 at 104 per block
        // wants 42.
        const uint64_t wanted = std::min(perBlock_, count_ - first);
        size_t got = 0;
        files_.Read_From_File(routine_, b.bytes.get(), 1, size_t(wanted * recordLength_), input_, &got);
        // A trailing partial record is dropped by the division.
        b.records = got / recordLength_;
        return b.records == wanted;
    }

    // Each thread passes its own formatter copy, since appendRecord changes the formatter's cached
    // minute text.
    void format(Block& b, AsciiFormatter& formatter) {
        char* p = b.text.get();
        for (uint64_t i = 0; i < b.records; ++i) p = formatter.appendRecord(p, b.bytes.get() + i * recordLength_);
        b.textLength = size_t(p - b.text.get());
    }

    // The read block that comes first in the file: the writer waits for that one.
    Block* takeReadBlock() {
        Block* found = nullptr;
        for (Block& b : slots_)
            if (b.state == Block::Read && (!found || b.number < found->number)) found = &b;
        // Claimed under the lock, so no second thread formats the same block.
        if (found) found->state = Block::Formatting;
        return found;
    }

    void helperLoop() {
        AsciiFormatter own = formatter_;
        std::unique_lock lock(mutex_);
        for (;;) {
            Block* b = nullptr;
            // stop_ is tested first, so once it is set no block is claimed and the helper returns.
            changed_.wait(lock, [&] { return stop_ || (b = takeReadBlock()) != nullptr; });
            if (!b) return;
            lock.unlock();
            format(*b, own);
            lock.lock();
            b->state = Block::Formatted;
            changed_.notify_all();
        }
    }

    Files& files_;
    const std::string& routine_;
    FileHandle input_;
    FileHandle output_;
    uint64_t recordLength_;
    uint64_t count_;
    const AsciiFormatter& formatter_;
    uint64_t perBlock_ = 1;
    uint64_t blocks_ = 0;
    uint64_t read_ = 0;
    uint64_t written_ = 0;
    std::vector<Block> slots_;
    AsciiBlocksResult result_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace

AsciiBlocksResult exportRecordBlocks(Files& files, const std::string& routine, FileHandle input, uint64_t offset,
                                     uint64_t recordLength, uint64_t count, const AsciiFormatter& formatter,
                                     FileHandle output) {
    // Nothing to export: both flags stay clear and no text is written.
    if (count == 0 || recordLength == 0) return {};
    // A seek that does not land on offset is reported as a read failure, with no record text.
    if (files.Seek_In_File(input, int64_t(offset), SeekOrigin::Begin) != int64_t(offset)) return {true, false};
    BlockExport blocks(files, routine, input, output, recordLength, count, formatter);
    return blocks.run();
}

} // namespace kalto
