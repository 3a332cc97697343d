#pragma once
// The TRANSFER_MBF request payload: the batch repetition factor, the valid entries'
// names and, for each of them, its MDF re-read from file and transcribed as the
// radiometer reads it, followed by the positioner pointing model.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "measdef/control/send_window.h"
#include "measdef/measurement_definition.h"

namespace kalto {

class ByteWriter;
class Files;
struct HostConfig;

constexpr const char* kTransferMbfRoutine = "Ethernet.cpp --> TEthernetClient::Transfer_MBF";
// The request must stay below this many bytes.
constexpr size_t kMaxTransferMbfBytes = 10'000'000;

struct PointingModel {
    bool enabled = false;
    int32_t aw = 0, an = 0, ca = 0, ie = 0, ia = 0;
};
PointingModel pointingModelOf(const HostConfig& config);

// One definition as it travels: no version, the base filename without its count,
// integration times and "new file every" in seconds, no field 13, fields 17 to 27 only
// with sky tipping.
void transcribeDefinition(const MeasurementDefinition& definition, ByteWriter& out);
void appendPointingModel(const PointingModel& model, ByteWriter& out);

struct TransferPayload {
    std::vector<uint8_t> bytes;
    int transferred = 0;                // V, the definitions sent
    std::vector<std::string> leftOut;   // valid at loading, unreadable now: "<name>: <reason>"
};

// Builds the payload from the batch held by the send window. An entry whose MDF can no
// longer be read as a version-800 definition is left out with its name, so that names
// and definitions stay paired. `beforeEntry` (optional) is told each name as its MDF is
// read, with the number of entries done.
TransferPayload buildTransferPayload(Files& files, const HeldBatch& held, const PointingModel& pointing,
                                     const std::function<void(const std::string& name, int done)>& beforeEntry = {});

} // namespace kalto
