#pragma once
// TForm1, the main window. It owns the program state of the run (directories, settings,
// operating mode, connection text) and every secondary window lives until it closes.
//
// How a subsystem joins the main window without editing it:
//   * In gui/app/subsystem_windows.cpp add one line to installSubsystemWindows() that
//     calls your own install function, e.g. installMeasDefWindows(form), implemented in
//     your gui/<sub> library (the kalto executable links every kalto_gui_* target).
//   * Actions: form.action(ActionId::MeasureDef) gives the QAction shared by menu and
//     tool bar. form.setActionHandler(ActionId::MeasureDef, [w] { w->show(); }) registers
//     the opener and enables the action (actions without a handler stay disabled).
//     Guarded actions (DataTrans, StopPositioner) refuse with the operator message by
//     themselves and call your handler only when the link allows it.
//   * Monitor panels and charts: form.addMonitorPanel(widget, row, column, rowSpan,
//     columnSpan) places them in the central grid; form.monitorLayout() gives the grid.
//   * Timers and start-up work: form.hooks() (MainHooks) holds the named hooks that the
//     start-up sequence and the timers call; form.timer(MainTimer::RepeatLAN) gives a timer.
//   * Status bars: form.setStatusField(StatusField::Mode, "Mode: STANDBY").
//   * Worker threads show results through form.uiBridge().runSync(step).
//   * Dialogs: TOKMess::PMess, TYesNoDialog::decide, form.attention(), form.progressView(),
//     form.enterBox(). Tests answer modal questions through ModalAnswers.
#include <QIcon>
#include <QMainWindow>
#include <QSize>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/host_config.h"
#include "app/operating_mode.h"
#include "app/work_dirs.h"
#include "common/program_version.h"
#include "gui/app/main_actions.h"
#include "gui/app/main_hooks.h"
#include "gui/app/main_status.h"
#include "gui/app/main_timers.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QScreen;
class QStatusBar;
class QTimer;

namespace kalto {

class InstanceLock;
class InstancePanels;
class QtUiBridge;
class TAppSize;
class TAttention;
class TEnterBox;
class TMatrixFile;
class TProgressView;
class TWarning;
class UiBridge;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        std::string workingDirectory; // empty: the process's current directory
        std::string lockDirectory;    // empty: the user's runtime directory
    };

    explicit TForm1(const Options& options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The one main window of the run (nullptr before it is built and after it is gone).
    static TForm1* instance();

    // --- extension points ---
    QAction* action(ActionId id) const;
    void setActionHandler(ActionId id, std::function<void()> handler);
    void addMonitorPanel(QWidget* panel, int row, int column, int rowSpan = 1, int columnSpan = 1);
    QGridLayout* monitorLayout() const;
    MainHooks& hooks() { return hooks_; }
    QTimer* timer(MainTimer which) const;
    void setStatusField(StatusField field, const QString& text);
    QString statusField(StatusField field) const;
    UiBridge& uiBridge();

    // --- program state ---
    const WorkDirs& dirs() const { return dirs_; }
    HostConfig& config() { return config_; }
    OperatingMode& operatingMode() { return operatingMode_; }
    float hostVersion() const { return kProgramVersion; }
    bool singleInstance() const { return singleInstance_; }
    const std::string& connectionText() const { return connectionText_; }
    void setConnectionText(const std::string& text) { connectionText_ = text; }
    int animationCounter() const { return animationCounter_; }
    int temperatureUnit() const;
    QSize clientSizeChoice() const { return layoutSize_; }
    int sizeChoice() const { return sizeChoice_; }

    // --- operations ---
    bool Save_Config();
    void Load_Config();
    // Lays the window out for a client size (raised to the minimum) and centres it.
    void layOutFor(QSize requested);
    // Shows the blinking continue button while a measurement is halted.
    void setContinueBlinking(bool on);
    bool instancePanelsVisible() const;
    InstancePanels& instancePanels() const { return *instancePanels_; }

    // --- the shared dialogs, made once with the main window ---
    TWarning* warning() const { return warning_; }
    TMatrixFile* matrixFile() const { return matrixFile_; }
    TAttention* attention() const { return attention_; }
    TProgressView* progressView() const { return progressView_; }
    TEnterBox* enterBox() const { return enterBox_; }
    TAppSize* appSize() const { return appSize_; }

    // --- timer handlers (public so tests can tick them) ---
    void StartTimerTimer();
    void LocTimeDateTimer();
    void ConnectingTimer();
    void RepeatLANTimer();
    void MeasurementTimerTimer();
    void BlinkTimer();

signals:
    void temperatureUnitChanged(int unit);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildCentralArea();
    void buildStatusBars();
    void buildClockAndUnit(QStatusBar* bar);
    void buildTimers();
    void buildDialogs();
    void runAction(ActionId id);
    bool guardAllows(ActionGuard guard);
    bool acquireInstanceLock(const std::string& lockDirectory);
    void readWindowSize(const QSize& screen);
    void applySizeChoice(int choice);
    void centre();
    void fitAutomaticSize(const QScreen& screen);
    void SaveConfigurationExecute();
    void ScreenSizeExecute();

    static TForm1* instance_;

    std::unique_ptr<InstanceLock> instanceLock_;
    bool singleInstance_ = false;
    WorkDirs dirs_;
    HostConfig config_;
    OperatingMode operatingMode_;
    std::string connectionText_ = "TCP / IP: ";
    int animationCounter_ = 0;
    int sizeChoice_ = 0;
    QSize layoutSize_;
    bool blinkPhase_ = false;
    QIcon continueIcon_;
    QIcon blinkIcon_;
    bool centredOnce_ = false;
    bool framedOnce_ = false;

    MainHooks hooks_;
    std::array<QAction*, static_cast<size_t>(ActionId::Count)> actions_{};
    std::array<std::function<void()>, static_cast<size_t>(ActionId::Count)> handlers_{};
    std::array<QTimer*, static_cast<size_t>(MainTimer::Count)> timers_{};
    std::array<QLabel*, static_cast<size_t>(StatusField::Count)> statusLabels_{};
    QGridLayout* monitorLayout_ = nullptr;
    InstancePanels* instancePanels_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QComboBox* temperatureUnit_ = nullptr;
    QtUiBridge* uiBridge_ = nullptr;

    TWarning* warning_ = nullptr;
    TMatrixFile* matrixFile_ = nullptr;
    TAttention* attention_ = nullptr;
    TProgressView* progressView_ = nullptr;
    TEnterBox* enterBox_ = nullptr;
    TAppSize* appSize_ = nullptr;
};

} // namespace kalto
