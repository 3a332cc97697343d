// kalto-tool calibrations: the current calibration of every receiver that has one, asked
// from the radiometer (GET_ALL_CALS) and printed as the "Calibration Results" window
// shows it, one record after another.
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>
#include <CLI/CLI.hpp>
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

struct Options {
    RadiometerTarget radiometer;
    std::string password;
};

int runCalibrations(const Options& o) {
    // The password is handled as in cal-history: 0 without one, otherwise a checksum of its CP1252
    // text.
    const CalRadiometer where{o.radiometer.address, o.radiometer.port,
                              o.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(o.password))};
    const CalDownload download = downloadCalibrations(where, GET_ALL_CALS);
    // A connection without a reply is reported as "no reply"; otherwise the failure is reported as
    // "no connection".
    if (!download.connected || !download.reply) {
        std::fprintf(stderr, "kalto-tool calibrations: %s: %s\n", download.connected ? "no reply" : "no connection",
                     download.failure.c_str());
        return 1;
    }
    // std::get throws bad_variant_access if the reply holds a different alternative.
    const auto& all = std::get<AllCalibrationsReply>(*download.reply);
    // Caps the model's receiver count at kMaxReceivers before it is used to pick receivers.
    const int receivers = std::min<int>(download.model.receivers, kMaxReceivers);
    bool first = true;
    // Only the receivers that currentCalibrationReceivers returns are printed, with a blank line
    // between records.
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

CommandWork declareCalibrations(CLI::App& command) {
    auto o = std::make_shared<Options>();
    addRadiometerOption(command, o->radiometer)->required();
    addPasswordOption(command, o->password);
    // The context is not used, because this command reads and writes nothing in the working
    // directory.
    return [o](const CommandContext&) { return runCalibrations(*o); };
}

} // namespace

KALTO_TOOL_COMMAND(calibrations, "calibrations", "The current calibration of every receiver, from the radiometer",
                   declareCalibrations);

} // namespace kalto::tool
