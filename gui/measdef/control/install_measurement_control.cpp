#include "gui/measdef/control/install_measurement_control.h"

#include <QAction>
#include <memory>

#include "datafiles/data_file_settings.h"
#include "datafiles/live/live_charts.h"
#include "datafiles/retrieval_files.h"
#include "datafiles/storage/live_storage.h"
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

namespace kalto {

namespace {

// Right of the link's status panel.
constexpr int kPanelRow = 0;
constexpr int kPanelColumn = 2;

// What the measurement control keeps for the run besides its windows.
struct ControlParts {
    std::unique_ptr<TempDataFiles> temp;
    std::unique_ptr<LiveStorage> storage;
    RetrievalFiles retrievals;
    bool recovered = false;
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
    p.temp = std::make_unique<TempDataFiles>(files(), form.dirs().temp);
    p.storage = std::make_unique<LiveStorage>(files(), *p.temp, &liveCharts());
    p.storage->setSettings(storageSettings(form, form.config(), false));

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
    sendHooks.transfer = [&com, queue](const HeldBatch& held) { queue(TRANSFER_MBF); };
    auto* send = new TSendMDB(files(), sendHooks, &form);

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
    // before anything can connect: samples a crashed run left behind are stored first.
    hooks.interfaceSetToLan.add([&form] {
        if (parts().recovered) return;
        parts().recovered = true;
        parts().storage->setSettings(storageSettings(form, form.config(), false));
        parts().storage->Recover_Temp_Files();
    });

    for (uint8_t code : {uint8_t(GET_GROUP_INFO), uint8_t(IDENTITY)})
        com.addReplyListener(code, [control](uint8_t, const Reply&) { control->showMode(); });
    com.addReplyListener(IDENTITY, [&com](uint8_t, const Reply&) {
        const ChannelModel model = com.snapshot().model;
        const int n = std::clamp(model.receivers, 0, kMaxReceivers);
        parts().storage->setFrequencies(std::span(model.frequencies).first(size_t(n)));
        StorageSettings s = parts().storage->settings();
        s.circular = model.circular;
        parts().storage->setSettings(s);
    });
}

} // namespace kalto
