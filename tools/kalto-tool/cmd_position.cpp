// kalto-tool position: connects to the radiometer PC like the main window does, then
// optionally stops the positioner or sends it to a target (and waits for it), and
// prints the angles it reports.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <CLI/CLI.hpp>
#include "command.h"
#include "operator_text.h"
#include "radiometer_target.h"
#include "common/cp1252.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "positioner/position_command.h"

namespace kalto::tool {

namespace {

struct Options {
    RadiometerTarget radiometer;
    std::string password;
    // When given, --goto takes exactly two values, so both indexes are present.
    std::vector<float> target; // elevation, azimuth
    PositionRequest request;
};

int runPosition(const Options& o) {
    PositionRequest request = o.request;
    // The target is set only when --goto was given; otherwise the request as parsed is used.
    if (!o.target.empty()) request.target = ElevationAzimuth{o.target[0], o.target[1]};

    LinkDisplay display; // the link's display steps are not shown: only the outcome matters
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(o.radiometer.address, o.radiometer.port);
    com.setUserPasswordChecksum(o.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(o.password)));
    com.Start_LAN_Client();
    ConnectionProcedure procedure(com);
    procedure.Start();
    // The connection procedure gets at most two minutes; the request runs only if it connected,
    // otherwise a default PositionResult is used.
    procedure.waitUntilFinished(std::chrono::minutes(2));

    const PositionResult result = procedure.connected()
        ? runPositionRequest(com, request, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); })
        : PositionResult{};
    // The client is stopped before any output, whatever the outcome.
    com.Stop_LAN_Client();
    // Only the Reported and NotArrived outcomes carry angles. Every other outcome prints its
    // message and exits 1.
    if (result.outcome != PositionOutcome::Reported && result.outcome != PositionOutcome::NotArrived) {
        printMessage(positionOutcomeMessage(result.outcome));
        return 1;
    }
    std::printf("Elevation: %-.2f\n", result.position.elevation);
    std::printf("Azimuth: %-.2f\n", result.position.azimuth);
    // NotArrived still prints the angles reached, then its message, and exits 1.
    if (result.outcome == PositionOutcome::NotArrived) {
        printMessage(positionOutcomeMessage(result.outcome));
        return 1;
    }
    return 0;
}

CommandWork declarePosition(CLI::App& command) {
    auto o = std::make_shared<Options>();
    addRadiometerOption(command, o->radiometer)->required();
    addPasswordOption(command, o->password);
    auto* go = command.add_option("--goto", o->target, "Send the positioner to this elevation and azimuth (degrees)")
                   ->type_name("EL AZ")
                   ->expected(2);
    // --wait is accepted only together with --goto.
    command.add_flag("--wait", o->request.wait, "Wait until the positioner stands at the --goto target")->needs(go);
    command.add_flag("--stop", o->request.stop, "Stop the positioner");
    return [o](const CommandContext&) { return runPosition(*o); };
}

} // namespace

KALTO_TOOL_COMMAND(position, "position", "The positioner's angles; optionally stop it or send it to a target",
                   declarePosition);

} // namespace kalto::tool
