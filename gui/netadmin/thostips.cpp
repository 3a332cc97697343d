/*
 * Shows up to two of the host's active network adapters, each in a pane with its report and
 * editable address, mask and gateway, and sends new settings for the ticked panes to the network
 * changer. After Apply, a one-second timer fires five times, and each time it rediscovers the
 * adapters and redraws the panes so that changes made by the system appear. shown_ holds the
 * adapters as last displayed, and pane i always belongs to shown_[i], so Apply uses the adapter
 * names from the last display, not a fresh list.
 */
#include "gui/netadmin/thostips.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/netadmin/octet_row.h"
#include "gui/link/window_room.h"
#include "netadmin/adapter_report.h"
#include "netadmin/host_adapters.h"
#include "netadmin/network_changer.h"

namespace kalto {

namespace {

// One "label: text" line per report entry, joined with newlines for the pane's label.
QString infoText(const HostAdapter& adapter) {
    QStringList lines;
    for (const auto& [label, text] : adapterReport(adapter))
        lines << QString::fromStdString(label) + QStringLiteral(": ") + QString::fromStdString(text);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

THostIPs::THostIPs(Services services, QWidget* parent) : QDialog(parent), services_(std::move(services)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("THostIPs"));
    setWindowTitle(QStringLiteral("Host Adapter Settings"));
    auto* layout = new QVBoxLayout(this);
    noAdapters_ = new QLabel(QString::fromLatin1(kNoActiveAdapters), this);
    layout->addWidget(noAdapters_);
    auto* row = new QHBoxLayout;
    // Both panes are built up front and only hidden or shown later, so indices into panes_ stay
    // valid whatever the adapter count.
    for (int i = 0; i < kShownAdapters; ++i) {
        panes_[size_t(i)] = makePane(i);
        row->addWidget(panes_[size_t(i)].box);
    }
    layout->addLayout(row);

    vpn_ = new QCheckBox(QStringLiteral("Use VPN if available"), this);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(vpn_);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    checkTimer_ = new QTimer(this);
    // Nothing starts the timer except ApplyClick.
    checkTimer_->setInterval(kCheckIntervalMs);
    connect(checkTimer_, &QTimer::timeout, this, &THostIPs::CheckTimerTimer);
    connect(vpn_, &QCheckBox::clicked, this, &THostIPs::UseVPNClick);
    connect(apply, &QPushButton::clicked, this, &THostIPs::ApplyClick);
    // Cancel only closes the window; settings already applied stay applied.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

THostIPs::Pane THostIPs::makePane(int i) {
    Pane pane;
    pane.box = new QGroupBox(QStringLiteral("Adapter %1").arg(i + 1), this);
    pane.info = new QLabel(pane.box);
    pane.info->setObjectName(QStringLiteral("AdapterInfo%1").arg(i + 1));
    pane.select = new QCheckBox(QStringLiteral("Select"), pane.box);
    // The pane number in each prefix gives every field a distinct object name, e.g. IP1_ and IP2_.
    pane.address = new OctetRow(QStringLiteral("IP%1_").arg(i + 1), pane.box);
    pane.mask = new OctetRow(QStringLiteral("SM%1_").arg(i + 1), pane.box);
    pane.gateway = new OctetRow(QStringLiteral("GW%1_").arg(i + 1), pane.box);
    pane.address->setNext(pane.mask);
    pane.mask->setNext(pane.gateway);
    auto* peer = new QPushButton(QStringLiteral("Peer-to-Peer Connection"), pane.box);
    auto* form = new QFormLayout(pane.box);
    form->addRow(pane.info);
    form->addRow(pane.select);
    form->addRow(QStringLiteral("IP address:"), pane.address);
    form->addRow(QStringLiteral("Subnet mask:"), pane.mask);
    form->addRow(QStringLiteral("Gateway:"), pane.gateway);
    form->addRow(peer);
    OctetRow* mask = pane.mask;
    // Clicking the first mask field fills the whole mask with kFilledSubnetMask; the lambda
    // captures the row pointer because the Pane itself is returned by value.
    connect(mask, &OctetRow::firstFieldClicked, this, [mask] { mask->setValue(kFilledSubnetMask); });
    // i is captured by value so each button acts on its own pane.
    connect(peer, &QPushButton::clicked, this, [this, i] { PeerToPeerClick(i); });
    return pane;
}

void THostIPs::FormShow() {
    // The VPN box shows the stored preference each time the window opens.
    vpn_->setChecked(services_.adapters.vpnAllowed());
    showAdapters();
}

void THostIPs::showAdapters() {
    shown_ = services_.adapters.adapters();
    // Adapters beyond the first two are dropped, so shown_ never outgrows panes_.
    if (shown_.size() > size_t(kShownAdapters)) shown_.resize(kShownAdapters);
    noAdapters_->setVisible(shown_.empty());
    for (size_t i = 0; i < panes_.size(); ++i) {
        Pane& pane = panes_[i];
        // A pane without an adapter is hidden and keeps whatever it showed before.
        pane.box->setVisible(i < shown_.size());
        if (i >= shown_.size()) continue;
        const HostAdapter& adapter = shown_[i];
        pane.info->setText(infoText(adapter));
        pane.address->setValue(adapter.address);
        pane.mask->setValue(adapter.mask);
        pane.gateway->setValue(adapter.gateway);
    }
}

void THostIPs::PeerToPeerClick(int adapter) {
    // After confirmation the gateway row takes the address row's texts field by field, as typed
    // rather than parsed.
    if (!TYesNoDialog::decide(QStringLiteral("Do you really want to overwrite|the current Standard Gateway address?|Overwrite"), this))
        return;
    Pane& pane = panes_[size_t(adapter)];
    pane.gateway->setTexts(pane.address->texts());
}

void THostIPs::ApplyClick() {
    // Only shown panes are walked, so a tick left on a hidden pane is ignored.
    for (size_t i = 0; i < shown_.size(); ++i) {
        const Pane& pane = panes_[i];
        if (!pane.select->isChecked()) continue;
        const auto address = pane.address->value();
        const auto mask = pane.mask->value();
        const auto gateway = pane.gateway->value();
        if (!address || !mask || !gateway) continue; // an adapter with an unreadable field is left alone
        // Each ticked adapter is changed on its own; a failure shows its message, and the loop
        // goes on to the next adapter.
        const ChangeOutcome outcome = services_.changer.apply({shown_[i].name, *address, *mask, *gateway, 1});
        if (!outcome.applied) TOKMess::PMess(QString::fromStdString(outcome.message), this);
    }
    // The check runs even when nothing was ticked or applied; a second Apply restarts the count at
    // kCheckTicks.
    ticksLeft_ = kCheckTicks;
    checkTimer_->start();
}

void THostIPs::UseVPNClick() { services_.adapters.setVpnAllowed(vpn_->isChecked()); }

void THostIPs::CheckTimerTimer() {
    // The count is decremented first: with kCheckTicks at 5 the timer fires five times, the fifth
    // firing stops it, and the refresh below still runs on that last firing.
    if (--ticksLeft_ <= 0) checkTimer_->stop();
    // The QPointer guards the continuation: if discovery finishes after the window is gone,
    // nothing is touched.
    auto shown = [window = QPointer<THostIPs>(this)] {
        if (!window) return;
        if (window->services_.refreshInterfaceWindow) window->services_.refreshInterfaceWindow();
        window->showAdapters();
    };
    // Without a discover service the refresh runs at once, on this tick.
    if (services_.discover) services_.discover(shown);
    else shown();
}

} // namespace kalto
