#pragma once
#include "measurement/batch_definition.h"
#include "protocol/request_reader.h"

namespace kalto::sim {

// Reads the payload of a batch transfer: repetition factor, the number V of definitions,
// V file names, then V transcribed definitions, each followed by the pointing model.
// A batch the radiometer cannot run (a count or a choice outside its list, a flag that
// decides the layout not 0 or 1, a number that is not finite, bytes after the end) is
// malformed; a batch still arriving is incomplete. Other flags count as set when not 0.
ParseStatus parseBatch(RequestReader& in, Batch& out);

constexpr int32_t kMaxDefinitions = 100;
constexpr int32_t kMaxScans = 100;
constexpr int32_t kMaxFrames = 100;
constexpr int32_t kMaxSkyTipAngles = 100;
constexpr size_t kMaxNameLength = 255;

} // namespace kalto::sim
