#pragma once
// What the page shows of a sensor calibration file, as label and text pairs.
#include <string>
#include <utility>
#include <vector>

namespace kalto {

struct SclContents;

std::vector<std::pair<std::string, std::string>> sclReport(const SclContents& contents);

} // namespace kalto
