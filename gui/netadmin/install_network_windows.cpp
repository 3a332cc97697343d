#include "gui/netadmin/install_network_windows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/link/tserconf.h"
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

// The interface dialog's row of network buttons, above its own buttons.
void addInterfaceButtons(TSerConf* dialog, THostIPs* hosts, TChangeNetwork* radiometer, TEthernetPW* passwords,
                         const std::function<void()>& discover) {
    auto* layout = qobject_cast<QVBoxLayout*>(dialog->layout());
    if (!layout) return;
    auto* row = new QHBoxLayout;
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"Host Adapters", [hosts, discover] {
             discover();
             open(hosts);
         }},
        {"Radiometer Network", [radiometer] { open(radiometer); }},
        {"Network Passwords", [passwords] { open(passwords); }},
    };
    for (const auto& [caption, action] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption), dialog);
        QObject::connect(button, &QPushButton::clicked, dialog, action);
        row->addWidget(button);
    }
    layout->insertLayout(layout->count() - 1, row);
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
    com.setHostIpRefresher(discover);
    form.hooks().discoverHostAdapters.add(discover);

    auto* dialog = form.findChild<TSerConf*>();
    QWidget* over = dialog ? static_cast<QWidget*>(dialog) : &form;
    auto refreshInterface = [dialog] {
        if (dialog) dialog->refreshAddress();
    };
    auto* hosts = new THostIPs({adapters, changer, discover, refreshInterface}, over);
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
    if (dialog) addInterfaceButtons(dialog, hosts, radiometer, passwords, discover);
}

} // namespace kalto
