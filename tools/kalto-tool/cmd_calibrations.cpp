// kalto-tool calibrations: the current calibration of every receiver that has one, asked
// from the radiometer (GET_ALL_CALS) and printed as the "Calibration Results" window
// shows it, one record after another.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>
#include "calibration/cal_download.h"
#include "calibration/cal_history.h"
#include "calibration/cal_record_texts.h"
#include "command.h"
#include "common/cp1252.h"
#include "link/command_codes.h"
#include "link/password_checksum.h"
#include "radiometer_target.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "calibrations --radiometer HOST[:PORT] [--password TEXT]";

int runCalibrations(const CommandContext& context) {
    std::string radiometer, password;
    const auto& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--radiometer" && i + 1 < args.size()) radiometer = args[++i];
        else if (args[i] == "--password" && i + 1 < args.size()) password = args[++i];
        else {
            std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
            return 1;
        }
    }
    RadiometerTarget target;
    if (radiometer.empty() || !parseRadiometerTarget(radiometer, target)) {
        std::fprintf(stderr, "kalto-tool calibrations: no usable radiometer address in '%s'\n", radiometer.c_str());
        return 1;
    }
    const CalRadiometer where{target.address, target.port,
                              password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(password))};
    const CalDownload download = downloadCalibrations(where, GET_ALL_CALS);
    if (!download.connected || !download.reply) {
        std::fprintf(stderr, "kalto-tool calibrations: %s: %s\n", download.connected ? "no reply" : "no connection",
                     download.failure.c_str());
        return 1;
    }
    const auto& all = std::get<AllCalibrationsReply>(*download.reply);
    const int receivers = std::min<int>(download.model.receivers, kMaxReceivers);
    bool first = true;
    for (int r : currentCalibrationReceivers(all, receivers)) {
        if (!first) std::printf("\n");
        first = false;
        for (const std::string& line : calRecordLines(all.records[static_cast<size_t>(r)],
                                                      download.model.frequencies[static_cast<size_t>(r)],
                                                      download.model.circular))
            std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(calibrations, "calibrations", kUsage, runCalibrations);

} // namespace kalto::tool
