#pragma once
// The "Channel Voltages" page of TDiag: records the radiometer's raw detector voltages
// with its housekeeping values, averages them, draws five of them and saves or loads
// them as detector voltage files.
#include <QString>
#include <functional>

#include "gui/positioner/diag_page.h"
#include "positioner/voltages/monitor_view.h"
#include "positioner/voltages/voltage_monitor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kalto {

class VoltageChart;

class TVoltagePage : public DiagPage {
    Q_OBJECT
public:
    TVoltagePage(DiagServices& services, QWidget* parent = nullptr);

    // Asks for a file name ("" when cancelled); tests answer without a dialog.
    using FileChooser = std::function<QString(const QString& title, const QString& filter, bool save)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    const VoltageMonitor& monitor() const { return monitor_; }
    VoltageChart* chart() const { return chart_; }
    QTimer* pollTimer() const { return pollTimer_; }
    const MonitorViewStack& views() const { return views_; }

    // The handlers, named after the controls.
    void ButDiagStartMAClick();
    void ButDiagStopMAClick();
    void ButDiagResWinMAClick();
    void ButDiagZoomMAClick();
    void ButDiagVertMAClick();
    void ButDiagVoltSaveMAClick();
    void ButDiagVoltLoadMAClick();
    // A GET_CHAN_VOLTS reading, on this thread.
    void processReading(const std::vector<float>& reading);

    void windowShown(bool connected) override;
    void pageActivated() override;
    bool allowsLeave() const override;
    void closeStep(DiagCloseStep step) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void listenToReplies();
    void fillReceivers(int receivers, const float* frequencies, bool circular);
    void resetDisplay();
    void redrawFromStore();
    void showPanels();
    void pushView(const MonitorView& view);
    void centreOnPanel(QLabel* panel);
    int selectedReceiver() const;

    DiagServices& services_;
    VoltageMonitor monitor_;
    MonitorViewStack views_;
    int storeReceivers_ = 1;
    FileChooser chooseFile_;

    VoltageChart* chart_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* vertical_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* load_ = nullptr;
    QComboBox* integration_ = nullptr;
    QComboBox* spans_ = nullptr;
    QComboBox* receivers_ = nullptr;
    QLineEdit* maxSamples_ = nullptr;
    QLineEdit* rate_ = nullptr;
    QLineEdit* centreSpan_ = nullptr;
    QLabel* horLabel_ = nullptr;
    QLabel* vertLabel_ = nullptr;
    QLabel* horPol_ = nullptr;
    QLabel* vertPol_ = nullptr;
    QLabel* recTemp_ = nullptr;
    QLabel* envTemp_ = nullptr;
    QLabel* pressure_ = nullptr;
    QLabel* samples_ = nullptr;
    QLabel* measTime_ = nullptr;
    QLabel* cursorValue_ = nullptr;
    QLabel* savedFile_ = nullptr;
    QLabel* loadedFile_ = nullptr;
};

} // namespace kalto
