#pragma once
// TBTDisp, "Brightness Temperature Data": a stored BRT or TRK file as curves per channel
// over time, with elevation and azimuth below, rubber-band zoom, move by double click,
// "Zoom &Out" and the TRK time resolution.
#include <QWidget>
#include <array>
#include <string>

#include "viewers/bt_viewer.h"
#include "viewers/chart_mouse.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace kalto {

class Files;
class FilePanelsBox;
class TPolDiffFile;
class ViewerChart;

class TBTDisp : public QWidget {
    Q_OBJECT
public:
    explicit TBTDisp(Files& files, QWidget* parent = nullptr);

    // "&Load BT File" with `path` chosen: a new file at depth 0, then display. True when
    // the file is shown.
    bool LoadFile(const QString& path);
    // Where the load dialog starts.
    void setDataDirectory(const QString& directory) { dataDirectory_ = directory; }

    BtViewer& viewer() { return viewer_; }
    ViewerChart* temperatureChart() const { return temperatureChart_; }
    ViewerChart* angleChart() const { return angleChart_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QPushButton* polarisationButton() const { return polarisation_; }
    // The polarisation difference window, once "&Polarisation Difference" made it.
    TPolDiffFile* polarisationWindow() const { return polDiff_; }
    QPushButton* pngButton() const { return png_; }
    QComboBox* resolutionBox() const { return resolution_; }
    const FilePanelsBox& panels() const { return *panels_; }
    QString temperatureReadout() const;
    QString angleReadout() const;
    QTimer* resizeTimer() const { return resizeTimer_; }

    // Draws both charts with the current view at their current sizes.
    void Redraw();

    void LoadBTButClick();
    void ZoomOutButClick();
    void ResolutionChange(int index);
    void PolDiffButClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void showFile();
    void updateButtons();
    void showViewInPolDiff();
    void TempChartMouse(const ChartMouseAction& action);
    void TempChartMouseMove(QPoint position);

    Files& files_;
    BtViewer viewer_;
    QString shownPath_;
    ChartMouse mouse_{true};
    QString dataDirectory_;

    QPushButton* load_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* polarisation_ = nullptr;
    QPushButton* png_ = nullptr;
    QComboBox* resolution_ = nullptr;
    FilePanelsBox* panels_ = nullptr;
    std::array<QLabel*, 2 * kLabelledFrequencies> channelLabels_{};
    QLabel* temperatureReadout_ = nullptr;
    QLabel* angleReadout_ = nullptr;
    ViewerChart* temperatureChart_ = nullptr;
    ViewerChart* angleChart_ = nullptr;
    QTimer* resizeTimer_ = nullptr;
    TPolDiffFile* polDiff_ = nullptr;
};

} // namespace kalto
