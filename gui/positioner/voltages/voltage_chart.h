#pragma once
// The channel voltage monitor's chart: five traces of the selected receiver over the
// time window, drawn whole on a window change and one segment per trace for each new
// sample. The mouse zooms by a rubber band, moves the view after a double click, and in
// cursor mode reads the value under a horizontal line.
#include <QPoint>
#include <vector>

#include "datafiles/live/column_reduction.h"
#include "gui/datafiles/live/chart_canvas.h"
#include "positioner/voltages/monitor_view.h"

class QPointF;

namespace kalto {

class VoltageMonitor;

class VoltageChart : public ChartCanvas {
    Q_OBJECT
public:
    VoltageChart(const VoltageMonitor& monitor, QWidget* parent = nullptr);

    // The store's layout (receivers it was recorded with) and the receiver drawn.
    void setReceiver(int receiver, int receivers);
    const MonitorView& view() const { return view_; }
    // Shows `view` by a whole redraw.
    void showView(const MonitorView& view);
    // Draws the newest stored sample onto the picture; moves the window on by quarters
    // (and redraws) when the sample lies beyond the right edge.
    void appendNewest();

    ChartGeometry geometry() const { return ChartGeometry{width(), height()}; }
    void setCursorMode(bool on);
    bool cursorMode() const { return cursorMode_; }
    bool moveMode() const { return moveMode_; }

signals:
    void zoomed(const kalto::MonitorView& view);
    void moved(const kalto::MonitorView& view);
    void cursorValue(double scaled);

protected:
    void paintWhole(QPainter& painter, QSize size) override;
    void paintOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawAxes(QPainter& painter, const ChartGeometry& g);
    void drawTraces(QPainter& painter, const ChartGeometry& g);
    QPointF pointOf(const ChartGeometry& g, int trace, int sample) const;

    const VoltageMonitor& monitor_;
    MonitorView view_;
    int receiver_ = 0;
    int receivers_ = 1;
    bool banding_ = false;
    QPoint bandFrom_, bandTo_;
    bool moveMode_ = false;
    QPoint moveFrom_;
    bool cursorMode_ = false;
    int cursorY_ = -1;
    std::vector<CurvePoint> reduced_;
};

} // namespace kalto
