/*
 * Shows the last and next calibration of the running measurement and starts one on request.
 * FormShow queues GET_SKD_TIMING when the link is up, and the reply arrives through showTiming,
 * which sets both labels and whether "Execute" may be pressed. ExecuteClick queues START_SKD when
 * connected, otherwise reports through the message hook, and closes the dialog in both cases.
 */
#include "gui/measdef/control/tcalibtiming.h"
#include "gui/link/window_room.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/command_codes.h"
#include "measdef/control/measurement_control.h"

namespace kalto {

TCalibTiming::TCalibTiming(Hooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("CalibTiming"));
    setWindowTitle(QString::fromLatin1(kCalibTimingTitle));
    last_ = new QLabel(this);
    next_ = new QLabel(this);
    execute_ = new QPushButton(QStringLiteral("&Execute Calibration Now"), this);
    quit_ = new QPushButton(QStringLiteral("&Quit"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Type:"), this), 0, 0);
    grid->addWidget(new QLabel(QString::fromLatin1(kCalibTimingType), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Last Calibration: "), this), 1, 0);
    grid->addWidget(last_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Next Calibration: "), this), 2, 0);
    grid->addWidget(next_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(execute_);
    buttons->addStretch();
    buttons->addWidget(quit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The zero view fills the labels and the button state before any reply arrives; the fixed size
    // is taken afterwards so the hint includes these texts, never smaller than 380 by 140.
    showTiming(calibrationTimingView(0, 0, 0));
    setFixedSize(sizeHint().expandedTo(QSize(380, 140)));

    connect(execute_, &QPushButton::clicked, this, &TCalibTiming::ExecuteClick);
    connect(quit_, &QPushButton::clicked, this, &QDialog::close);
}

void TCalibTiming::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs after the base show, when the dialog's size is known; without a parent it
    // stays where it was placed.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TCalibTiming::FormShow() {
    // With the link down or no queue hook nothing is asked for, and the labels keep the last view
    // shown.
    if (hooks_.linkUp && hooks_.linkUp() && hooks_.queue) hooks_.queue(GET_SKD_TIMING);
}

void TCalibTiming::showTiming(const CalibrationTimingView& view) {
    last_->setText(QString::fromStdString(view.last));
    next_->setText(QString::fromStdString(view.next));
    execute_->setEnabled(view.executeEnabled);
}

void TCalibTiming::ExecuteClick() {
    if (hooks_.linkUp && hooks_.linkUp()) {
        if (hooks_.queue) hooks_.queue(START_SKD);
    } else if (hooks_.message) {
        hooks_.message(QString::fromLatin1(kNotConnected));
    }
    // close() runs in both branches, so a refused request also shuts the dialog.
    close();
}

} // namespace kalto
