#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "netadmin/host_adapter.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace kalto {

class HostAdapters;
class HostNetworkChanger;
class OctetRow;

// "Host Adapter Settings": the first two active host adapters with their settings, and
// new address, mask and gateway for the ticked ones, applied through the system's tool.
class THostIPs : public QDialog {
    Q_OBJECT
public:
    struct Services {
        HostAdapters& adapters;
        HostNetworkChanger& changer;
        // Adapter discovery with the log, then the step on the UI thread (the discovery
        // may run elsewhere and take seconds).
        std::function<void(std::function<void()> then)> discover;
        std::function<void()> refreshInterfaceWindow;
    };
    static constexpr int kShownAdapters = 2;
    static constexpr int kCheckTicks = 5;
    static constexpr int kCheckIntervalMs = 1000;

    THostIPs(Services services, QWidget* parent = nullptr);

    void FormShow();
    void ApplyClick();
    void PeerToPeerClick(int adapter);
    void UseVPNClick();
    void CheckTimerTimer();

    // For the tests.
    QLabel* noAdapterLabel() const { return noAdapters_; }
    QGroupBox* adapterBox(int i) const { return panes_[size_t(i)].box; }
    QLabel* adapterInfo(int i) const { return panes_[size_t(i)].info; }
    QCheckBox* selectBox(int i) const { return panes_[size_t(i)].select; }
    OctetRow* addressRow(int i) const { return panes_[size_t(i)].address; }
    OctetRow* maskRow(int i) const { return panes_[size_t(i)].mask; }
    OctetRow* gatewayRow(int i) const { return panes_[size_t(i)].gateway; }
    QCheckBox* vpnBox() const { return vpn_; }
    QTimer* checkTimer() const { return checkTimer_; }

private:
    struct Pane {
        QGroupBox* box = nullptr;
        QLabel* info = nullptr;
        QCheckBox* select = nullptr;
        OctetRow* address = nullptr;
        OctetRow* mask = nullptr;
        OctetRow* gateway = nullptr;
    };
    Pane makePane(int i);
    void showAdapters();

    Services services_;
    std::vector<HostAdapter> shown_;
    std::array<Pane, kShownAdapters> panes_;
    QLabel* noAdapters_;
    QCheckBox* vpn_;
    QTimer* checkTimer_;
    int ticksLeft_ = 0;
};

} // namespace kalto
