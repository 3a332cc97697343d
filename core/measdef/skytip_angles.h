#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

// The sky-tip elevation angles as the editor lists them: texts (UTF-8, "%4.1f°") kept
// sorted by text, as the operator reads them, so 5.0 comes after 40.2. The MDF stores the
// angles in this list order.
using SkyTipAngleList = std::vector<std::string>;

SkyTipAngleList defaultSkyTipAngles();

// Inserts a text at its sorted place (after equal texts).
void insertSkyTipAngle(SkyTipAngleList& list, std::string text);

enum class SkyTipAddResult { Added, OutOfRange, Duplicate };
// "Add": the entry is normalised with the new-angle rule; an angle outside 0 to 90, or
// one within 0.001 of a listed angle, is not added.
SkyTipAddResult addSkyTipAngle(SkyTipAngleList& list, std::string_view entry);
// "Delete": removes the given rows (any order, out-of-range rows ignored).
void deleteSkyTipAngles(SkyTipAngleList& list, std::vector<int> rows);

// The list's angles (leading numbers of the texts), in list order.
std::vector<float> skyTipAngleValues(const SkyTipAngleList& list);
// A list text for an angle read from a file ("%4.1f°" when that gives the angle back).
std::string skyTipAngleText(float angle);

} // namespace kalto
