#pragma once
#include <cstdint>
#include <string>

namespace kalto::sim {

// The filename conventions of an unlimited measurement, in the order of their choice
// list: HH hour, DD day, MM month, YY two-digit year of the file's start, other characters
// as they stand ("YYMMDDHH" names the file begun at 07:00 on 6 May 2024 "24050607").
constexpr int kFilenameConventions = 14;
const char* filenameConvention(int index);
std::string conventionName(int index, int32_t fileStart);

// The next multiple of `every` seconds counted from 0:00 UTC that lies after t.
double nextFileBoundary(double t, int32_t every);

} // namespace kalto::sim
