/*
 * Connects the file access layer with the MDF codec. readMdfFile and writeMdfFile move whole files
 * through readFileBytes and writeFileBytes under a routine name used for logging. The two version
 * queries read only the first four bytes.
 */
#include "measdef/mdf_file.h"

#include <cstring>

#include "measdef/file_bytes.h"

namespace kalto {

namespace {
std::optional<int32_t> firstWord(Files& files, const std::string& routine, const std::string& path) {
    const auto bytes = readFileBytes(files, routine, path, 4);
    // A missing file and a file shorter than four bytes both give nullopt.
    if (!bytes || bytes->size() < 4) return std::nullopt;
    int32_t word;
    // The word is taken in host byte order.
    std::memcpy(&word, bytes->data(), 4);
    return word;
}
} // namespace

MdfFileRead readMdfFile(Files& files, const std::string& path, const std::string& routine) {
    MdfFileRead read;
    const auto bytes = readFileBytes(files, routine, path, kMaxMdfFileBytes);
    // Without bytes the status stays Missing, with version 0.
    if (!bytes) return read;
    MdfDecodeResult decoded = decodeMdf(*bytes);
    read.version = decoded.version;
    switch (decoded.status) {
    case MdfDecodeResult::Status::Ok:
        read.status = MdfFileRead::Status::Loaded;
        read.definition = std::move(decoded.definition);
        break;
    case MdfDecodeResult::Status::OtherVersion: read.status = MdfFileRead::Status::OtherVersion; break;
    case MdfDecodeResult::Status::Refused:
        read.status = MdfFileRead::Status::Refused;
        read.reason = std::move(decoded.reason);
        break;
    }
    return read;
}

bool writeMdfFile(Files& files, const std::string& path, const MeasurementDefinition& definition,
                  const std::string& routine) {
    return writeFileBytes(files, routine, path, encodeMdf(definition));
}

int32_t checkMdfVersion(Files& files, const std::string& path) {
    const auto word = firstWord(files, kCheckMdfVersionRoutine, path);
    if (!word) return -1;
    // The current version maps to 0; any other word, negative ones included, is returned
    // unchanged.
    return *word == kMdfVersion ? 0 : *word;
}

int32_t getMdfVersion(Files& files, const std::string& path) {
    return firstWord(files, kGetMdfVersionRoutine, path).value_or(0);
}

} // namespace kalto
