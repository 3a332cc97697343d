#pragma once
// The brightness temperature chart of the main window: every temperature channel on the
// temperature axis, elevation and azimuth on the angle axis (-90° to 370°), over the
// time window of the live history. A rubber band drag zooms the temperature axis.
#include <QPointF>
#include <QRectF>
#include <optional>

#include "datafiles/live/live_charts.h"
#include "gui/datafiles/live/chart_canvas.h"
#include "gui/datafiles/live/live_chart_painting.h"

namespace kalto {

class TBrtChart : public ChartCanvas, public LiveChartsListener {
    Q_OBJECT
public:
    explicit TBrtChart(LiveCharts& charts, QWidget* parent = nullptr);
    ~TBrtChart() override;

    void brtChanged(bool whole) override;

    QRectF plotRect() const { return livePlotRect(size()); }
    VerticalScale temperatureScale() const;
    VerticalScale angleScale() const;

    static constexpr const char* kTemperatureTitle = "TB [K]";
    static constexpr const char* kAngleTitle = "Elev. / Azi. [\u00B0]";

signals:
    // The zoom depth changed (a drag zoomed in).
    void zoomed();

protected:
    void paintWhole(QPainter& painter, QSize size) override;
    void paintTitles(QPainter& painter, QSize size) override;
    void paintOverlay(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintNewest(QPainter& painter);
    QPen channelPen(int channel, const QPainter& painter) const;

    LiveCharts& charts_;
    CurveDrawer drawer_;
    std::optional<QPointF> bandStart_;
    QPointF bandEnd_;
};

} // namespace kalto
