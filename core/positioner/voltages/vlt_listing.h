#pragma once
// A detector voltage file as text: its header lines, then one CSV line per sample with
// the elapsed seconds and the 3n + 2 channel values in the file's order.
#include <string>
#include <vector>

namespace kalto {

class VoltageMonitor;
struct VltHeader;

std::vector<std::string> vltHeaderLines(const VltHeader& header);
// "seconds,V1h,V1v,...,T1,...,Tenv,P": h and v read l and r for circular receivers, which
// the file does not record, so the linear names stand for both.
std::string vltCsvHeader(int receivers);
std::string vltCsvLine(const VoltageMonitor& monitor, int sample, int receivers);

} // namespace kalto
