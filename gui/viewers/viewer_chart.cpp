/*
 * Shows a chart picture that the owning window draws elsewhere, with an optional dashed rubber
 * band over it and an optional offset of the plot area while a view is dragged. Left-button
 * presses, double clicks and releases, and every mouse move, are passed on as signals carrying
 * widget-local positions. setImage clears the shift, so a newly drawn picture always appears
 * unshifted. setBand and setShift only store their value and repaint.
 */
#include "gui/viewers/viewer_chart.h"

#include <QMouseEvent>
#include <QPainter>

namespace kalto {

ViewerChart::ViewerChart(int bottomMargin, QWidget* parent) : QWidget(parent), bottomMargin_(bottomMargin) {
    setMouseTracking(true);
    // Opaque painting is allowed because paintEvent fills the whole rectangle with white before it
    // draws anything.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The minimum height keeps 40 pixels above the bottom margin.
    setMinimumSize(200, bottomMargin + 40);
}

// The left margin is fixed at 50 pixels. Width and height follow the widget's current size.
ChartGeometry ViewerChart::chartGeometry() const { return {width(), height(), 50, bottomMargin_}; }

void ViewerChart::setImage(const QImage& image) {
    image_ = image;
    shift_ = {};
    update();
}

void ViewerChart::setBand(const std::optional<QRect>& band) {
    band_ = band;
    update();
}

void ViewerChart::setShift(QPoint shift) {
    shift_ = shift;
    update();
}

void ViewerChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The whole picture is drawn first so the margins and labels stay in place. The plot area is
    // then blanked and drawn again from the same image at plot.topLeft() + shift_, clipped to the
    // plot. With a shift of (30, 0), the plot content moves 30 pixels right and a 30-pixel white
    // strip is left at the plot's left edge.
    if (!shift_.isNull()) {
        // Only the plot moves; the labels stay where they are.
        const ChartGeometry g = chartGeometry();
        p.drawImage(QPoint(0, 0), image_);
        const QRect plot(g.leftMargin, 0, g.plotWidth(), g.plotHeight());
        p.fillRect(plot, Qt::white);
        p.setClipRect(plot);
        p.drawImage(plot.topLeft() + shift_, image_, plot);
        p.setClipping(false);
    } else {
        p.drawImage(QPoint(0, 0), image_);
    }
    if (band_) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Normalising lets a band dragged up or to the left still draw with a positive size.
        p.drawRect(band_->normalized());
    }
}

void ViewerChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void ViewerChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed(event->position().toPoint(), false);
}

void ViewerChart::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed(event->position().toPoint(), true);
}

// Moves are emitted whatever the button state, since mouse tracking is on.
void ViewerChart::mouseMoveEvent(QMouseEvent* event) { emit moved(event->position().toPoint()); }

void ViewerChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit released(event->position().toPoint());
}

} // namespace kalto
