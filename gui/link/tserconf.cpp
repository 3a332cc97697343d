/*
 * Builds and runs the dialog that chooses between a LAN and a serial link to the radiometer and
 * edits the settings of each. The constructor lays out the interface choice, a TCP/IP group and a
 * serial group, and wires each control to its handler. FormShow has to run before each showing: it
 * copies the shared HostConfig and the link's port, DNS state and COM map into held_, then fills
 * the controls from them. Check boxes and radio buttons write config_ or the EthernetCom at once.
 * The typed octets, port and device names are taken in only by applyAddress and applyDevices.
 * CancelClick restores the dialog's own fields from held_.
 */
#include "gui/link/tserconf.h"
#include "gui/link/window_room.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/cp1252.h"
#include "common/ipv4.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/lan_frame.h"

namespace kalto {

namespace {
// The baud list offers these rates in this order. showSerialSettings and showPortChoice select by
// text, so a rate not in this list leaves the non-editable list's current item unchanged.
constexpr int kBaudRates[] = {38400, 57600, 115200};
// The index into this array is the cable mode stored in serialCableMode: 0 auto detect, 1
// six-line, 2 two-line.
constexpr const char* kCableCaptions[] = {"Auto Detect", "6 Line Com.", "2 Line Com."};
}

TSerConf::TSerConf(HostConfig& config, EthernetCom& com, Actions actions, QWidget* parent)
    : QDialog(parent), config_(config), com_(com), actions_(std::move(actions)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("TSerConf"));
    setWindowTitle(QStringLiteral("Define Serial / TCP-IP Interfaces"));

    auto* interfaceBox = new QGroupBox(tr("Interface"), this);
    lan_ = new QRadioButton(QStringLiteral("LAN"), interfaceBox);
    serial_ = new QRadioButton(QStringLiteral("Serial"), interfaceBox);
    auto* interfaceLayout = new QHBoxLayout(interfaceBox);
    interfaceLayout->addWidget(lan_);
    interfaceLayout->addWidget(serial_);

    auto* lanBox = new QGroupBox(tr("TCP / IP"), this);
    lanBox_ = lanBox;
    auto* grid = new QGridLayout(lanBox);
    grid->addWidget(new QLabel(tr("Radiometer IP:"), lanBox), 0, 0);
    auto* octetRow = new QHBoxLayout;
    // There are four edits, one per octet, and edit i shows byte i of the address (see
    // showAddress). The validator and the three-character limit restrict typing, but applyAddress
    // checks each value again.
    for (size_t i = 0; i < octets_.size(); ++i) {
        auto* edit = new QLineEdit(lanBox);
        edit->setObjectName(QStringLiteral("IP%1").arg(i + 1));
        edit->setValidator(new QIntValidator(0, 255, edit));
        edit->setMaxLength(3);
        edit->setFixedWidth(44);
        octets_[i] = edit;
        octetRow->addWidget(edit);
        // Only the first three octets get a dot and a focus jump. The last octet has no field
        // after it, so octets_[i + 1] stays in range.
        if (i + 1 < octets_.size()) {
            octetRow->addWidget(new QLabel(QStringLiteral("."), lanBox));
            // Three digits or Enter move on to the next octet.
            connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                // textEdited fires only on the user's typing, not on setText. Filling the fields
                // in showAddress therefore never moves the focus.
                if (text.size() == 3) octets_[i + 1]->setFocus();
            });
            connect(edit, &QLineEdit::returnPressed, this, [this, i] { octets_[i + 1]->setFocus(); });
        }
    }
    grid->addLayout(octetRow, 0, 1);
    grid->addWidget(new QLabel(tr("Port:"), lanBox), 1, 0);
    port_ = new QLineEdit(lanBox);
    port_->setObjectName(QStringLiteral("Port"));
    // The validator still lets an empty or partial field stand, which is why applyAddress checks
    // the range 1..65535 again.
    port_->setValidator(new QIntValidator(1, 65535, port_));
    port_->setFixedWidth(70);
    grid->addWidget(port_, 1, 1, Qt::AlignLeft);

    useDns_ = new QCheckBox(QStringLiteral("Use DNS"), lanBox);
    dnsName_ = new QPushButton(QStringLiteral("Enter Radiometer's DNS Name"), lanBox);
    dnsText_ = new QLabel(lanBox);
    dnsText_->setObjectName(QStringLiteral("DNSName"));
    grid->addWidget(useDns_, 2, 0);
    grid->addWidget(dnsName_, 2, 1, Qt::AlignLeft);
    grid->addWidget(dnsText_, 3, 1);

    test_ = new QPushButton(QStringLiteral("Test LAN Connections"), lanBox);
    scan_ = new QLabel(lanBox);
    scan_->setObjectName(QStringLiteral("ScanField"));
    scan_->setMinimumWidth(320);
    grid->addWidget(test_, 4, 0);
    grid->addWidget(scan_, 4, 1);
    quitRepetition_ = new QPushButton(QStringLiteral("Quit Conn. Repetition"), lanBox);
    // The button starts disabled. enableQuitRepetition turns it on and QuitRepetitionClick turns
    // it off again.
    quitRepetition_->setEnabled(false);
    grid->addWidget(quitRepetition_, 5, 0);
    // This row starts empty. addNetworkButton fills it at the foot of the LAN group.
    networkRow_ = new QHBoxLayout;
    grid->addLayout(networkRow_, 6, 0, 1, 2);

    autoConnect_ = new QCheckBox(QStringLiteral("Auto Connect"), this);
    syncClock_ = new QCheckBox(QStringLiteral("Sync. to Rad. GPS Clock"), this);

    auto* connectButton = new QPushButton(QStringLiteral("Connect"), this);
    auto* applyButton = new QPushButton(QStringLiteral("Apply"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(connectButton);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(interfaceBox);
    layout->addWidget(lanBox);
    // This call must come before serialBox_ is added to the layout, because it is what creates
    // serialBox_.
    buildSerialGroup();
    layout->addWidget(serialBox_);
    layout->addWidget(autoConnect_);
    layout->addWidget(syncClock_);
    layout->addLayout(buttons);

    connect(lan_, &QRadioButton::clicked, this, &TSerConf::LANClick);
    connect(serial_, &QRadioButton::clicked, this, &TSerConf::SerialClick);
    connect(autoConnect_, &QCheckBox::clicked, this, &TSerConf::AutoConnectClick);
    connect(syncClock_, &QCheckBox::clicked, this, &TSerConf::SyncClockClick);
    connect(useDns_, &QCheckBox::clicked, this, &TSerConf::UseDNSClick);
    connect(dnsName_, &QPushButton::clicked, this, [this] {
        // Without an enterDnsName action the button does nothing.
        if (actions_.enterDnsName) actions_.enterDnsName();
    });
    connect(test_, &QPushButton::clicked, this, &TSerConf::TestLANClick);
    connect(quitRepetition_, &QPushButton::clicked, this, &TSerConf::QuitRepetitionClick);
    connect(connectButton, &QPushButton::clicked, this, &TSerConf::ConnectClick);
    connect(applyButton, &QPushButton::clicked, this, &TSerConf::ApplyClick);
    connect(cancelButton, &QPushButton::clicked, this, &TSerConf::CancelClick);
}

void TSerConf::buildSerialGroup() {
    serialBox_ = new QGroupBox(tr("Serial"), this);
    auto* grid = new QGridLayout(serialBox_);
    // The ports and the cable modes are two choices in one box.
    comGroup_ = new QButtonGroup(serialBox_);
    auto* cableGroup = new QButtonGroup(serialBox_);
    // Button i stands for port i + 1, so COM1 is index 0. A click writes that 1-based number into
    // config_.serialPort.
    for (size_t i = 0; i < comPorts_.size(); ++i) {
        const int port = static_cast<int>(i) + 1;
        comPorts_[i] = new QRadioButton(QStringLiteral("COM%1").arg(port), serialBox_);
        comGroup_->addButton(comPorts_[i]);
        devices_[i] = new QLineEdit(serialBox_);
        devices_[i]->setObjectName(QStringLiteral("Device%1").arg(port));
        devices_[i]->setMinimumWidth(220);
        grid->addWidget(comPorts_[i], static_cast<int>(i), 0);
        grid->addWidget(devices_[i], static_cast<int>(i), 1);
        connect(comPorts_[i], &QRadioButton::clicked, this, [this, port] { config_.serialPort = port; });
    }
    baud_ = new QComboBox(serialBox_);
    for (int rate : kBaudRates) baud_->addItem(QString::number(rate));
    grid->addWidget(new QLabel(tr("Baud rate:"), serialBox_), 0, 2);
    grid->addWidget(baud_, 0, 3);
    // activated fires only on the user's choice, not on setCurrentText, so filling the list never
    // writes config_.baudRate.
    connect(baud_, &QComboBox::activated, this, [this] { config_.baudRate = baud_->currentText().toInt(); });
    for (size_t mode = 0; mode < cables_.size(); ++mode) {
        cables_[mode] = new QRadioButton(QString::fromLatin1(kCableCaptions[mode]), serialBox_);
        cableGroup->addButton(cables_[mode]);
        grid->addWidget(cables_[mode], static_cast<int>(mode) + 1, 3);
        // The cable mode is written as the button's index, matching the order of kCableCaptions.
        connect(cables_[mode], &QRadioButton::clicked, this,
                [this, mode] { config_.serialCableMode = static_cast<int32_t>(mode); });
    }
    skipCheck_ = new QCheckBox(QStringLiteral("Skip Cable Check"), serialBox_);
    grid->addWidget(skipCheck_, 4, 0, 1, 2);
    connect(skipCheck_, &QCheckBox::clicked, this, [this] { config_.skipCableCheck = skipCheck_->isChecked() ? 1 : 0; });
    scanPorts_ = new QPushButton(QStringLiteral("&Scan COM Ports"), serialBox_);
    grid->addWidget(scanPorts_, 4, 3);
    connect(scanPorts_, &QPushButton::clicked, this, &TSerConf::ScanClick);
}

void TSerConf::showInterface(bool lan) {
    lan_->setChecked(lan);
    serial_->setChecked(!lan);
    lanBox_->setVisible(lan);
    serialBox_->setVisible(!lan);
    // The test button is usable only while LAN is shown, and TestLANClick also returns early when
    // interfaceLan is 0.
    test_->setEnabled(lan);
    // The dialog takes the size of the group it shows: the other group's height would
    // otherwise be spread over the interface choice.
    adjustSize();
}

void TSerConf::addNetworkButton(QPushButton* button) {
    // The button is reparented into the LAN group, so showInterface hides and shows it along with
    // the other LAN controls.
    button->setParent(lanBox_);
    networkRow_->addWidget(button);
}

void TSerConf::showSerialSettings() {
    checkPort(config_.serialPort);
    // The device texts come from held_.map, so FormShow must have taken the COM map before this
    // runs.
    for (size_t i = 0; i < devices_.size(); ++i) devices_[i]->setText(QString::fromStdString(held_.map.devices[i]));
    baud_->setCurrentText(QString::number(config_.baudRate));
    for (size_t mode = 0; mode < cables_.size(); ++mode)
        cables_[mode]->setChecked(config_.serialCableMode == static_cast<int32_t>(mode));
    skipCheck_->setChecked(config_.skipCableCheck != 0);
}

void TSerConf::checkPort(int32_t port) {
    // With no port chosen no button is checked, which an exclusive group does not allow.
    comGroup_->setExclusive(false);
    for (size_t i = 0; i < comPorts_.size(); ++i) comPorts_[i]->setChecked(port == static_cast<int32_t>(i) + 1);
    comGroup_->setExclusive(true);
}

void TSerConf::applyDevices() {
    // Without a storeComMap action the edited device names go nowhere.
    if (!actions_.storeComMap) return;
    ComMap map;
    for (size_t i = 0; i < devices_.size(); ++i) {
        const std::string device = devices_[i]->text().trimmed().toStdString();
        // An empty or blank field falls back to the default ComMap's device for that index. For
        // example, clearing the COM2 field stores the default device of COM2.
        map.devices[i] = device.empty() ? ComMap{}.devices[i] : device;
    }
    actions_.storeComMap(map);
}

void TSerConf::showPortChoice(int32_t port, int32_t baud) {
    // The scan's port goes into config_ at once, as a click on its button would. The rate is only
    // shown and is not written to config_.baudRate.
    config_.serialPort = port;
    checkPort(port);
    // A two-line cable runs at 115200 whatever rate is configured; the list shows it.
    baud_->setCurrentText(QString::number(baud));
}

// Clears a test or error text that an earlier attempt left in the scan field.
void TSerConf::connectionRestored() { scan_->clear(); }

void TSerConf::ScanClick() {
    // Auto connect is switched off in both the box and the settings. The edited device names are
    // stored before the scan action runs.
    setAutoConnect(false);
    applyDevices();
    if (actions_.scan) actions_.scan();
}

void TSerConf::FormShow() {
    // The whole configuration is copied, although CancelClick restores only the fields this dialog
    // edits.
    held_.config = config_;
    held_.port = com_.radiometerPort();
    held_.useDns = com_.useDns();
    held_.dnsName = com_.dnsName();
    held_.map = actions_.comMap ? actions_.comMap() : ComMap{};
    showInterface(config_.interfaceLan != 0);
    showSerialSettings();
    // The address shown comes from config_, while the port comes from the link.
    showAddress(config_.radiometerIp, held_.port);
    autoConnect_->setChecked(config_.autoConnect != 0);
    syncClock_->setChecked(config_.syncToGpsClock != 0);
    useDns_->setChecked(held_.useDns);
    dnsName_->setEnabled(held_.useDns);
    // The DNS name is held in CP1252 and converted to UTF-8 for display.
    dnsText_->setText(QString::fromStdString(cp1252ToUtf8(held_.dnsName)));
}

void TSerConf::showAddress(uint32_t address, uint16_t port) {
    // Octet i is byte i of the address, least significant first. For example, 0x0100A8C0 shows as
    // 192, 168, 0, 1.
    for (size_t i = 0; i < octets_.size(); ++i) octets_[i]->setText(QString::number((address >> (8 * i)) & 0xFF));
    port_->setText(QString::number(port));
}

void TSerConf::refreshAddress() { showAddress(com_.radiometerAddress(), com_.radiometerPort()); }

void TSerConf::showScanText(const QString& text) { scan_->setText(text); }

void TSerConf::enableQuitRepetition() { quitRepetition_->setEnabled(true); }

// This sets the box and the setting together. setChecked does not emit clicked, so
// AutoConnectClick would not run on its own.
void TSerConf::setAutoConnect(bool on) {
    autoConnect_->setChecked(on);
    config_.autoConnect = on ? 1 : 0;
}

// Nothing is written unless all four octets and the port parse. With the third octet blank, for
// example, it returns false and leaves config_ and the link unchanged.
bool TSerConf::applyAddress() {
    std::array<uint8_t, 4> octets{};
    for (size_t i = 0; i < octets_.size(); ++i) {
        bool ok = false;
        const int v = octets_[i]->text().toInt(&ok);
        if (!ok || v < 0 || v > 255) return false;
        octets[i] = static_cast<uint8_t>(v);
    }
    bool ok = false;
    const int port = port_->text().toInt(&ok);
    if (!ok || port < 1 || port > 65535) return false;
    // The address goes into config_ and, together with the port, to the link. Only the link keeps
    // the port.
    config_.radiometerIp = ipv4FromOctets(octets[0], octets[1], octets[2], octets[3]);
    com_.setRadiometerAddress(config_.radiometerIp, static_cast<uint16_t>(port));
    return true;
}

void TSerConf::LANClick() {
    // Choosing LAN starts the LAN client at once, without waiting for Apply or Connect.
    config_.interfaceLan = 1;
    showInterface(true);
    com_.Start_LAN_Client();
}

void TSerConf::SerialClick() {
    config_.interfaceLan = 0;
    showInterface(false);
    // Choosing serial stops the LAN client at once.
    com_.Stop_LAN_Client();
}

void TSerConf::AutoConnectClick() { config_.autoConnect = autoConnect_->isChecked() ? 1 : 0; }

void TSerConf::SyncClockClick() {
    config_.syncToGpsClock = syncClock_->isChecked() ? 1 : 0;
    // The setting is stored in config_ and passed to the link straight away.
    com_.setSyncToGpsClock(config_.syncToGpsClock != 0);
}

void TSerConf::UseDNSClick() {
    // Only the link's DNS flag changes here, since config_ holds no DNS setting. CancelClick
    // restores the flag from held_.
    com_.setUseDns(useDns_->isChecked());
    dnsName_->setEnabled(useDns_->isChecked());
    dnsText_->setText(QString::fromStdString(cp1252ToUtf8(com_.dnsName())));
}

void TSerConf::TestLANClick() {
    if (config_.interfaceLan == 0) return;
    // The LAN test mark stays set for the whole test. It is cleared on each early end: an address
    // that does not parse, or a DNS name that does not resolve.
    com_.setLanTestMark(true);
    if (com_.useDns()) {
        // The resolver may take seconds; the dialog stays responsive meanwhile.
        com_.Resolve_DNS_Name_Then([this](size_t) { testResolvedAddress(); });
        return;
    }
    if (!applyAddress()) {
        com_.setLanTestMark(false);
        return;
    }
    startLanTest();
}

void TSerConf::testResolvedAddress() {
    const auto list = com_.resolvedAddresses();
    if (list.empty()) {
        showScanText(QStringLiteral("Could not resolve DNS address: %1")
                         .arg(QString::fromStdString(cp1252ToUtf8(com_.dnsName()))));
        com_.setLanTestMark(false);
        return;
    }
    // Only the first resolved address and its port are used. They go to the link and the fields,
    // but not to config_.
    com_.setRadiometerAddress(list.front().first, list.front().second);
    showAddress(list.front().first, list.front().second);
    startLanTest();
}

void TSerConf::startLanTest() {
    showScanText(QString::fromStdString(dottedAddress(com_.radiometerAddress())) + QLatin1Char(':') +
                 QString::number(com_.radiometerPort()));
    com_.Start_LAN_Client();
    // This only starts the LAN client and queues a power status request. The result arrives later,
    // not from this call.
    com_.Queue_Command(GET_PW_STATUS);
}

void TSerConf::QuitRepetitionClick() {
    com_.Quit_Conn_Repetition();
    quitRepetition_->setEnabled(false);
}

void TSerConf::ConnectClick() {
    // The result of applyAddress is not checked. If the fields do not parse, the previous address
    // stays and the dialog still closes and connects.
    applyAddress();
    applyDevices();
    close();
    // The order is: fields taken in, dialog closed, settings saved, the link's client block
    // cleared, and only then the connection procedure started.
    if (actions_.saveConfig) actions_.saveConfig();
    com_.Clear_Client_Blocked();
    if (actions_.connect) actions_.connect();
}

void TSerConf::ApplyClick() {
    applyAddress();
    applyDevices();
    if (actions_.saveConfig) actions_.saveConfig();
}

void TSerConf::CancelClick() {
    // Only the fields this dialog edits: other windows may have changed the rest meanwhile.
    const bool backToLan = held_.config.interfaceLan != 0 && config_.interfaceLan == 0;
    config_.interfaceLan = held_.config.interfaceLan;
    config_.autoConnect = held_.config.autoConnect;
    config_.syncToGpsClock = held_.config.syncToGpsClock;
    config_.radiometerIp = held_.config.radiometerIp;
    config_.serialPort = held_.config.serialPort;
    config_.baudRate = held_.config.baudRate;
    config_.serialCableMode = held_.config.serialCableMode;
    config_.skipCableCheck = held_.config.skipCableCheck;
    // The link gets back the held address and held port, undoing any Apply or resolved address.
    com_.setRadiometerAddress(held_.config.radiometerIp, held_.port);
    com_.setUseDns(held_.useDns);
    com_.setDnsName(held_.dnsName);
    com_.setSyncToGpsClock(held_.config.syncToGpsClock != 0);
    // The COM map is stored back only when both actions exist and the current devices differ from
    // the held ones.
    if (actions_.storeComMap && actions_.comMap && actions_.comMap().devices != held_.map.devices)
        actions_.storeComMap(held_.map);
    if (backToLan) com_.Start_LAN_Client();
    close();
}

} // namespace kalto
