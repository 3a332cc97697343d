#pragma once
// One housekeeping chart of the main window ("P [hPa]", "T [K]" or "Stab. [K]") over the
// HKD time window, on the axis built from the values inside that window.
#include "datafiles/live/live_charts.h"
#include "gui/datafiles/live/chart_canvas.h"
#include "gui/datafiles/live/live_chart_painting.h"

namespace kalto {

class THkdChart : public ChartCanvas, public LiveChartsListener {
    Q_OBJECT
public:
    THkdChart(LiveCharts& charts, HkdChart which, QWidget* parent = nullptr);
    ~THkdChart() override;

    void hkdChanged(const std::array<bool, kHkdChartCount>& whole) override;

    HkdChart which() const { return which_; }
    QRectF plotRect() const { return livePlotRect(size()); }
    VerticalScale valueScale() const;

protected:
    void paintWhole(QPainter& painter, QSize size) override;
    void paintTitles(QPainter& painter, QSize size) override;

private:
    QPen seriesPen(int position, const QPainter& painter) const;

    LiveCharts& charts_;
    HkdChart which_;
    CurveDrawer drawer_;
};

// The three housekeeping charts, one above the other.
class THkdMonitor : public QWidget {
    Q_OBJECT
public:
    explicit THkdMonitor(LiveCharts& charts, QWidget* parent = nullptr);
    THkdChart* chart(HkdChart which) const { return charts_[static_cast<size_t>(which)]; }

private:
    std::array<THkdChart*, kHkdChartCount> charts_{};
};

} // namespace kalto
