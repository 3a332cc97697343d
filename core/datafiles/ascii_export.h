#pragma once
// Transform_to_ASCII: a data file of any of the five kinds as commented, comma-separated
// text. Streams block by block (ascii_blocks.h); memory stays at a few blocks.
#include <string>
#include "fileio/files.h"

namespace kalto {

enum class AsciiOutcome {
    Written,
    MissingInput,  // mode 1: the named file does not exist
    UnknownCode,   // not one of the five kinds (or a header that cannot be read): no output
    OutputFailed,  // the output could not be created or written
    ReadFailed,    // the records ended early; the lines already written stay
};

struct AsciiPaths {
    std::string input;
    std::string output;
};

// Mode 1: input = fileName, output = fileName + ".ASC".
// Mode 2: E = the text after the first "." of the name part (at most 100 characters);
// input = tempDirectory + "ASCII_" + E + ".TMP", output = tempDirectory + E + ".TMP.ASC".
AsciiPaths asciiPaths(int mode, const std::string& fileName, const std::string& tempDirectory);

// circular: the radiometer's receivers are circularly polarised (column header of BRT
// and TRK). In mode 2 the input is deleted afterwards.
AsciiOutcome Transform_to_ASCII(Files& files, int mode, const std::string& fileName,
                                const std::string& tempDirectory, bool circular);

} // namespace kalto
