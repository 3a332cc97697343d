#include "gui/measdef/control/install_measurement_control.h"

#include <QAction>
#include <algorithm>
#include <memory>
#include <mutex>

#include "datafiles/data_file_settings.h"
#include "datafiles/live/live_charts.h"
#include "datafiles/retrieval_files.h"
#include "datafiles/storage/live_storage.h"
#include "datafiles/storage/storage_lock.h"
#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/measdef/control/measurement_control_ui.h"
#include "gui/measdef/control/measurement_panel.h"
#include "gui/measdef/control/tcalibtiming.h"
#include "gui/measdef/control/tsendmdb.h"
#include "link/channel_model.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "measdef/control/batch_transcription.h"
#include "measdef/control/measurement_recorder.h"

namespace kalto {

namespace {

// Right of the link's status panel.
constexpr int kPanelRow = 0;
constexpr int kPanelColumn = 2;

// What the measurement control keeps for the run besides its windows.
struct ControlParts {
    std::unique_ptr<StorageLock> lock;
    std::unique_ptr<TempDataFiles> temp;
    std::unique_ptr<LiveStorage> storage;
    std::unique_ptr<MeasurementRecorder> recorder;
    RetrievalFiles retrievals;
    bool recovered = false;

    // The batch the next TRANSFER_MBF carries: handed over by the send window, read by
    // the LAN thread when it builds the request.
    std::mutex transferMutex;
    HeldBatch transferBatch;
    PointingModel pointing;
};

ControlParts& parts() {
    static ControlParts instance;
    return instance;
}

StorageSettings storageSettings(const TForm1& form, const HostConfig& config, bool circular) {
    StorageSettings s;
    s.dirs.temp = form.dirs().temp;
    s.dirs.data = config.dataDirectory.empty() ? form.dirs().data : config.dataDirectory;
    if (s.dirs.data.back() != '/') s.dirs.data += '/';
    s.autoAscii = config.autoAscii != 0;
    s.circular = circular;
    return s;
}

} // namespace

void installMeasurementControlWindows(TForm1& form) {
    EthernetCom& com = ethernetCom();
    ControlParts& p = parts();
    p.lock = std::make_unique<StorageLock>(form.dirs().temp);
    p.temp = std::make_unique<TempDataFiles>(files(), form.dirs().temp);
    p.storage = std::make_unique<LiveStorage>(files(), *p.temp, &liveCharts());
    p.storage->setSettings(storageSettings(form, form.config(), false));
    p.recorder = std::make_unique<MeasurementRecorder>(files(), *p.storage);
    p.recorder->setLogDirectory(form.dirs().log);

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
        for (int i = 0; i < model.receivers && i < kMaxReceivers; ++i)
            list << QString::fromStdString(frequencyText(model.frequencies[size_t(i)]) + " GHz");
        return list;
    };
    sendHooks.transfer = [&form, queue](const HeldBatch& held) {
        {
            std::lock_guard lock(parts().transferMutex);
            parts().transferBatch = held;
            parts().pointing = pointingModelOf(form.config());
        }
        queue(TRANSFER_MBF);
    };
    auto* send = new TSendMDB(files(), sendHooks, &form);
    // LAN thread: the definitions are read from their files when the request goes out.
    com.setRequestPreparer(TRANSFER_MBF, [&form, send, panelMessage](CommandArguments& args) {
        HeldBatch held;
        PointingModel pointing;
        {
            std::lock_guard lock(parts().transferMutex);
            held = parts().transferBatch;
            pointing = parts().pointing;
        }
        UiBridge& ui = form.uiBridge();
        const TransferPayload payload = buildTransferPayload(files(), held, pointing, [&](const std::string& name, int done) {
            ui.runSync([&] { send->showProcessing(QString::fromStdString(name), done); });
        });
        args.batchTransfer = payload.bytes;
        for (const std::string& left : payload.leftOut)
            ui.runSync([&] { panelMessage(QString::fromStdString("Not transferred: " + left)); });
    });

    auto* timing = new TCalibTiming({linkUp, queue, [&form](const QString& t) { TOKMess::PMess(t, &form); }}, &form);

    auto* panel = new MeasurementPanel(&form);
    form.addMonitorPanel(panel, kPanelRow, kPanelColumn);

    MeasurementControlUi::Hooks controlHooks;
    controlHooks.linkUp = linkUp;
    controlHooks.positionerPresent = [&form] { return form.hooks().positionerPresent(); };
    controlHooks.queue = queue;
    controlHooks.closeDataFiles = [] { parts().storage->Close_Data_Files(); };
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
    form.action(ActionId::AddSkyTipCal)->setVisible(false);

    MainHooks& hooks = form.hooks();
    hooks.configLoaded.add([&form](const HostConfig& config) {
        parts().storage->setSettings(storageSettings(form, config, parts().storage->settings().circular));
    });
    // The start-up sequence sets the interface after the configuration is loaded and
    // before anything can connect: samples a crashed run left behind are stored first,
    // unless another program is storing live data through the same directory now.
    hooks.interfaceSetToLan.add([&form] {
        if (parts().recovered || !parts().lock->held()) return;
        parts().recovered = true;
        parts().storage->setSettings(storageSettings(form, form.config(), false));
        parts().storage->Recover_Temp_Files();
    });

    // Listeners run on this thread after the link has taken each reply into its state.
    com.addReplyListener(IDENTITY, [&com](uint8_t, const Reply&) {
        const ChannelModel model = com.snapshot().model;
        const int n = std::clamp(model.receivers, 0, kMaxReceivers);
        const auto frequencies = std::span(model.frequencies).first(size_t(n));
        parts().storage->setFrequencies(frequencies);
        parts().recorder->setChannels(n, frequencies);
        StorageSettings s = parts().storage->settings();
        s.circular = model.circular;
        parts().storage->setSettings(s);
    });
    for (uint8_t code : {uint8_t(GET_GROUP_INFO), uint8_t(IDENTITY)})
        com.addReplyListener(code, [control](uint8_t, const Reply&) { control->showMode(); });
    com.addReplyListener(TRANSFER_MBF, [control](uint8_t, const Reply&) {
        control->transferAccepted();
        parts().storage->Batch_Transferred();
    });
    // The samples are stored before the mode display, so that the reply which reports
    // the end of the measurement still has its samples in the files it finishes.
    com.addReplyListener(SEND_MEAS_DATA, [control, panel](uint8_t, const Reply& reply) {
        const auto* data = std::get_if<MeasurementDataReply>(&reply);
        if (!data) return;
        if (parts().recorder->handle(*data).newFiles && parts().recorder->information())
            panel->showInfo(measurementInfoTexts(*parts().recorder->information()));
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
