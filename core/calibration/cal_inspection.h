#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/cal_log_reader.h"

namespace kalto {

enum class CalQuantity { Gain = 0, SystemTemperature = 1, NoiseTemperature = 2 };
constexpr int kCalQuantityCount = 3;

// The inspection plot's area inside a paint surface of width x height pixels: it starts
// 50 pixels from the left and ends 30 pixels above the bottom.
struct CalPlotArea {
    double width = 0;
    double height = 0;
    static constexpr double kLeft = 50;
    static constexpr double kBottom = 30;
    static constexpr double kTop = 10;
    static constexpr double kRight = 10;
    double left() const { return kLeft; }
    double right() const { return width - kRight; }
    double top() const { return kTop; }
    double bottom() const { return height - kBottom; }
    bool contains(double x, double y) const { return x >= left() && x <= right() && y >= top() && y <= bottom(); }
};

// A time and value range shown by the plot.
struct CalView {
    double t0 = 0, t1 = 1;
    double v0 = 0, v1 = 1;
    double xOf(double time, const CalPlotArea& a) const {
        return a.left() + (time - t0) * (a.right() - a.left()) / (t1 - t0);
    }
    double yOf(double value, const CalPlotArea& a) const {
        return a.bottom() - (value - v0) * (a.bottom() - a.top()) / (v1 - v0);
    }
    double timeAt(double x, const CalPlotArea& a) const { return t0 + (x - a.left()) * (t1 - t0) / (a.right() - a.left()); }
    double valueAt(double y, const CalPlotArea& a) const { return v0 + (a.bottom() - y) * (v1 - v0) / (a.bottom() - a.top()); }
};

struct CalPlotPoint {
    int record;
    double time;
    double value;
};

struct CalStatusMark {
    int record;
    double x;
    int32_t status; // 2 success (green, "CAL.SUCCESS"), 1 failed (red, "CAL. FAILED")
};

constexpr const char* kCalSuccessLegend = "CAL.SUCCESS";
constexpr const char* kCalFailedLegend = "CAL. FAILED";

// The rules of the "Inspect Calibration History" window over one loaded log: channel
// and quantity choice, value bounds, the plotted series, cursor readout, zoom, the
// status strip and the details of one calibration.
class CalInspection {
public:
    void load(CalLog log);
    void setCircular(bool circular) { circular_ = circular; }
    const CalLog& log() const { return log_; }
    int recordCount() const { return static_cast<int>(log_.records.size()); }
    int channelCount() const { return 2 * log_.header.receivers; }

    std::vector<std::string> channelTexts() const;
    std::string channelText(int channel) const;
    std::string recordCountText() const;            // "%d"
    std::string firstCalibrationText() const;       // earliest record time
    std::string lastCalibrationText() const;        // latest record time

    // Choosing another channel or quantity shows that curve unzoomed.
    void setChannel(int channel);
    void setQuantity(CalQuantity quantity);
    int channel() const { return channel_; }
    CalQuantity quantity() const { return quantity_; }

    static float valueOf(const SkyTipRecord& record, int channel, CalQuantity quantity);
    // Bounds of a channel's quantity over all records: the minimum starts at 1000, the
    // maximum at 0, and only strictly smaller or larger values replace them.
    struct Bounds {
        float min = 1000.0f;
        float max = 0.0f;
    };
    Bounds bounds(int channel, CalQuantity quantity) const;

    std::vector<CalPlotPoint> series() const;
    const CalView& view() const { return views_[depth_]; }

    // The readout under the cursor; none outside the plot area or with fewer than two
    // records.
    struct Readout {
        std::string value; // "%10.8f V/K" for gain, "%6.1f K" otherwise
        std::string time;  // calTimeText
    };
    std::optional<Readout> readoutAt(double x, double y, const CalPlotArea& area) const;

    // A drag wider and higher than 5 pixels zooms into its time and value range.
    bool zoom(double x0, double y0, double x1, double y1, const CalPlotArea& area);
    bool zoomOut();
    bool zoomOutEnabled() const { return depth_ > 0; }
    int depth() const { return depth_; }

    // Marks of the status strip for the chosen channel (status 0 gets none); x on the
    // plot's time scale.
    std::vector<CalStatusMark> statusMarks(const CalPlotArea& area) const;
    // The record whose mark lies within a few pixels of x, nearest first.
    std::optional<int> markAt(double x, const CalPlotArea& area) const;

    // Lines of the details text of one record.
    std::vector<std::string> detailsLines(int record) const;

    static constexpr int kZoomLevels = 100;
    static constexpr double kZoomMinPixels = 5.0;
    static constexpr double kMarkReach = 4.0;

private:
    CalView baseView() const;

    CalLog log_;
    bool circular_ = false;
    int channel_ = 0;
    CalQuantity quantity_ = CalQuantity::Gain;
    std::array<CalView, kZoomLevels> views_{};
    int depth_ = 0;
};

} // namespace kalto
