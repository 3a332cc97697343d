#pragma once
#include <cstdint>
#include <string>

#include "measdef/mdf_codec.h"

namespace kalto {

class Files;

// Routine names under which the file access layer logs MDF failures.
inline constexpr const char* kStoreMdfRoutine = "DefMeas.cpp --> TMeasDef::store_MDF";
inline constexpr const char* kLoadMdfRoutine = "DefMeas.cpp --> TMeasDef::load_MDF";
inline constexpr const char* kCheckMdfVersionRoutine = "DefMeas.cpp --> TMeasDef::check_MDF_Version";
inline constexpr const char* kGetMdfVersionRoutine = "SendConfiguration.cpp --> TSendMDB::get_MDF_Version";

// No MDF the host writes comes near this; longer files are read up to it (the rest would
// lie after field 38 and is ignored).
constexpr size_t kMaxMdfFileBytes = 64 * 1024;

struct MdfFileRead {
    enum class Status { Loaded, Missing, OtherVersion, Refused };
    Status status = Status::Missing;
    int32_t version = 0;
    MeasurementDefinition definition; // with Loaded
    std::string reason;               // with Refused
};

MdfFileRead readMdfFile(Files& files, const std::string& path, const std::string& routine = kLoadMdfRoutine);
bool writeMdfFile(Files& files, const std::string& path, const MeasurementDefinition& definition,
                  const std::string& routine = kStoreMdfRoutine);

// check_MDF_Version: -1 when there is no file (or not even a version word), 0 for
// version 800, otherwise the word found.
int32_t checkMdfVersion(Files& files, const std::string& path);
// get_MDF_Version: the first word, or 0 when there is none.
int32_t getMdfVersion(Files& files, const std::string& path);

} // namespace kalto
