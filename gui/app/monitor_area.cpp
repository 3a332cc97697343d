/*
 * A sunken frame whose grid holds monitor widgets; while the grid is empty it paints the product
 * name and a version line.
 */
#include "gui/app/monitor_area.h"

#include <QGridLayout>
#include <QPainter>

#include "common/program_version.h"

namespace kalto {

MonitorArea::MonitorArea(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("MonitorArea"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(4, 4, 4, 4);
    grid_->setSpacing(4);
}

void MonitorArea::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // Once the grid holds any item, only the frame is drawn.
    if (grid_->count() > 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont big = font();
    big.setPointSize(28);
    big.setBold(true);
    p.setFont(big);
    p.setPen(palette().color(QPalette::Mid));
    const QRect r = rect();
    // Upper text centres in the rect less its bottom eighth and lower text in the rect less its
    // top eighth: on a 400-pixel panel they sit 25 pixels above and below the middle.
    p.drawText(r.adjusted(0, 0, 0, -r.height() / 8), Qt::AlignCenter, QStringLiteral("ORVEN-KALTO"));
    QFont small = font();
    small.setPointSize(13);
    p.setFont(small);
    p.drawText(r.adjusted(0, r.height() / 8, 0, 0), Qt::AlignCenter,
               QStringLiteral("Dual Polarisation Radiometer  -  Host Software ") +
                   QString::fromLatin1(kProgramVersionText.data(), kProgramVersionText.size()));
}

} // namespace kalto
