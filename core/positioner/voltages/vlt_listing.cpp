/*
 * Renders a parsed VLT header as readable lines and the monitor's samples as CSV rows. The CSV
 * columns follow the image's channel order: each receiver's two voltages, then the receiver
 * temperatures, then the environment temperature and pressure, after the time.
 */
#include "positioner/voltages/vlt_listing.h"

#include "common/cformat.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto {

std::vector<std::string> vltHeaderLines(const VltHeader& header) {
    std::vector<std::string> lines;
    lines.push_back(cformat("Version: %s (0x%08X)", header.current ? "current" : "old",
                            static_cast<unsigned>(header.current ? kVltMagic : kVltOldMagic)));
    lines.push_back(cformat("Samples: %d", header.samples));
    // Indexes the list directly; a header filled by a successful parseVlt always holds a position
    // inside it.
    lines.push_back(cformat("Integration time: position %d (%s)", header.integrationPosition,
                            kIntegrationTimes[static_cast<size_t>(header.integrationPosition)]));
    lines.push_back(cformat("Receivers: %d", header.receivers));
    std::string frequencies = "Frequencies:";
    // An older file records no frequencies, giving "Frequencies: not recorded" with no unit.
    if (header.frequencies.empty()) frequencies += " not recorded";
    for (float f : header.frequencies) frequencies += cformat(" %.3f", f);
    lines.push_back(frequencies + (header.frequencies.empty() ? "" : " GHz"));
    return lines;
}

std::string vltCsvHeader(int receivers) {
    std::string line = "seconds";
    for (int r = 1; r <= receivers; ++r) line += cformat(",V%dh,V%dv", r, r);
    for (int r = 1; r <= receivers; ++r) line += cformat(",T%d", r);
    return line + ",Tenv,P";
}

std::string vltCsvLine(const VoltageMonitor& monitor, int sample, int receivers) {
    // %.9g prints enough digits to read each float back exactly.
    std::string line = cformat("%.9g", monitor.time(sample));
    for (int c = 0; c < monitorChannelsOf(receivers); ++c) line += cformat(",%.9g", monitor.value(c, sample));
    return line;
}

} // namespace kalto
