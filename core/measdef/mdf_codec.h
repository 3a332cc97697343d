#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "measdef/measurement_definition.h"

namespace kalto {

// The bytes of an MDF: the version word, then fields 2 to 38 with their presence rules.
std::vector<uint8_t> encodeMdf(const MeasurementDefinition& definition);

struct MdfDecodeResult {
    enum class Status { Ok, OtherVersion, Refused };
    Status status = Status::Refused;
    int32_t version = 0;              // the first word, when there is one
    MeasurementDefinition definition; // complete only with Ok
    std::string reason;               // why the file was refused

    bool ok() const { return status == Status::Ok; }
};

// Reads an MDF as a whole or not at all: a version other than 800 stops after the first
// word; a count or length outside its bounds, a choice index outside its list, or bytes
// ending inside a field refuse the file with the reason. Bytes after field 38 are ignored.
MdfDecodeResult decodeMdf(std::span<const uint8_t> bytes);

// One line "<field>: <value>" per value in file order; array elements as
// "<field>.<k>: <value>" and the scan-type block as "15.<k>: <value>", k from 1.
std::vector<std::string> dumpMdf(const MeasurementDefinition& definition);

} // namespace kalto
