#pragma once
// "Sky Tipping Fit": the details of one sky-tip calibration and the fit of one channel,
// opacities against airmass with the dotted fit line, or the detector voltages of a
// channel without fit.
#include <QDialog>

#include "calibration/skydip_fit.h"
#include "gui/datafiles/live/chart_canvas.h"

class QLabel;
class QTextEdit;

namespace kalto {

class TFitPlot : public ChartCanvas {
    Q_OBJECT
public:
    explicit TFitPlot(QWidget* parent = nullptr);
    void setView(const SkyDipFitView& view);
    const SkyDipFitView& view() const { return view_; }

    static constexpr double kLeft = 60, kRight = 12, kTop = 12, kBottom = 40;
    QRectF plotRect(QSize size) const;

protected:
    void paintWhole(QPainter& painter, QSize size) override;

private:
    SkyDipFitView view_;
};

class TSkyDipFit : public QDialog {
    Q_OBJECT
public:
    explicit TSkyDipFit(QWidget* parent = nullptr);

    // Shows one calibration: its details text and the fit of `channel`.
    void showCalibration(const std::vector<std::string>& details, const SkyDipFitView& view);

    QTextEdit* details() const { return details_; }
    QLabel* dateTimeText() const { return dateTime_; }
    QLabel* statusText() const { return status_; }
    QLabel* linCorrText() const { return linCorr_; }
    QLabel* chiText() const { return chi_; }
    QLabel* channelText() const { return channel_; }
    TFitPlot* plot() const { return plot_; }

private:
    QTextEdit* details_;
    QLabel* dateTime_;
    QLabel* status_;
    QLabel* linCorr_;
    QLabel* chi_;
    QLabel* channel_;
    TFitPlot* plot_;
};

} // namespace kalto
