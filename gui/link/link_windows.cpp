#include "gui/link/link_windows.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "common/clock.h"
#include "common/cp1252.h"
#include "gui/app/tenterbox.h"
#include "gui/app/tform1.h"
#include "gui/link/gui_link_display.h"
#include "gui/link/status_display_panel.h"
#include "gui/link/tconnection_results.h"
#include "gui/link/tserconf.h"
#include "app/work_dirs.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/serial/com_map.h"
#include "link/serial/serial_link.h"
#include "link/status_texts.h"

namespace kalto {

namespace {

// What the link keeps for the run besides its windows (they belong to the main window).
struct LinkGuiParts {
    SystemDayClock serialClock;
    std::unique_ptr<SerialLink> serial;
    std::unique_ptr<ConnectionProcedure> procedure;
    std::unique_ptr<GuiLinkDisplay> display;
    SystemClockSetter clockSetter;
};

LinkGuiParts& parts() {
    static LinkGuiParts instance;
    return instance;
}

// The LAN and connection threads run display steps on this thread and wait for them.
// At the end of the run the link drops those steps, waits for its LAN thread and lets
// go of the display and the bridge; the connection threads then end on their own and
// are joined, all before the main window goes.
void stopLinkThreads(EthernetCom& com) {
    com.detachFrontEnd();
    parts().procedure.reset();
    parts().serial.reset();
}

// The serial link works with what the host configuration says at the start of each run.
SerialLinkSettings serialSettings(const HostConfig& config) {
    SerialLinkSettings s;
    s.interfaceSerial = config.interfaceLan == 0;
    s.comPort = config.serialPort;
    s.baud = config.baudRate;
    s.cableMode = config.serialCableMode;
    s.skipCableCheck = config.skipCableCheck != 0;
    s.identification = {config.longitude, config.latitude, config.pointingModelEnabled == 1,
                        {config.pointingAW, config.pointingAN, config.pointingCA, config.pointingIE, config.pointingIA}};
    return s;
}

} // namespace

void installLinkWindows(TForm1& form) {
    EthernetCom& com = ethernetCom();
    LinkGuiParts& p = parts();
    p.procedure = std::make_unique<ConnectionProcedure>(com);
    p.serial = std::make_unique<SerialLink>(com, p.serialClock);
    p.serial->setComMap(loadComMap(files(), form.dirs()));
    p.procedure->setSerialBranch(p.serial.get());

    auto* panel = new StatusDisplayPanel(&form);
    form.addMonitorPanel(panel, 0, 0, 1, 2);
    auto* results = new TConnectionResults(&form);

    auto startConnection = [&form, &com] {
        if (form.config().interfaceLan) com.Start_LAN_Client();
        parts().serial->setSettings(serialSettings(form.config()));
        parts().procedure->Start();
    };
    TSerConf::Actions dialogActions;
    dialogActions.saveConfig = [&form] { return form.Save_Config(); };
    dialogActions.connect = startConnection;
    dialogActions.enterDnsName = [&form] { form.enterBox()->show(); };
    dialogActions.scan = [&form] {
        parts().serial->setSettings(serialSettings(form.config()));
        parts().procedure->StartScan();
    };
    dialogActions.comMap = [] { return parts().serial->comMap(); };
    dialogActions.storeComMap = [&form](const ComMap& map) {
        parts().serial->setComMap(map);
        saveComMap(files(), form.dirs(), map);
    };
    auto* dialog = new TSerConf(form.config(), com, dialogActions, &form);
    p.serial->setViews({[dialog](const std::string& text) { dialog->showScanText(QString::fromStdString(text)); },
                        [dialog](int32_t port, int32_t baud) { dialog->showPortChoice(port, baud); },
                        [](float elevation, float azimuth) {
                            if (parts().display) parts().display->showHeldAngles(elevation, azimuth);
                        }});

    p.display = std::make_unique<GuiLinkDisplay>(form, com, *panel, *dialog, *results);
    com.setUiBridge(&form.uiBridge());
    com.setDisplay(p.display.get());
    com.setOperatingMode(&form.operatingMode());
    com.setClockSetter(&p.clockSetter);
    com.setReconnect([&form] {
        parts().serial->setSettings(serialSettings(form.config()));
        parts().procedure->Start();
    });
    com.addReplyListener(IDENTITY, [dialog](uint8_t, const Reply&) { dialog->connectionRestored(); });

    form.enterBox()->storeDnsName = [&com, dialog](const std::string& name) {
        com.setDnsName(name);
        com.Resolve_DNS_Name_Then([dialog](size_t) { dialog->UseDNSClick(); });
    };

    MainHooks& hooks = form.hooks();
    hooks.startLanClient.add([&com] { com.Start_LAN_Client(); });
    // The start-up sequence sets the interface to LAN; the LAN client runs with it, so
    // that "Connect" works also before the interface dialog was ever opened.
    hooks.interfaceSetToLan.add([&com] { com.Start_LAN_Client(); });
    hooks.configLoaded.add([&com, panel](const HostConfig& config) {
        com.setRadiometerAddress(config.radiometerIp, com.radiometerPort());
        com.setUserPasswordChecksum(config.userPasswordChecksum);
        com.setSyncToGpsClock(config.syncToGpsClock != 0);
        panel->setTemperatureUnit(temperatureUnitFromSetting(config.temperatureUnit));
    });
    hooks.collectConfig.add([&com](HostConfig& config) { config.userPasswordChecksum = com.userPasswordChecksum(); });
    hooks.connectingText.add([&com, dialog, results](const QString& text) {
        if (!com.lanTestMark()) return;
        dialog->showScanText(text);
        results->setAction(text);
    });
    hooks.repeatLan.add([&com] { com.Queue_Retry_Command(); });
    hooks.lanLinkUp = [&com] { return com.linkUp(); };
    hooks.positionerPresent = [&com] { return com.snapshot().model.positionerPresent != 0; };

    QObject::connect(&form, &TForm1::temperatureUnitChanged, panel,
                     [panel](int unit) { panel->setTemperatureUnit(temperatureUnitFromSetting(unit)); });

    form.setActionHandler(ActionId::Connect, [&com, startConnection] {
        com.Clear_Client_Blocked();
        startConnection();
    });
    // Cutting the connection stops the LAN client; "Connect" starts it again.
    form.setActionHandler(ActionId::CutConnection, [&com] {
        com.Stop_LAN_Client();
        com.setLinkUp(false);
        parts().display->showLinkDown(QStringLiteral("Message: Radiometer disconnected by user!"));
    });
    // An exchange that finds no radiometer after the link was up: the link is lost.
    com.addFailureObserver([&form](uint8_t, ExchangeFailure why) {
        if (why != ExchangeFailure::NoConnection) return;
        form.uiBridge().post([] {
            if (parts().display) parts().display->showLinkLost();
        });
    });
    form.setActionHandler(ActionId::SerConf, [dialog] {
        dialog->FormShow();
        dialog->show();
        dialog->raise();
    });

    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&com] { stopLinkThreads(com); });
}

} // namespace kalto
