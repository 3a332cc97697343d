#pragma once
// TSENSDisp, "Housekeeping Data": a stored HKD file on three charts over one time axis
// (pressure, temperatures, receiver stabilities) and the rain strip, with rubber-band
// zoom on each chart and "Zoom &Out".
#include <QWidget>
#include <array>

#include "viewers/chart_mouse.h"
#include "viewers/hk_viewer.h"

class QLabel;
class QPushButton;
class QTimer;

namespace kalto {

class Files;
class FilePanelsBox;
class ViewerChart;

class TSENSDisp : public QWidget {
    Q_OBJECT
public:
    explicit TSENSDisp(Files& files, QWidget* parent = nullptr);

    // "&Load HKD Chart" with `path` chosen. True when the file is shown.
    bool LoadFile(const QString& path);
    void setDataDirectory(const QString& directory) { dataDirectory_ = directory; }

    HkViewer& viewer() { return viewer_; }
    ViewerChart* chart(HkChart which) const { return charts_[size_t(which)]; }
    ViewerChart* rainStrip() const { return rain_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QPushButton* pngButton() const { return png_; }
    const FilePanelsBox& panels() const { return *panels_; }
    QString valueReadout() const;
    QString timeReadout() const;
    QString dateReadout() const;
    QTimer* resizeTimer() const { return resizeTimer_; }

    void Redraw();

    void LoadHKDButClick();
    void ZoomOutButClick();
    void CloseButClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void showFile();
    void ChartMouseEvent(HkChart which, const ChartMouseAction& action);
    void ChartMouseMove(HkChart which, QPoint position);

    HkViewer viewer_;
    std::array<ChartMouse, kHkChartCount> mice_{ChartMouse(false), ChartMouse(false), ChartMouse(false)};
    QString dataDirectory_;

    QPushButton* load_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* png_ = nullptr;
    FilePanelsBox* panels_ = nullptr;
    std::array<QLabel*, kLabelledFrequencies> temperatureLabels_{}; // TRec1..TRec6
    std::array<QLabel*, kLabelledFrequencies> stabilityLabels_{};   // SRec1..SRec6
    QLabel* valueReadout_ = nullptr;
    QLabel* timeReadout_ = nullptr;
    QLabel* dateReadout_ = nullptr;
    std::array<ViewerChart*, kHkChartCount> charts_{};
    ViewerChart* rain_ = nullptr;
    QTimer* resizeTimer_ = nullptr;
};

} // namespace kalto
