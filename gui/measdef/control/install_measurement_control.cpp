/*
 * Creates the measurement session and the windows that control measurements, and wires them to the
 * main window, its hooks and the link's replies. A file-local ControlParts singleton keeps the
 * session, its display listener, the send and panel windows, the retrieval files and a recovery
 * flag. Main-window actions open the send and timing windows or run the control's stop, continue
 * and end commands. Reply listeners update the mode, the trigger text and the calibration timing.
 */
#include "gui/measdef/control/install_measurement_control.h"

#include <QAction>
#include <QTimer>
#include <memory>

#include "datafiles/live/live_charts.h"
#include "datafiles/retrieval_files.h"
#include "fileio/files.h"
#include "gui/app/instance_panels.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/measdef/control/measurement_control_ui.h"
#include "gui/measdef/control/measurement_panel.h"
#include "gui/measdef/control/tcalibtiming.h"
#include "gui/measdef/control/tsendmdb.h"
#include "link/channel_model.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/mode_table.h"
#include "measdef/control/measurement_session.h"

namespace kalto {

namespace {

// Right of the link's status panel.
constexpr int kPanelRow = 0;
constexpr int kPanelColumn = 2;

// The configured data directory wins over the form's default when it is set, and the result always
// ends in a slash, so /data becomes /data/.
StorageSettings storageSettings(const TForm1& form, const HostConfig& config) {
    StorageSettings s;
    s.dirs.temp = form.dirs().temp;
    s.dirs.data = config.dataDirectory.empty() ? form.dirs().data : config.dataDirectory;
    if (s.dirs.data.back() != '/') s.dirs.data += '/';
    s.autoAscii = config.autoAscii != 0;
    return s;
}

// What the measurement session reports, shown in the windows (on the UI thread).
class SessionDisplay final : public MeasurementSession::Listener {
public:
    // The listener holds references to the ControlParts pointers rather than copies, so the
    // windows created after it are the ones it reports to.
    SessionDisplay(TForm1& form, TSendMDB*& send, MeasurementPanel*& panel) : form_(form), send_(send), panel_(panel) {}

    void transferAccepted() override { send_->transferAccepted(); }
    void transferFailed(const std::string& message) override { send_->transferFailed(QString::fromStdString(message)); }
    void newFiles(const MeasurementInformation& information) override {
        panel_->showInfo(measurementInfoTexts(information));
    }
    // Storage messages are shown as a message box over the main window.
    void storageMessage(const std::string& message) override { TOKMess::PMess(QString::fromStdString(message), &form_); }
    void transferProgress(const std::string& name, int done) override {
        send_->showProcessing(QString::fromStdString(name), done);
    }
    void leftOut(const std::string& entry) override {
        form_.setStatusField(StatusField::Message, QString::fromStdString("Not transferred: " + entry));
    }

private:
    TForm1& form_;
    TSendMDB*& send_;
    MeasurementPanel*& panel_;
};

// What the measurement control keeps for the run besides its windows.
struct ControlParts {
    TSendMDB* send = nullptr;
    MeasurementPanel* panel = nullptr;
    std::unique_ptr<SessionDisplay> display;
    std::unique_ptr<MeasurementSession> session;
    RetrievalFiles retrievals;
    bool recovered = false;
};

// There is one instance for the program, created on first use. The hooks below reach it through
// this function rather than by capturing it.
ControlParts& parts() {
    static ControlParts instance;
    return instance;
}

} // namespace

void installMeasurementControlWindows(TForm1& form) {
    EthernetCom& com = ethernetCom();
    ControlParts& p = parts();
    // The display is created before the windows exist. It reads p.send and p.panel through its
    // references at each report.
    p.display = std::make_unique<SessionDisplay>(form, p.send, p.panel);
    MeasurementSession::Setup setup;
    setup.storage = storageSettings(form, form.config());
    setup.logDirectory = form.dirs().log;
    setup.charts = &liveCharts();
    p.session = std::make_unique<MeasurementSession>(files(), com, form.uiBridge(), *p.display, setup);
    MeasurementSession& session = *p.session;
    // A copy that only watches shows the session's reason in the instance panels' status-only
    // view.
    if (session.role() == MeasurementSession::Role::Watching)
        form.instancePanels().showStatusOnly(QString::fromStdString(session.watchReason()));

    auto panelMessage = [&form](const QString& text) { form.setStatusField(StatusField::Message, text); };
    auto queue = [&com](uint8_t code) { com.Queue_Command(code); };
    auto linkUp = [&com] { return com.linkUp(); };

    TSendMDB::Hooks sendHooks;
    sendHooks.mdfDirectory = [&form] { return form.config().mdfDirectory; };
    sendHooks.setMdfDirectory = [&form](const std::string& dir) { form.config().mdfDirectory = dir; };
    sendHooks.panelMessage = panelMessage;
    sendHooks.frequencies = [&com] {
        QStringList list;
        const ChannelModel model = com.snapshot().model;
        // At most kMaxReceivers frequencies are listed, even when the model reports more
        // receivers.
        for (int i = 0; i < model.receivers && i < kMaxReceivers; ++i)
            list << QString::fromStdString(frequencyText(model.frequencies[size_t(i)]) + " GHz");
        return list;
    };
    sendHooks.transfer = [&form, &session](const HeldBatch& held) {
        // The pointing model is taken from the configuration as it stands at each transfer, not at
        // installation.
        return session.transfer(held, pointingModelOf(form.config()));
    };
    p.send = new TSendMDB(files(), sendHooks, &form);
    TSendMDB* send = p.send;

    // The timing window's hooks are the link state, the command queue and a message box over the
    // main window.
    auto* timing = new TCalibTiming({linkUp, queue, [&form](const QString& t) { TOKMess::PMess(t, &form); }}, &form);

    p.panel = new MeasurementPanel(&form);
    MeasurementPanel* panel = p.panel;
    // The panel goes to row 0, column 2 of the monitor panels.
    form.addMonitorPanel(panel, kPanelRow, kPanelColumn);

    MeasurementControlUi::Hooks controlHooks;
    controlHooks.linkUp = linkUp;
    controlHooks.positionerPresent = [&form] { return form.hooks().positionerPresent(); };
    controlHooks.queue = queue;
    // Asks ControlParts' retrieval files to be read from the form's retrievals directory, through
    // readOnce.
    controlHooks.loadRetrievals = [&form] { parts().retrievals.readOnce(files(), form.dirs().retrievals); };
    auto* control = new MeasurementControlUi(form, controlHooks);

    form.setActionHandler(ActionId::SendCFG, [send] {
        send->FormShow();
        send->show();
        send->raise();
    });
    form.setActionHandler(ActionId::StopMeasurement, [control] { control->StopMeasurementExecute(); });
    form.setActionHandler(ActionId::ContinueMeasurement, [control] { control->ContinueMeasurementExecute(); });
    form.setActionHandler(ActionId::EndMeasurement, [control] { control->EndMeasurementExecute(); });
    form.setActionHandler(ActionId::StopPositioner, [control] { control->StopPositionerExecute(); });
    form.setActionHandler(ActionId::AddSkyTipCal, [timing] {
        timing->FormShow();
        timing->show();
        timing->raise();
    });
    // Nothing runs before the first status reply says so.
    for (ActionId id : {ActionId::StopMeasurement, ActionId::ContinueMeasurement, ActionId::EndMeasurement})
        form.action(id)->setEnabled(false);
    // The sky tip calibration action starts hidden, and nothing in this file makes it visible.
    form.action(ActionId::AddSkyTipCal)->setVisible(false);

    MainHooks& hooks = form.hooks();
    hooks.storingSamples = [&form] {
        const ModeRow* row = findModeRow(form.operatingMode().get());
        // Samples are being stored only in the copy whose role is Storing, and only while the
        // current mode's row says measuring. A mode with no row gives false.
        return parts().session->role() == MeasurementSession::Role::Storing && row && row->measuring;
    };
    hooks.configLoaded.add([&form](const HostConfig& config) {
        parts().session->setStorageSettings(storageSettings(form, config));
    });
    // The start-up sequence sets the interface after the configuration is loaded and
    // before anything can connect: samples a crashed run left behind are stored first.
    hooks.interfaceSetToLan.add([] {
        // std::exchange sets the flag and returns its old value, so recovery runs only on the
        // first switch to LAN.
        if (std::exchange(parts().recovered, true)) return;
        parts().session->recoverTemporaryFiles();
    });
    // The measurement timer: the request of the mode table, measurement data only for
    // the copy that stores them.
    hooks.measurementPoll.add([&form] {
        // The timer is touched only when pollTick returns an interval, and only when that interval
        // differs from the current one.
        if (const auto interval = parts().session->pollTick()) {
            QTimer* timer = form.timer(MainTimer::MeasurementTimer);
            if (timer->interval() != *interval) timer->setInterval(*interval);
        }
    });

    // Listeners run on this thread after the link has taken each reply into its state.
    for (uint8_t code : {uint8_t(GET_GROUP_INFO), uint8_t(IDENTITY)})
        com.addReplyListener(code, [control](uint8_t, const Reply&) { control->showMode(); });
    com.addReplyListener(TRANSFER_MBF, [control](uint8_t, const Reply&) { control->transferAccepted(); });
    com.addReplyListener(SEND_MEAS_DATA, [control, panel](uint8_t, const Reply& reply) {
        const auto* data = std::get_if<MeasurementDataReply>(&reply);
        // Replies of any other kind are ignored.
        if (!data) return;
        panel->showTrigger(QString::fromStdString(
            triggerText(data->triggerWait != 0, data->triggerTime, data->status.radiometerTime)));
        control->showMode();
    });
    com.addReplyListener(GET_SKD_TIMING, [timing](uint8_t, const Reply& reply) {
        if (const auto* t = std::get_if<SkyTipTimingReply>(&reply))
            timing->showTiming(calibrationTimingView(t->lastCalibration, t->nextCalibration, t->immediateBlocked));
    });
}

} // namespace kalto
