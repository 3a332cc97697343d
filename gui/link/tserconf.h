#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/host_config.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kalto {

class EthernetCom;

// "Define Serial / TCP-IP Interfaces", LAN side: the interface choice, the radiometer's
// address and port, automatic connection, clock synchronisation, the LAN test, DNS use
// and the retry stop. Check boxes and radio buttons write their setting at once;
// "Cancel" restores what the dialog held when it was opened.
class TSerConf : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool()> saveConfig;           // Files::Save_Config
        std::function<void()> connect;              // the connection procedure
        std::function<void()> enterDnsName;         // the "Enter Radiometer's DNS Name" box
    };

    TSerConf(HostConfig& config, EthernetCom& com, Actions actions, QWidget* parent = nullptr);

    // Fills the controls from the settings and remembers them for "Cancel".
    void FormShow();
    // Shows the texts of a LAN test in the scan field.
    void showScanText(const QString& text);
    void enableQuitRepetition();
    void refreshAddress();
    void setAutoConnect(bool on);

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

private:
    struct Held {
        HostConfig config;
        uint16_t port = 7777;
        bool useDns = false;
        std::string dnsName;
    };
    // Takes the address and port fields into the settings; false when they do not parse.
    bool applyAddress();
    void showAddress(uint32_t address, uint16_t port);
    // The LAN test goes on with the first resolved address, or ends when there is none.
    void testResolvedAddress();
    void startLanTest();

    HostConfig& config_;
    EthernetCom& com_;
    Actions actions_;
    Held held_;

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
};

} // namespace kalto
