#pragma once
// The records of an ASCII export, block by block: blocks of records are read in order,
// formatted on every core (each thread with its own formatter), and their text written
// in order, so that the next blocks are formatted while one is written. Memory stays at
// a few blocks of records and their text.
#include <cstdint>
#include <string>
#include "datafiles/ascii_format.h"
#include "fileio/files.h"

namespace kalto {

struct AsciiBlocksResult {
    bool readFailed = false;  // the records ended early; the text of the whole ones is written
    bool writeFailed = false; // a write was refused (logged); nothing after it is written
};

// Exports `count` records of `recordLength` bytes starting at `offset` of `input`,
// appending their text to `output` at its current position.
AsciiBlocksResult exportRecordBlocks(Files& files, const std::string& routine, FileHandle input, uint64_t offset,
                                     uint64_t recordLength, uint64_t count, const AsciiFormatter& formatter,
                                     FileHandle output);

} // namespace kalto
