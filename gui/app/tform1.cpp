/*
 * Builds the main window from tables of actions, menus, tool-bar groups, status fields and timers,
 * then takes the single-instance lock, prepares the working directories and default settings, and
 * sizes the window. Every action passes through runAction, which checks the action's link guard
 * and then calls the registered handler or reports that the function is not available. Closing
 * asks for confirmation and saves the configuration. The window is centred on its first show and
 * again on the first paint after it gains a frame.
 */
#include "gui/app/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/instance_lock.h"
#include "fileio/files.h"
#include "gui/app/instance_panels.h"
#include "gui/app/monitor_area.h"
#include "gui/app/qt_ui_bridge.h"
#include "gui/app/tappsize.h"
#include "gui/app/tattention.h"
#include "gui/app/tenterbox.h"
#include "gui/app/tmatrixfile.h"
#include "gui/app/tokmess.h"
#include "gui/app/tprogressview.h"
#include "gui/app/twarning.h"
#include "gui/app/tyesnodialog.h"
#include "gui/app/window_placement.h"

namespace kalto {

// Set by the constructor and cleared by the destructor. Code that has no reference to the window,
// such as the PNG export, reads it through instance().
TForm1* TForm1::instance_ = nullptr;

namespace {
constexpr auto kNotConnected = "Not connected to radiometer!| |No Connection";
constexpr auto kNoPositioner = "No positioner detected!| |No Positioner";
constexpr auto kLeaveQuestion = "You really want to leave the program?| |Leave Program";
constexpr auto kLeaveWhileStoring =
    "You really want to leave the program? Storing of the measurement data stops,|the radiometer goes on "
    "measuring.|Leave Program";
// The %1 takes the action's caption, which becomes the message title.
constexpr auto kNotAvailable = "This function is not available yet| |%1";

// Turns an enum id into an index for the per-id arrays. Those arrays are sized by each enum's
// Count entry, so ids must stay below it.
size_t index(auto id) { return static_cast<size_t>(id); }

QLabel* statusLabel(const QString& text, int width, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(width);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}
// The second image of the blinking continue button: the same symbol on a lit background.
QIcon highlighted(const QIcon& icon) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 200, 0));
    painter.drawRoundedRect(pixmap.rect(), 6, 6);
    // The symbol is drawn 4 pixels inside the 32 by 32 square, which leaves a lit border around
    // it.
    icon.paint(&painter, pixmap.rect().adjusted(4, 4, -4, -4));
    return QIcon(pixmap);
}
} // namespace

TForm1::TForm1(const Options& options, QWidget* parent) : QMainWindow(parent) {
    // Set first, so that code called while the window is still being built can already reach it
    // through instance().
    instance_ = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProgramCaption.data(), kProgramCaption.size()));
    uiBridge_ = new QtUiBridge(this);

    // The order matters. Menus and the tool bar use the actions, and the status bars go into the
    // layout made by buildCentralArea. setStatusField below also needs the status labels to exist.
    buildActions();
    buildMenus();
    buildToolBar();
    buildCentralArea();
    buildStatusBars();
    buildTimers();
    buildDialogs();

    singleInstance_ = acquireInstanceLock(options.lockDirectory);
    // When the lock is not obtained, the instance panels are shown in the central area.
    if (!singleInstance_) instancePanels_->showPanels();

    const std::string working =
        options.workingDirectory.empty() ? QDir::currentPath().toStdString() : options.workingDirectory;
    dirs_ = WorkDirs::below(working);
    dirs_.create();
    files().setLogDirectory(dirs_.log);
    // The settings start as defaults for the working directory; the constructor loads no saved
    // configuration.
    config_ = HostConfig::defaultsFor(dirs_.working);

    setStatusField(StatusField::Mode, QStringLiteral("Mode: DISCONNECTED"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    readWindowSize(screen ? screen->size() : QSize());
}

TForm1::~TForm1() {
    if (instance_ == this) instance_ = nullptr;
}

TForm1* TForm1::instance() { return instance_; }

void TForm1::buildActions() {
    for (const ActionSpec& entry : mainActions()) {
        auto* a = new QAction(style()->standardIcon(entry.icon), QString::fromLatin1(entry.caption), this);
        a->setObjectName(QString::fromLatin1(entry.name));
        if (entry.toolText[0] != '\0') a->setIconText(QString::fromLatin1(entry.toolText));
        a->setToolTip(QString::fromLatin1(entry.hint));
        a->setStatusTip(QString::fromLatin1(entry.hint));
        const ActionId id = entry.id;
        connect(a, &QAction::triggered, this, [this, id] { runAction(id); });
        // Each action is stored at its id, so action(id) and the menu and tool-bar builders can
        // find it by id.
        actions_[index(id)] = a;
    }
    continueIcon_ = action(ActionId::ContinueMeasurement)->icon();
    blinkIcon_ = highlighted(continueIcon_);
    // These three actions are handled by the main window itself; other actions receive their
    // handlers through setActionHandler.
    setActionHandler(ActionId::SaveConfiguration, [this] { SaveConfigurationExecute(); });
    setActionHandler(ActionId::ScreenSize, [this] { ScreenSizeExecute(); });
    setActionHandler(ActionId::Quit, [this] { close(); });
}

void TForm1::buildMenus() {
    // Menus are created in MainMenu order, and each lists its actions in table order. The tool bar
    // later receives the same QAction objects.
    for (int m = 0; m < static_cast<int>(MainMenu::Count); ++m) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(menuTitle(static_cast<MainMenu>(m))));
        for (const ActionSpec& entry : mainActions())
            if (static_cast<int>(entry.menu) == m) menu->addAction(actions_[index(entry.id)]);
    }
}

void TForm1::buildToolBar() {
    QToolBar* bar = addToolBar(tr("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(22, 22));
    // All buttons must fit the smallest layout width (1024) without an overflow menu.
    QFont small = bar->font();
    // For example, a 10-point font becomes 8.5 points.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    bar->setFont(small);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    int lastGroup = -1;
    // Groups 0 to 15 are walked in order, so buttons are ordered by group first and then by table
    // order. An entry whose group lies outside that range gets no button. Separators fall only
    // between groups: entries A and B in group 0 and C in group 2 give A B | C.
    for (int group = 0; group < 16; ++group) {
        for (const ActionSpec& entry : mainActions()) {
            if (entry.toolGroup != group) continue;
            if (lastGroup != -1 && lastGroup != group) bar->addSeparator();
            lastGroup = group;
            bar->addAction(actions_[index(entry.id)]);
        }
    }
}

void TForm1::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);

    // The panels share the width they are given; only below the smallest width they were
    // laid out for, or when a window is chosen smaller than its panels, do they scroll.
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("MonitorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The monitor area resizes with the scroll area, and panels go into its grid through
    // addMonitorPanel.
    auto* monitors = new MonitorArea(scroll);
    scroll->setWidget(monitors);
    monitorLayout_ = monitors->grid();
    layout->addWidget(scroll, 1);
    setCentralWidget(central);
    // The instance panels are children of the central widget and are shown only when the instance
    // lock is not obtained.
    instancePanels_ = new InstancePanels(central);
}

void TForm1::buildStatusBars() {
    auto* upper = new QStatusBar(centralWidget());
    upper->setObjectName(QStringLiteral("StatusBar2"));
    upper->setSizeGripEnabled(false);
    // The upper bar goes into the central layout under the monitor scroll area, so it sits above
    // the window's own status bar.
    centralWidget()->layout()->addWidget(upper);
    QStatusBar* lower = statusBar();
    lower->setObjectName(QStringLiteral("StatusBar1"));
    for (const StatusFieldSpec& entry : statusFields()) {
        // Each field goes to the bar its table entry names and is stored at its field id, where
        // setStatusField finds it.
        QStatusBar* bar = entry.bar == StatusBar::Lower ? lower : upper;
        QLabel* label = statusLabel(QString::fromLatin1(entry.initialText), entry.width, bar);
        bar->addWidget(label);
        statusLabels_[index(entry.field)] = label;
    }
    buildClockAndUnit(upper);
}

// Right end of the upper bar: the temperature unit of the housekeeping display and the
// local clock.
void TForm1::buildClockAndUnit(QStatusBar* bar) {
    temperatureUnit_ = new QComboBox(bar);
    temperatureUnit_->setObjectName(QStringLiteral("TempUnit"));
    temperatureUnit_->addItems({QStringLiteral("Kelvin"), QStringLiteral("Celsius"), QStringLiteral("Fahrenheit")});
    temperatureUnit_->setToolTip(tr("Temperature unit of the housekeeping display"));
    // Indexes 0, 1 and 2 are Kelvin, Celsius and Fahrenheit. A change is written into the settings
    // at once and announced through the signal.
    connect(temperatureUnit_, &QComboBox::currentIndexChanged, this, [this](int unit) {
        config_.temperatureUnit = unit;
        emit temperatureUnitChanged(unit);
    });
    timeLabel_ = new QLabel(QStringLiteral("L.Time: --:--:--"), bar);
    dateLabel_ = new QLabel(QStringLiteral("L.Date: --.--.----"), bar);
    timeLabel_->setObjectName(QStringLiteral("LocTime"));
    dateLabel_->setObjectName(QStringLiteral("LocDate"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    bar->addPermanentWidget(temperatureUnit_);
    for (QLabel* l : {timeLabel_, dateLabel_}) {
        l->setFont(mono);
        l->setContentsMargins(6, 0, 6, 0);
        bar->addPermanentWidget(l);
    }
}

void TForm1::buildTimers() {
    for (const MainTimerSpec& entry : mainTimers()) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(entry.name));
        t->setInterval(entry.intervalMs);
        if (entry.enabledAtStart) t->start();
        timers_[index(entry.timer)] = t;
    }
    connect(timer(MainTimer::StartTimer), &QTimer::timeout, this, &TForm1::StartTimerTimer);
    connect(timer(MainTimer::LocTimeDate), &QTimer::timeout, this, &TForm1::LocTimeDateTimer);
    connect(timer(MainTimer::Connecting), &QTimer::timeout, this, &TForm1::ConnectingTimer);
    connect(timer(MainTimer::RepeatLAN), &QTimer::timeout, this, &TForm1::RepeatLANTimer);
    connect(timer(MainTimer::MeasurementTimer), &QTimer::timeout, this, &TForm1::MeasurementTimerTimer);
    connect(timer(MainTimer::Blink), &QTimer::timeout, this, &TForm1::BlinkTimer);
}

void TForm1::buildDialogs() {
    matrixFile_ = new TMatrixFile(this);
    // The matrix-file dialog is made first because the warning dialog is given it.
    warning_ = new TWarning(matrixFile_, this);
    attention_ = new TAttention(this);
    progressView_ = new TProgressView(this);
    enterBox_ = new TEnterBox(this);
    appSize_ = new TAppSize(this);
    appSize_->applyChoice = [this](int choice) { applySizeChoice(choice); };
}

QAction* TForm1::action(ActionId id) const { return actions_[index(id)]; }

void TForm1::setActionHandler(ActionId id, std::function<void()> handler) {
    // A later call replaces the earlier handler, and registering a handler enables the action.
    handlers_[index(id)] = std::move(handler);
    actions_[index(id)]->setEnabled(true);
}

// An action whose window has not joined yet says so instead of doing nothing.
void TForm1::runAction(ActionId id) {
    // A refused guard has already shown its message, so nothing more is done.
    if (!guardAllows(actionSpec(id).guard)) return;
    if (const auto& handler = handlers_[index(id)]) {
        handler();
        return;
    }
    // For example, the caption "&Save Config " becomes the title "Save Config".
    const QString title = QString::fromLatin1(actionSpec(id).caption).remove(QLatin1Char('&')).trimmed();
    TOKMess::PMess(QString::fromLatin1(kNotAvailable).arg(title), this);
}

bool TForm1::guardAllows(ActionGuard guard) {
    switch (guard) {
    case ActionGuard::None:
        return true;
    case ActionGuard::AnyLink:
        if (hooks_.serialLinkUp() || hooks_.lanLinkUp()) return true;
        TOKMess::PMess(QString::fromLatin1(kNotConnected), this);
        return false;
    case ActionGuard::LanLinkWithPositioner:
        // The LAN link is checked before the positioner, so with no link only the connection
        // message appears.
        if (!hooks_.lanLinkUp()) {
            TOKMess::PMess(QString::fromLatin1(kNotConnected), this);
            return false;
        }
        if (!hooks_.positionerPresent()) {
            TOKMess::PMess(QString::fromLatin1(kNoPositioner), this);
            return false;
        }
        return true;
    }
    // Reached only for a value outside the listed guards, which is refused.
    return false;
}

void TForm1::addMonitorPanel(QWidget* panel, int row, int column, int rowSpan, int columnSpan) {
    monitorLayout_->addWidget(panel, row, column, rowSpan, columnSpan);
}

QGridLayout* TForm1::monitorLayout() const { return monitorLayout_; }
QTimer* TForm1::timer(MainTimer which) const { return timers_[index(which)]; }
UiBridge& TForm1::uiBridge() { return *uiBridge_; }

void TForm1::setStatusField(StatusField field, const QString& text) { statusLabels_[index(field)]->setText(text); }
QString TForm1::statusField(StatusField field) const { return statusLabels_[index(field)]->text(); }

int TForm1::temperatureUnit() const { return temperatureUnit_->currentIndex(); }
bool TForm1::instancePanelsVisible() const { return instancePanels_->visible(); }

void TForm1::closeEvent(QCloseEvent* event) {
    // While samples are being stored, the question also warns that storing stops while the
    // radiometer keeps measuring.
    const char* question = hooks_.storingSamples() ? kLeaveWhileStoring : kLeaveQuestion;
    if (!TYesNoDialog::decide(QString::fromLatin1(question), this)) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    // The unit shown in the selector is written into the settings before they are saved. The
    // window closes whatever Save_Config returns.
    config_.temperatureUnit = temperatureUnit();
    Save_Config();
    event->accept();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!centredOnce_) {
        centredOnce_ = true;
        centre();
    }
}

// The first centring happens before the window manager has framed the window, so it
// centres the window without its title bar, which may then stand above the screen. When
// the window is first painted it is framed, and it is centred again, frame included.
void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Nothing happens before the first centring, after the second one, or while the frame still
    // adds nothing to the window's size.
    if (!centredOnce_ || framedOnce_ || frameGeometry().size() == size()) return;
    framedOnce_ = true;
    if (const QScreen* s = screen()) move(centredPosition(s->geometry(), frameGeometry().size()));
}

} // namespace kalto
