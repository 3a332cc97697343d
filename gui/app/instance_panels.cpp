/*
 * Builds two hidden yellow labels over a host widget, shows them centred a third of the way down,
 * and hides both on a double click on either. The object filters the events of both labels and of
 * the host, so a host resize places them again. showStatusOnly rewrites the lower label and makes
 * it taller before showing both.
 */
#include "gui/app/instance_panels.h"

#include <QEvent>

namespace kalto {
namespace {
QLabel* makePanel(const QString& text, int pointSize, QWidget* host) {
    auto* panel = new QLabel(text, host);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral(
        "QLabel { background: #ffff00; color: #000000; border: 2px solid #806000; padding: 6px; }"));
    QFont f = panel->font();
    f.setBold(true);
    f.setPointSize(pointSize);
    panel->setFont(f);
    // Created hidden; only showPanels makes it visible.
    panel->hide();
    return panel;
}
} // namespace

InstancePanels::InstancePanels(QWidget* host) : QObject(host), host_(host) {
    running_ = makePanel(QStringLiteral("Application Already Running!"), 20, host);
    confirm_ = makePanel(QStringLiteral("Dbl-Click to confirm..."), 12, host);
    running_->installEventFilter(this);
    confirm_->installEventFilter(this);
    host_->installEventFilter(this);
}

void InstancePanels::showPanels() {
    place();
    running_->show();
    confirm_->show();
    running_->raise();
    confirm_->raise();
}

void InstancePanels::showStatusOnly(const QString& why) {
    confirm_->setText(QStringLiteral("Status only: no live data fetched or stored here\n(%1)\nDbl-Click to confirm...")
                          .arg(why));
    confirm_->setWordWrap(true);
    // Any height above 34 makes place() use 640 pixels instead of 520.
    confirmHeight_ = 96;
    showPanels();
}

void InstancePanels::hidePanels() {
    running_->hide();
    confirm_->hide();
}

bool InstancePanels::visible() const { return !running_->isHidden() || !confirm_->isHidden(); }

void InstancePanels::place() {
    // The width is capped at the host's width less 20: a 600-pixel host gives min(520, 580) = 520
    // at x = 40, and the lower label sits directly under the 64-pixel upper one.
    const int width = std::min(confirmHeight_ > 34 ? 640 : 520, host_->width() - 20);
    running_->setGeometry((host_->width() - width) / 2, host_->height() / 3, width, 64);
    confirm_->setGeometry((host_->width() - width) / 2, host_->height() / 3 + 64, width, confirmHeight_);
}

bool InstancePanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == running_ || watched == confirm_)) {
        hidePanels();
        // Returning true consumes the double click, so neither label receives it.
        return true;
    }
    if (watched == host_ && event->type() == QEvent::Resize) place();
    return QObject::eventFilter(watched, event);
}

} // namespace kalto
