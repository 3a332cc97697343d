// kalto-tool position: connects to the radiometer PC like the main window does, then
// optionally stops the positioner or sends it to a target (and waits for it), and
// prints the angles it reports.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "command.h"
#include "operator_text.h"
#include "radiometer_target.h"
#include "common/cp1252.h"
#include "common/leading_number.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "positioner/position_command.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "position --radiometer HOST[:PORT] [--password TEXT] [--goto EL AZ [--wait]] [--stop]";

// "--goto EL AZ" wants two numbers.
bool isNumber(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

int runPosition(const CommandContext& context) {
    std::string radiometer;
    std::string password;
    PositionRequest request;
    const auto& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--radiometer" && i + 1 < args.size()) {
            radiometer = args[++i];
        } else if (args[i] == "--password" && i + 1 < args.size()) {
            password = args[++i];
        } else if (args[i] == "--goto" && i + 2 < args.size() && isNumber(args[i + 1]) && isNumber(args[i + 2])) {
            request.target = ElevationAzimuth{static_cast<float>(leadingFloat(args[i + 1])),
                                              static_cast<float>(leadingFloat(args[i + 2]))};
            i += 2;
        } else if (args[i] == "--wait") {
            request.wait = true;
        } else if (args[i] == "--stop") {
            request.stop = true;
        } else {
            std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
            return 1;
        }
    }
    RadiometerTarget target;
    if (radiometer.empty() || !parseRadiometerTarget(radiometer, target)) {
        std::fprintf(stderr, "kalto-tool position: no usable radiometer address in '%s'\n", radiometer.c_str());
        return 1;
    }

    LinkDisplay display; // the link's display steps are not shown: only the outcome matters
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(password)));
    com.Start_LAN_Client();
    ConnectionProcedure procedure(com);
    procedure.Start();
    procedure.waitUntilFinished(std::chrono::minutes(2));

    const PositionResult result = procedure.connected()
        ? runPositionRequest(com, request, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); })
        : PositionResult{};
    com.Stop_LAN_Client();
    if (result.outcome != PositionOutcome::Reported && result.outcome != PositionOutcome::NotArrived) {
        printMessage(positionOutcomeMessage(result.outcome));
        return 1;
    }
    std::printf("Elevation: %-.2f\n", result.position.elevation);
    std::printf("Azimuth: %-.2f\n", result.position.azimuth);
    if (result.outcome == PositionOutcome::NotArrived) {
        printMessage(positionOutcomeMessage(result.outcome));
        return 1;
    }
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(position, "position", kUsage, runPosition);

} // namespace kalto::tool
