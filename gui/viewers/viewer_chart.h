#pragma once
// A chart surface of the stored-file viewers: shows the chart image drawn by its window,
// a rubber band over it, and a shifted picture while a view is carried by the mouse.
// Mouse events go to the window as signals.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

#include "viewers/chart_geometry.h"

namespace kalto {

class ViewerChart : public QWidget {
    Q_OBJECT
public:
    ViewerChart(int bottomMargin, QWidget* parent = nullptr);

    // The geometry of the chart at its current size.
    ChartGeometry chartGeometry() const;
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setBand(const std::optional<QRect>& band);
    // Draws the picture shifted by `shift` pixels (a carried view).
    void setShift(QPoint shift);

signals:
    void pressed(QPoint position, bool doubleClick);
    void moved(QPoint position);
    void released(QPoint position);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int bottomMargin_;
    QImage image_;
    std::optional<QRect> band_;
    QPoint shift_;
};

} // namespace kalto
