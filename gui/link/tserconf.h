#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/host_config.h"
#include "link/serial/com_map.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kalto {

class EthernetCom;

// "Define Serial / TCP-IP Interfaces": the interface choice; on the LAN side the
// radiometer's address and port, the LAN test, DNS use and the retry stop; on the serial
// side the COM port with the device behind each, the baud rate, the cable mode, the cable
// check and the port scan; automatic connection and clock synchronisation. Check boxes and
// radio buttons write their setting at once; the typed address and devices take effect
// with "Apply", "Connect" (and the tests and scans that use them); "Cancel" restores what
// the dialog held when it was opened.
class TSerConf : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool()> saveConfig;           // Files::Save_Config
        std::function<void()> connect;              // the connection procedure
        std::function<void()> enterDnsName;         // the "Enter Radiometer's DNS Name" box
        std::function<void()> scan;                 // the port scan without connecting
        std::function<ComMap()> comMap;             // the devices behind the COM ports
        std::function<void(const ComMap&)> storeComMap; // takes and keeps edited devices
    };

    TSerConf(HostConfig& config, EthernetCom& com, Actions actions, QWidget* parent = nullptr);

    // Fills the controls from the settings and remembers them for "Cancel".
    void FormShow();
    // Shows the texts of a LAN test in the scan field.
    void showScanText(const QString& text);
    void enableQuitRepetition();
    void refreshAddress();
    void setAutoConnect(bool on);
    // A scan chose this port (kNoPort: none) and set it up at this rate.
    void showPortChoice(int32_t port, int32_t baud);
    // The radiometer answered again: an error of an earlier attempt no longer stands.
    void connectionRestored();
    // A button of the network windows (host adapters, the radiometer's network, the
    // passwords): they belong to the LAN and stand in a row at the foot of its group.
    void addNetworkButton(QPushButton* button);

    // Controls (for the main window's wiring and the tests).
    QRadioButton* lanButton() const { return lan_; }
    QRadioButton* serialButton() const { return serial_; }
    QLineEdit* octet(int i) const { return octets_[static_cast<size_t>(i)]; }
    QLineEdit* portEdit() const { return port_; }
    QCheckBox* autoConnectBox() const { return autoConnect_; }
    QCheckBox* syncClockBox() const { return syncClock_; }
    QCheckBox* useDnsBox() const { return useDns_; }
    QPushButton* dnsNameButton() const { return dnsName_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* quitRepetitionButton() const { return quitRepetition_; }
    QLabel* scanField() const { return scan_; }
    QGroupBox* lanGroup() const { return lanBox_; }
    QGroupBox* serialGroup() const { return serialBox_; }
    QRadioButton* comButton(int port) const { return comPorts_[static_cast<size_t>(port - 1)]; }
    QLineEdit* deviceEdit(int port) const { return devices_[static_cast<size_t>(port - 1)]; }
    QComboBox* baudList() const { return baud_; }
    QRadioButton* cableButton(int mode) const { return cables_[static_cast<size_t>(mode)]; }
    QCheckBox* skipCableCheckBox() const { return skipCheck_; }
    QPushButton* scanButton() const { return scanPorts_; }

    void LANClick();
    void SerialClick();
    void AutoConnectClick();
    void SyncClockClick();
    void UseDNSClick();
    void TestLANClick();
    void QuitRepetitionClick();
    void ConnectClick();
    void ApplyClick();
    void CancelClick();
    void ScanClick();

private:
    struct Held {
        HostConfig config;
        uint16_t port = 7777;
        bool useDns = false;
        std::string dnsName;
        ComMap map;
    };
    // Takes the address and port fields into the settings; false when they do not parse.
    bool applyAddress();
    void showAddress(uint32_t address, uint16_t port);
    // The LAN test goes on with the first resolved address, or ends when there is none.
    void testResolvedAddress();
    void startLanTest();
    void buildSerialGroup();
    void showInterface(bool lan);
    void showSerialSettings();
    // Takes the device fields into the COM map.
    void applyDevices();
    void checkPort(int32_t port);

    HostConfig& config_;
    EthernetCom& com_;
    Actions actions_;
    Held held_;

    QGroupBox* lanBox_;
    QGroupBox* serialBox_;
    QRadioButton* lan_;
    QRadioButton* serial_;
    std::array<QLineEdit*, 4> octets_{};
    QLineEdit* port_;
    QCheckBox* autoConnect_;
    QCheckBox* syncClock_;
    QCheckBox* useDns_;
    QPushButton* dnsName_;
    QLabel* dnsText_;
    QPushButton* test_;
    QLabel* scan_;
    QPushButton* quitRepetition_;
    QHBoxLayout* networkRow_;
    std::array<QRadioButton*, kComPorts> comPorts_{};
    QButtonGroup* comGroup_;
    std::array<QLineEdit*, kComPorts> devices_{};
    QComboBox* baud_;
    std::array<QRadioButton*, 3> cables_{};
    QCheckBox* skipCheck_;
    QPushButton* scanPorts_;
};

} // namespace kalto
