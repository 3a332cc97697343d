#include "link/connection_procedure.h"
#include <pthread.h>
#include <cmath>
#include <string>
#include "common/program_version.h"
#include "link/channel_model.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/mode_table.h"

namespace kalto {

namespace {
void nameThread(const char* name) {
    const std::string full(name);
    pthread_setname_np(pthread_self(), full.substr(0, 15).c_str());
}
}

ConnectionProcedure::ConnectionProcedure(EthernetCom& com) : com_(com) {}

ConnectionProcedure::~ConnectionProcedure() {
    std::lock_guard lock(startMutex_);
    joinAll();
}

void ConnectionProcedure::joinAll() {
    for (auto* t : {&establish_, &radConnect_, &collect_})
        if (t->joinable()) t->join();
}

bool ConnectionProcedure::Start() { return begin(false); }

bool ConnectionProcedure::StartScan() { return begin(true); }

bool ConnectionProcedure::begin(bool scanOnly) {
    std::lock_guard lock(startMutex_);
    if (running_) return false;
    joinAll();
    running_ = true;
    connected_ = false;
    scanOnly_ = scanOnly;
    serialRun_ = scanOnly || (serial_ != nullptr && serial_->selected());
    attempt_ = !scanOnly;
    established_.reset();
    done_.reset();
    finished_.reset();
    // All three start here, under the start lock, so that whoever joins them finds them
    // all; the later two wait for their turn. The results window opens on the first of
    // them: a display step waits for the UI thread, which may itself be waiting for the
    // start lock (Start runs there and, after UNLOCK_CLIENT, on the LAN thread).
    establish_ = std::thread([this] {
        nameThread("EstablishCOMsThread");
        if (!scanOnly_)
            com_.display([](LinkDisplay& d) {
                d.showResultsWindow();
                d.setAutoConnect(true);
            });
        TEstablishCOMs();
        established_.set();
    });
    radConnect_ = std::thread([this] {
        nameThread("ConnectToRadiometerThread");
        established_.wait();
        TRadConnect();
    });
    collect_ = std::thread([this] {
        nameThread("CollectConnectionResultsThread");
        TCollectResults();
    });
    return true;
}

bool ConnectionProcedure::waitUntilFinished(std::chrono::milliseconds timeout) { return finished_.waitFor(timeout); }

void ConnectionProcedure::TEstablishCOMs() {
    if (serialRun_) {
        // Without a serial link there is nothing to scan and no attempt to make.
        attempt_ = serial_ != nullptr && serial_->establish(!scanOnly_);
        return;
    }
    com_.setLanTestMark(false);
    com_.Run_Command_When_Idle(GET_PW_STATUS);
    // Also without a bound socket the identity step runs, so that the failure is
    // reported and the results window closes.
}

void ConnectionProcedure::TRadConnect() {
    if (!attempt_) {
        done_.set();
        return;
    }
    com_.display([](LinkDisplay& d) { d.showResultsAction(kResultsConnecting); });
    bool connected = false;
    std::string resultsText;
    if (serialRun_) {
        connected = serial_->connect(resultsText);
    } else if (com_.connectedNow()) {
        const uint32_t before = com_.snapshot().identityReplies;
        com_.Run_Command_When_Idle(IDENTITY);
        com_.display([](LinkDisplay& d) { d.showCableText("LAN"); });
        // Success needs the identity itself: a refused password or an occupied
        // radiometer also lets the connection be made.
        const LinkState state = com_.snapshot();
        connected = state.identityReplies > before && state.linkUp && !state.clientBlocked;
    }
    if (!serialRun_) resultsText = connected ? kResultsSuccess : kResultsFailure;
    if (connected) reportSuccess(resultsText);
    else reportFailure(resultsText);
    connected_ = connected;
    done_.set();
}

void ConnectionProcedure::reportSuccess(const std::string& resultsText) {
    const LinkState state = com_.snapshot();
    com_.display([&](LinkDisplay& d) {
        d.showResultsOutcome(resultsText);
        d.showStatusBar(kMessageConnected, std::string(kModeConnected));
        d.setRadiometerActionsEnabled(true);
        if (state.model.mainControllerResponding == 0) d.showMessage("Main controller not responding!");
        if (state.model.positionerPresent == 0) d.showMessage("Positioner not responding!");
        if (std::fabs(state.model.softwareVersion - kProgramVersion) > 0.001f)
            d.showMessage("Software Version Mismatch!");
    });
}

void ConnectionProcedure::reportFailure(const std::string& resultsText) {
    com_.display([&](LinkDisplay& d) {
        d.showResultsOutcome(resultsText);
        d.showStatusBar(kMessageConnectionFailed, std::string(kModeDisconnected));
        d.setRadiometerActionsEnabled(false);
    });
}

void ConnectionProcedure::TCollectResults() {
    done_.waitFor(std::chrono::minutes(5));
    // A scan that found no port to connect to has shown its own results.
    if (!attempt_) {
        running_ = false;
        finished_.set();
        return;
    }
    const bool connected = connected_;
    const LinkState state = com_.snapshot();
    const std::string uncalibrated = connected ? uncalibratedModulesMessage(state.model) : std::string();
    com_.display([&](LinkDisplay& d) {
        d.closeResultsWindow();
        if (!connected) {
            d.showMessage(kConnectionFailureMessage);
            d.showStatusBar(kMessageConnectionFailed, std::string(kModeDisconnected));
        } else if (!uncalibrated.empty()) {
            d.showMessage(uncalibrated);
        }
        d.refreshMeasurementState();
    });
    running_ = false;
    finished_.set();
}

} // namespace kalto
