#pragma once
// The main window's group "Polarisation Difference (PD)": the difference of the two
// polarisations of every receiver over the live time window, with the newest values,
// time, date and sample number. It charts either the BRT samples or the sub-samples of
// the TRK blocks; it turns to whichever kind has just begun a new file.
#include <QGroupBox>
#include <array>

#include "datafiles/live/live_charts.h"
#include "gui/datafiles/live/chart_canvas.h"
#include "gui/datafiles/live/live_chart_painting.h"

class QComboBox;
class QLabel;

namespace kalto {

class TPolDiffChart : public ChartCanvas {
    Q_OBJECT
public:
    TPolDiffChart(LiveCharts& charts, QWidget* parent = nullptr);
    void setSource(PolDiffSource source) { source_ = source; }
    PolDiffSource source() const { return source_; }
    QRectF plotRect() const { return livePlotRect(size()); }
    VerticalScale valueScale() const;
    // Adds the samples stored since the last picture.
    void addNewest();

protected:
    void paintWhole(QPainter& painter, QSize size) override;
    void paintTitles(QPainter& painter, QSize size) override;

private:
    LiveCharts& charts_;
    PolDiffSource source_ = PolDiffSource::Brt;
    CurveDrawer drawer_;
};

class TPolDiff : public QGroupBox, public LiveChartsListener {
    Q_OBJECT
public:
    explicit TPolDiff(LiveCharts& charts, QWidget* parent = nullptr);
    ~TPolDiff() override;

    void polDiffChanged(PolDiffSource source, bool whole) override;

    void showSource(PolDiffSource source);
    PolDiffSource source() const { return chart_->source(); }
    TPolDiffChart* chart() const { return chart_; }
    QLabel* valuePanel(int receiver) const { return panels_[static_cast<size_t>(receiver)]; }
    QLabel* frequencyLabel(int receiver) const { return frqLabels_[static_cast<size_t>(receiver)]; }
    QLabel* timePanel() const { return time_; }
    QLabel* datePanel() const { return date_; }
    QLabel* samplePanel() const { return sample_; }
    QComboBox* sourceSelector() const { return selector_; }

    static constexpr int kPanels = 6;

private:
    void showPanels();
    bool beganFile(PolDiffSource source) const;

    LiveCharts& charts_;
    TPolDiffChart* chart_;
    QComboBox* selector_;
    std::array<QLabel*, kPanels> frqLabels_{};
    std::array<QLabel*, kPanels> panels_{};
    QLabel* time_;
    QLabel* date_;
    QLabel* sample_;
};

} // namespace kalto
