/*
 * Gives each angle field of the diagnostics window its range, out-of-range rule and write-back
 * format. It turns typed text into a limited value and that value back into display text.
 * normaliseAngleField chains the three steps: leading number, limitAngle, format.
 */
#include "positioner/angle_fields.h"
#include <cmath>
#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

namespace {

constexpr const char* kAngleFormat = "  %-.2f\xC2\xB0";

// Rows are indexed by AngleField, so their order must follow the enum; the static_assert checks
// only the count.
constexpr AngleFieldRule kRules[] = {
    {"ElevSteps", 0, 90, AngleOutside::Clamp, kAngleFormat},
    {"AziSteps", 0, 150, AngleOutside::Clamp, kAngleFormat},
    {"MAStepElev", -90, 90, AngleOutside::Clamp, kAngleFormat},
    {"MAStepAzi", 0, 360, AngleOutside::ZeroOpen, kAngleFormat},
    {"RefElev", -90, 90, AngleOutside::Clamp, kAngleFormat},
    {"RefAzi", 0, 360, AngleOutside::ZeroOpen, kAngleFormat},
    {"AziOffset", -359.99, 359.99, AngleOutside::ZeroClosed, " %6.2f\xC2\xB0"},
};
static_assert(std::size(kRules) == static_cast<size_t>(AngleField::Count));

} // namespace

const AngleFieldRule& angleFieldRule(AngleField field) { return kRules[static_cast<size_t>(field)]; }

double limitAngle(AngleField field, double value) {
    const AngleFieldRule& r = angleFieldRule(field);
    // NaN or an infinity becomes 0 before any rule is applied.
    if (!std::isfinite(value)) return 0;
    switch (r.outside) {
    // Examples: ElevSteps 120 gives 90; MAStepAzi 360 gives 0 while 359.9 stays; AziOffset -360
    // gives 0 while -359.99 stays.
    case AngleOutside::Clamp: return value < r.low ? r.low : (value > r.high ? r.high : value);
    case AngleOutside::ZeroOpen: return value < r.low || value >= r.high ? 0 : value;
    case AngleOutside::ZeroClosed: return value < r.low || value > r.high ? 0 : value;
    }
    return value;
}

double angleFieldValue(AngleField field, std::string_view text) { return limitAngle(field, leadingFloat(text)); }

std::string angleFieldText(AngleField field, double value) { return cformat(angleFieldRule(field).format, value); }

std::string normaliseAngleField(AngleField field, std::string_view text) {
    return angleFieldText(field, angleFieldValue(field, text));
}

std::string positionText(double degrees) { return cformat(" %-.2f\xC2\xB0", degrees); }

} // namespace kalto
