#pragma once
// The points of a sun scan: the chosen receiver's values against the reported angles.
#include <QWidget>
#include <vector>

#include "positioner/astronomy/sun_scan.h"

namespace kalto {

class TScanPlot : public QWidget {
    Q_OBJECT
public:
    explicit TScanPlot(QWidget* parent = nullptr);

    void setPoints(std::vector<astro::ScanPlotPoint> points);
    const std::vector<astro::ScanPlotPoint>& points() const { return points_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<astro::ScanPlotPoint> points_;
};

} // namespace kalto
