#pragma once
// The brightness temperature group of the main window: the chart, the newest value of
// every channel beside it, the window selector and "Zoom Out".
#include <QGroupBox>
#include <array>
#include <functional>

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
    // Where the labels come from when a file of another receiver count begins.
    struct ChannelNames {
        int receivers = 0;
        std::array<float, kMaxLiveReceivers> frequencies{};
        bool circular = false;
    };
    void setChannelModelSource(std::function<ChannelNames()> source) { modelSource_ = std::move(source); }

    void brtChanged(bool whole) override;

    TBrtChart* chart() const { return chart_; }
    QComboBox* windowSelector() const { return selector_; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    QLabel* valueLabel(int channel) const { return values_[static_cast<size_t>(channel)]; }
    QLabel* nameLabel(int channel) const { return names_[static_cast<size_t>(channel)]; }
    QLabel* keyLabel(int channel) const { return keys_[static_cast<size_t>(channel)]; }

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
    std::array<QLabel*, kRows> keys_{};
    std::array<QLabel*, kRows> names_{};
    std::array<QLabel*, kRows> values_{};
    int modelReceivers_ = 0;
    std::array<float, kMaxLiveReceivers> modelFrequencies_{};
    bool hasFrequencies_ = false;
    bool circular_ = false;
    int shownReceivers_ = -1;
    std::function<ChannelNames()> modelSource_;
};

} // namespace kalto
