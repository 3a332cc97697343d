#include "gui/netadmin/install_network_windows.h"

#include <QPointer>
#include <QPushButton>

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/link/tserconf.h"
#include "gui/netadmin/adapter_discovery.h"
#include "gui/netadmin/passwords/tpassword.h"
#include "gui/netadmin/tchangenetwork.h"
#include "gui/netadmin/tethernetpw.h"
#include "gui/netadmin/thostips.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "netadmin/host_adapters.h"
#include "netadmin/network_changer.h"
#include "netadmin/passwords/password_rules.h"

namespace kalto {

namespace {

// Opens a window the way the program's other windows open: filled, shown, in front.
template <typename Window> void open(Window* window) {
    window->FormShow();
    window->show();
    window->raise();
}

// The network buttons of the interface dialog. The host adapter window opens once a
// fresh discovery has found the adapters it shows.
void addInterfaceButtons(TSerConf* dialog, THostIPs* hosts, TChangeNetwork* radiometer, TEthernetPW* passwords,
                         AdapterDiscovery* discovery) {
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"Host Adapters", [hosts, discovery] { discovery->refresh([hosts = QPointer<THostIPs>(hosts)] {
             if (hosts) open(hosts.data());
         }); }},
        {"Radiometer Network", [radiometer] { open(radiometer); }},
        {"Network Passwords", [passwords] { open(passwords); }},
    };
    for (const auto& [caption, action] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption), dialog);
        QObject::connect(button, &QPushButton::clicked, dialog, action);
        dialog->addNetworkButton(button);
    }
}

} // namespace

void installNetworkWindows(TForm1& form) {
    EthernetCom& com = ethernetCom();
    HostAdapters& adapters = hostAdapters();
    static SystemNetworkChanger changer;

    const std::string logDirectory = form.dirs().log;
    auto discover = [&com, &adapters, logDirectory] {
        DiscoveryRequest request{true, logDirectory, std::nullopt};
        if (com.useDns()) request.dnsName = com.dnsName();
        adapters.Get_Current_IP_Settings(request, files());
    };
    com.setHostAddressChooser([&adapters](uint32_t destination) {
        return adapterAddressTowards(adapters.adapters(), destination);
    });
    // The LAN thread refreshes on its own thread; the windows and the start-up never
    // wait for a discovery.
    com.setHostIpRefresher(discover);
    auto* discovery = new AdapterDiscovery(discover, &form);
    form.hooks().discoverHostAdapters.add([discovery] { discovery->refresh(); });

    auto* dialog = form.findChild<TSerConf*>();
    QWidget* over = dialog ? static_cast<QWidget*>(dialog) : &form;
    auto refreshInterface = [dialog] {
        if (dialog) dialog->refreshAddress();
    };
    auto refreshThen = [discovery](std::function<void()> then) { discovery->refresh(std::move(then)); };
    auto* hosts = new THostIPs({adapters, changer, refreshThen, refreshInterface}, over);
    auto* radiometer = new TChangeNetwork(
        com, [&form] { return TPassword::check_password(int(PasswordLevel::Administrator), &form); }, over);
    auto* passwords = new TEthernetPW(com, [&form] { return form.Save_Config(); }, &form);

    com.addReplyListener(GET_SERVER_IPS, [radiometer](uint8_t, const Reply& reply) {
        radiometer->showSettings(std::get<ServerIpsReply>(reply));
    });
    // The adopted address is the one the configuration keeps (and the interface dialog shows).
    com.addReplyListener(SET_SERVER_IPS, [&form, &com, refreshInterface](uint8_t, const Reply&) {
        form.config().radiometerIp = com.radiometerAddress();
        refreshInterface();
    });
    if (dialog) addInterfaceButtons(dialog, hosts, radiometer, passwords, discovery);
}

} // namespace kalto
