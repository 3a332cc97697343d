/*
 * Edits the radiometer's address, mask, gateway and port. FormShow queues GET_SERVER_IPS, and
 * showSettings fills the fields when that reply arrives. SendClick validates the fields and asks
 * for the administrator password. It then stores the new settings in the link's command arguments
 * and queues SET_SERVER_IPS. The octet rows are chained so that focus runs from the address to the
 * mask to the gateway.
 */
#include "gui/netadmin/tchangenetwork.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include "gui/app/tokmess.h"
#include "gui/netadmin/octet_row.h"
#include "gui/link/window_room.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "netadmin/radiometer_network.h"

namespace kalto {

TChangeNetwork::TChangeNetwork(EthernetCom& com, std::function<bool()> askAdministrator, QWidget* parent)
    : QDialog(parent), com_(com), askAdministrator_(std::move(askAdministrator)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("TChangeNetwork"));
    setWindowTitle(QStringLiteral("Change Radiometer Network Settings"));
    address_ = new OctetRow(QStringLiteral("IP"), this);
    mask_ = new OctetRow(QStringLiteral("SM"), this);
    gateway_ = new OctetRow(QStringLiteral("GW"), this);
    address_->setNext(mask_);
    mask_->setNext(gateway_);
    port_ = new QLineEdit(this);
    port_->setObjectName(QStringLiteral("Port"));
    // The validator limits what can be typed. SendClick still checks the range because empty text
    // converts to 0.
    port_->setValidator(new QIntValidator(1, 65535, port_));
    auto* send = new QPushButton(QStringLiteral("Send to Radiometer"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("IP address:"), address_);
    layout->addRow(QStringLiteral("Subnet mask:"), mask_);
    layout->addRow(QStringLiteral("Gateway:"), gateway_);
    layout->addRow(QStringLiteral("Port:"), port_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    layout->addRow(buttons);

    // Clicking the mask's first field replaces the whole mask with kFilledSubnetMask.
    connect(mask_, &OctetRow::firstFieldClicked, this, [this] { mask_->setValue(kFilledSubnetMask); });
    connect(gateway_, &OctetRow::fieldLeft, this, [this] {
        // When the gateway row loses focus, gatewayAfterLeaving decides from both rows whether to
        // fill it in. An empty result leaves the gateway untouched.
        if (const auto copied = gatewayAfterLeaving(gateway_->texts(), address_->texts())) gateway_->setTexts(*copied);
    });
    connect(send, &QPushButton::clicked, this, &TChangeNetwork::SendClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void TChangeNetwork::FormShow() {
    resize(263, 107);
    if (QWidget* over = parentWidget()) move(over->geometry().center() - rect().center());
    // The fields keep their previous values until the reply arrives.
    com_.Queue_Command(GET_SERVER_IPS);
}

void TChangeNetwork::showSettings(const ServerIpsReply& settings) {
    address_->setValue(settings.address);
    mask_->setValue(settings.mask);
    gateway_->setValue(settings.gateway);
    port_->setText(QString::number(settings.port));
}

void TChangeNetwork::SendClick() {
    const auto address = address_->value();
    const auto mask = mask_->value();
    const auto gateway = gateway_->value();
    const int port = port_->text().toInt();
    // For example, an empty port becomes 0 and is rejected, as is any octet that does not parse.
    // The dialog then stays open for correction.
    if (!address || !mask || !gateway || port < 1 || port > 65535) {
        TOKMess::PMess(QStringLiteral("The network settings are not complete!|Check the fields...|Invalid Entry"), this);
        return;
    }
    // An empty administrator check counts as a refusal.
    if (askAdministrator_ && askAdministrator_()) {
        com_.editArguments([&](CommandArguments& a) {
            a.newServer = ServerSettings{*address, *mask, *gateway, static_cast<uint16_t>(port)};
        });
        com_.Queue_Command(SET_SERVER_IPS);
    } else {
        TOKMess::PMess(QString::fromLatin1(kAdministratorRefusedMessage), this);
    }
    // The dialog closes after both a send and a refusal, but not after invalid input.
    close();
}

} // namespace kalto
