/*
 * Shows a bold red warning that blinks by swapping its text with an empty string every 300 ms,
 * until OK stops the timer and closes the window. An optional button opens the log viewer given at
 * construction.
 */
#include "gui/app/twarning.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/app/tmatrixfile.h"

namespace kalto {
namespace {
constexpr int kBlinkMs = 300;
// Set once in the constructor, so a longer message does not widen the window.
constexpr QSize kClientSize{407, 93};
} // namespace

TWarning::TWarning(TMatrixFile* viewer, QWidget* parent) : QDialog(parent), viewer_(viewer) {
    setWindowTitle(tr("Warning"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    QFont f = label_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 1);
    label_->setFont(f);
    ok_ = new QPushButton(tr("OK"), this);
    openLog_ = new QPushButton(QStringLiteral("Open LOG File"), this);
    openLog_->hide();
    for (QPushButton* b : {ok_, openLog_}) b->setMinimumWidth(110);
    connect(ok_, &QPushButton::clicked, this, &TWarning::OKButClick);
    connect(openLog_, &QPushButton::clicked, this, &TWarning::OpenLogButClick);
    blink_ = new QTimer(this);
    blink_->setInterval(kBlinkMs);
    connect(blink_, &QTimer::timeout, this, &TWarning::BlinkTimerTimer);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(label_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(openLog_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);
}

void TWarning::showWarning(const QString& message, bool withLogButton) {
    message_ = message;
    label_->setText(message_);
    // Starts as shown, so the first timer tick blanks the label and the next restores it.
    shown_ = true;
    openLog_->setVisible(withLogButton);
    // QTimer::start restarts a running timer, so a repeated warning restarts the blink cycle.
    blink_->start();
    show();
    raise();
}

void TWarning::BlinkTimerTimer() {
    shown_ = !shown_;
    label_->setText(shown_ ? message_ : QString());
}

void TWarning::OKButClick() {
    blink_->stop();
    close();
}

void TWarning::OpenLogButClick() {
    // Uses the viewer passed to the constructor without a check, so it must be non-null whenever
    // the log button is offered.
    viewer_->showLog();
}

} // namespace kalto
