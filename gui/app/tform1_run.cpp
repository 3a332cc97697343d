// TForm1 at run time: start-up sequence, timers, configuration file, window size.
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/clock_tick.h"
#include "app/config_file.h"
#include "app/instance_lock.h"
#include "app/main_form_size.h"
#include "common/clock.h"
#include "fileio/files.h"
#include "gui/app/tappsize.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/app/twarning.h"
#include "gui/app/window_placement.h"

namespace kalto {

bool TForm1::acquireInstanceLock(const std::string& lockDirectory) {
    instanceLock_ = std::make_unique<InstanceLock>(lockDirectory);
    return instanceLock_->firstInstance();
}

void TForm1::StartTimerTimer() {
    timer(MainTimer::StartTimer)->stop();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    timer(MainTimer::LocTimeDate)->start();
    hooks_.discoverHostAdapters();
    Load_Config();
    temperatureUnit_->setCurrentIndex(std::clamp(config_.temperatureUnit, 0, 2));
    // A stored serial choice is not applied at start-up: loading then did not start the
    // LAN client, so nothing goes out until the operator picks an interface in the
    // interface dialog.
    config_.interfaceLan = 1;
    hooks_.interfaceSetToLan();
    if (config_.autoConnect && action(ActionId::Connect)->isEnabled()) action(ActionId::Connect)->trigger();
}

void TForm1::LocTimeDateTimer() {
    if (files().takeFileErrorMark())
        warning_->showWarning(QStringLiteral("See 'FileAccessErrors.LOG' file!"), true);
    const CalendarTime now = hostClock().localNow();
    timeLabel_->setText(QString::fromStdString(localTimeText(now)));
    dateLabel_->setText(QString::fromStdString(localDateText(now)));
    if (isArchivingTick(now)) hooks_.archivingCheck();
}

void TForm1::ConnectingTimer() {
    ++animationCounter_;
    const QString text = QString::fromStdString(connectionText_) + QString(animationCounter_ % 20, QLatin1Char('.'));
    setStatusField(StatusField::TcpIp, text);
    hooks_.connectingText(text);
}

void TForm1::RepeatLANTimer() {
    timer(MainTimer::RepeatLAN)->stop();
    TOKMess::closeAll();
    hooks_.repeatLan();
}

void TForm1::MeasurementTimerTimer() { hooks_.measurementPoll(); }

void TForm1::BlinkTimer() {
    blinkPhase_ = !blinkPhase_;
    action(ActionId::ContinueMeasurement)->setIcon(blinkPhase_ ? blinkIcon_ : continueIcon_);
}

void TForm1::setContinueBlinking(bool on) {
    if (on) {
        timer(MainTimer::Blink)->start();
        return;
    }
    timer(MainTimer::Blink)->stop();
    blinkPhase_ = false;
    action(ActionId::ContinueMeasurement)->setIcon(continueIcon_);
}

bool TForm1::Save_Config() {
    hooks_.collectConfig(config_);
    return saveConfig(files(), dirs_, config_);
}

void TForm1::Load_Config() {
    const ConfigLoadResult loaded = loadConfig(files(), dirs_, config_);
    if (!loaded.fileFound) return;
    if (loaded.startLanClient) hooks_.startLanClient();
    hooks_.configLoaded(config_);
}

void TForm1::SaveConfigurationExecute() {
    Save_Config();
    TOKMess::PMess(QStringLiteral("Configuration file KALTO.CFG successfully updated!| |Save Configuration"), this);
}

void TForm1::readWindowSize(const QSize& screen) {
    const MainFormSize size =
        loadMainFormSize(files(), dirs_).value_or(MainFormSize{0, screen.width(), screen.height()});
    sizeChoice_ = size.choice;
    layOutFor(QSize(size.width, size.height));
}

void TForm1::layOutFor(QSize requested) {
    const LayoutSize raised = layoutSizeFor(requested.width(), requested.height());
    layoutSize_ = QSize(raised.width, raised.height);
    resize(layoutSize_);
    if (isVisible()) centre();
}

void TForm1::centre() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    fitAutomaticSize(*screen);
    move(centredPosition(screen->geometry(), frameGeometry().size()));
}

// The automatic size is the screen's, but the title bar, the frame and the desktop's own
// panels take part of it: the window keeps to what is left, so that its lower status bar
// stays on the screen, though never below the smallest layout. Before the window manager has framed the window its title bar is
// estimated from the style.
void TForm1::fitAutomaticSize(const QScreen& screen) {
    if (sizeChoice_ != 0) return;
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty()) frame = QSize(2, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2);
    const QSize room = screen.availableGeometry().size() - frame;
    resize(layoutSize_.boundedTo(room).expandedTo(QSize(kMinLayoutWidth, kMinLayoutHeight)));
}

void TForm1::ScreenSizeExecute() {
    appSize_->setChoice(sizeChoice_);
    appSize_->show();
    appSize_->raise();
}

void TForm1::applySizeChoice(int choice) {
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->size() : QSize();
    const MainFormSize chosen = sizeForChoice(choice, screenSize.width(), screenSize.height());
    saveMainFormSize(files(), dirs_, chosen);
    sizeChoice_ = chosen.choice;
    layOutFor(QSize(chosen.width, chosen.height));
}

} // namespace kalto
