#pragma once
#include <string>
#include <string_view>

namespace kalto {

// The angle entry fields of the diagnostics window.
enum class AngleField {
    ElevSteps,  // "Relative Move", "Elevation Steps:"
    AziSteps,   // "Relative Move", "Azimuth Steps:"
    MAStepElev, // "Absolute Position", "Elevation Angle:"
    MAStepAzi,  // "Absolute Position", "Azimuth Angle:"
    RefElev,    // "Reference Position", elevation
    RefAzi,     // "Reference Position", azimuth
    AziOffset,  // "Azimuth Offset", "Offset Angle (-359.99° to 359.99°):"
    Count
};

// What happens to a value outside the field's range.
enum class AngleOutside {
    Clamp,     // the nearer end of [low, high]
    ZeroOpen,  // 0 unless low <= value < high (an azimuth does not wrap round)
    ZeroClosed // 0 unless low <= value <= high
};

struct AngleFieldRule {
    const char* name; // the control's name
    double low;
    double high;
    AngleOutside outside;
    const char* format; // write-back format (UTF-8)
};

const AngleFieldRule& angleFieldRule(AngleField field);

// The value a number takes in the field.
double limitAngle(AngleField field, double value);
// The field's text read as the windows read it: the leading number (none or not finite
// gives 0), then limited.
double angleFieldValue(AngleField field, std::string_view text);
std::string angleFieldText(AngleField field, double value);
// The text the field shows after the operator left it.
std::string normaliseAngleField(AngleField field, std::string_view text);

// How the reported position is written into every field that shows it.
std::string positionText(double degrees);

} // namespace kalto
