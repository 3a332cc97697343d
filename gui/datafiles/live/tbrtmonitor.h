#pragma once
// The brightness temperature group of the main window: the chart, the newest value of
// every channel beside it, the window selector and "Zoom Out".
#include <QGroupBox>
#include <array>

#include "datafiles/live/live_charts.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kalto {

class TBrtChart;

class TBrtMonitor : public QGroupBox, public LiveChartsListener {
    Q_OBJECT
public:
    explicit TBrtMonitor(LiveCharts& charts, QWidget* parent = nullptr);
    ~TBrtMonitor() override;

    // Labels the channels for the radiometer's frequencies and polarisation kind.
    void setChannelModel(int receivers, const float* frequencies, bool circular);

    void brtChanged(bool whole) override;

    TBrtChart* chart() const { return chart_; }
    QComboBox* windowSelector() const { return selector_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QLabel* valueLabel(int channel) const { return values_[static_cast<size_t>(channel)]; }

    static constexpr int kRows = kMaxRingChannels;

private:
    void label(int receivers);
    void showNewest();
    void WindowSelectorChange(int index);
    void ZoomOutClick();

    LiveCharts& charts_;
    TBrtChart* chart_;
    QComboBox* selector_;
    QPushButton* zoomOut_;
    std::array<QLabel*, kRows> names_{};
    std::array<QLabel*, kRows> values_{};
    int modelReceivers_ = 0;
    std::array<float, kMaxLiveReceivers> modelFrequencies_{};
    bool hasFrequencies_ = false;
    bool circular_ = false;
    int shownReceivers_ = -1;
};

} // namespace kalto
