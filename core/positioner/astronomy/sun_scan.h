#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalto::astro {

// The radiometer reports at most this many points of at most this many channel values.
constexpr int kMaxScanPoints = 200;
constexpr int kMaxScanValues = 12;
// The sun must stand higher than this for a scan.
constexpr double kMinScanSunElevation = 5.0;

enum class ScanMode : uint8_t { Azimuth = 0, Elevation = 1 };

// The span list as the window offers it: 2, 5, 10 ... 70 degrees, the span leading each item.
std::span<const std::string_view> spanItems();

// The angle between two points for a span: 0.5 from 15 degrees, 0.3 from 10, 0.2 from 5,
// 0.1 below; the number of points is floor(span / step + 1).
struct ScanGeometry {
    float span = 0;
    float step = 0;
    int32_t points = 0;
};
ScanGeometry scanGeometry(float span);

// Why a scan may not start ("first line|second line|title"), checked in this order; empty
// when it may.
std::string scanRefusal(bool connected, double sunElevation, bool positionerPresent);

// The texts of the window for each scan mode.
struct ScanModeTexts {
    const char* caption;     // "Adjust Azimuth"
    const char* spanLabel;   // "Azi. Span :"
    const char* resultLabel; // "(Real Azimuth -- Pos. Azimuth)"
    const char* toggle;      // names the other mode
};
const ScanModeTexts& scanModeTexts(ScanMode mode);

// " %6.2f° (turn CW)" / "(turn CCW)" for an azimuth scan, "(turn up)" / "(turn dwn)" for
// an elevation scan: a negative misalignment (the real angle below the positioner's)
// turns clockwise or up.
std::string misalignmentText(ScanMode mode, float misalignment);

struct ScanPlotPoint {
    float angle;
    float value;
};

// The points of one scan as they arrive, and where the sun was strongest.
class SunScan {
public:
    void start(ScanMode mode, const ScanGeometry& geometry);

    // Stores a reported point; a point index outside the table or more values than a row
    // holds is ignored (false).
    bool takePoint(int32_t index, float angle, std::span<const float> values);
    // The reported point is the last of the scan.
    bool isLast(int32_t index) const { return index >= geometry_.points - 1; }

    // The received points of receiver r (0-based, its H channel) in index order.
    std::vector<ScanPlotPoint> plot(int receiver) const;
    // Real angle minus the positioner's angle at the first point of largest value of
    // receiver r; none when no value is above 0.
    std::optional<float> misalignment(int receiver) const;

    ScanMode mode() const { return mode_; }
    const ScanGeometry& geometry() const { return geometry_; }
    int32_t lastIndex() const { return lastIndex_; }

private:
    ScanMode mode_ = ScanMode::Azimuth;
    ScanGeometry geometry_;
    int32_t lastIndex_ = -1;
    std::array<float, kMaxScanPoints> angles_{};
    std::array<std::array<float, kMaxScanValues>, kMaxScanPoints> values_{};
    std::array<bool, kMaxScanPoints> received_{};
};

} // namespace kalto::astro
