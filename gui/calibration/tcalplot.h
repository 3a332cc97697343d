#pragma once
// The plot of the inspection window (`TipPB`): the chosen quantity of the chosen channel
// over every logged calibration. Moving the mouse asks for the readout under it, a
// rubber band drag zooms.
#include <QPointF>
#include <optional>

#include "calibration/cal_inspection.h"
#include "gui/datafiles/live/chart_canvas.h"

namespace kalto {

class TCalPlot : public ChartCanvas {
    Q_OBJECT
public:
    explicit TCalPlot(CalInspection& inspection, QWidget* parent = nullptr);
    CalPlotArea area() const { return CalPlotArea{static_cast<double>(width()), static_cast<double>(height())}; }

signals:
    void cursorMoved(QPointF position);
    void cursorLeft();
    void zoomed();

protected:
    void paintWhole(QPainter& painter, QSize size) override;
    void paintOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CalInspection& inspection_;
    std::optional<QPointF> bandStart_;
    QPointF bandEnd_;
};

// The status strip under the plot (`TipStatPB`): one mark per calibration, green for
// success, red for failure; a click on a mark asks for its details.
class TCalStatusStrip : public QWidget {
    Q_OBJECT
public:
    TCalStatusStrip(CalInspection& inspection, const TCalPlot& plot, QWidget* parent = nullptr);

signals:
    void markClicked(int record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CalInspection& inspection_;
    const TCalPlot& plot_;
};

} // namespace kalto
