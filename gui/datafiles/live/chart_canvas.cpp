/*
 * Keeps a chart's picture as an image at the widget's device pixel ratio and shows it on each
 * paint event, drawing titles and any overlay over it every time so they never become part of the
 * kept image. A whole redraw renders the picture without titles through the subclass's paintWhole.
 * paintIncrement paints new samples straight onto the kept image, and falls back to a whole redraw
 * when there is no image yet or its pixel size no longer fits the widget. Exports render a fresh
 * image with titles included.
 */
#include "gui/datafiles/live/chart_canvas.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "gui/app/png_export.h"

namespace kalto {

ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the widget with either white or the kept picture, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 60);
}

QImage ChartCanvas::render(QSize size, qreal pixelRatio) { return renderImage(size, pixelRatio, true); }

QImage ChartCanvas::renderImage(QSize size, qreal pixelRatio, bool titles) {
    // The image is sized in device pixels: a logical 300×110 at ratio 2 gives 600×220, and setting
    // the ratio lets the painter keep working in logical pixels.
    QImage image((QSizeF(size) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    paintWhole(painter, size);
    if (titles) paintTitles(painter, size);
    return image;
}

void ChartCanvas::renderTo(QPainter& painter, QSize size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    paintWhole(painter, size);
    paintTitles(painter, size);
}

void ChartCanvas::redrawWhole() {
    // Titles are left out here because paintEvent draws them over the picture, where later
    // increments cannot cover them.
    picture_ = renderImage(size(), devicePixelRatioF(), false);
    update();
}

void ChartCanvas::paintIncrement(const std::function<void(QPainter&)>& paint) {
    // The check is made in device pixels, so a move to a screen with another pixel ratio also
    // forces a whole redraw.
    if (picture_.isNull() || picture_.size() != (QSizeF(size()) * devicePixelRatioF()).toSize()) {
        redrawWhole();
        return;
    }
    {
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font());
        paint(painter);
    }
    update();
}

bool ChartCanvas::savePng(const QString& path) {
    return render(size(), devicePixelRatioF()).save(path, "PNG");
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // There is no picture before the first resize has rendered one.
    if (picture_.isNull()) painter.fillRect(rect(), Qt::white);
    else painter.drawImage(QPoint(0, 0), picture_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintTitles(painter, size());
    paintOverlay(painter);
}

void ChartCanvas::resizeEvent(QResizeEvent*) { redrawWhole(); }

void ChartCanvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(tr("Save as PNG..."), this, &ChartCanvas::askAndSavePng);
    menu.exec(event->globalPos());
}

void ChartCanvas::askAndSavePng() {
    // The object name becomes the suggested file name, so TBrtChart offers "BTChart.png".
    const QString name = objectName().isEmpty() ? QStringLiteral("chart") : objectName();
    exportPng(this, render(size(), devicePixelRatioF()), name + QLatin1String(".png"));
}

} // namespace kalto
