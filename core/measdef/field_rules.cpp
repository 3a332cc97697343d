#include "measdef/field_rules.h"

#include <algorithm>
#include <cmath>

#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

namespace {

constexpr EntryRule kElevation{EntryKind::Angle, -90.0002, 90.0002, "   %4.1f DEG", OutOfRange::KeepText};
constexpr EntryRule kConstantAzimuth{EntryKind::Angle, 0, 360, "   %5.1f DEG", OutOfRange::KeepText};
constexpr EntryRule kScanAzimuth{EntryKind::Angle, 0, 360, "   %4.1f DEG", OutOfRange::Zero};
constexpr EntryRule kScanAzimuthIncrement{EntryKind::Angle, -180, 180, "   %4.1f DEG", OutOfRange::Zero};
constexpr EntryRule kSkyTipAzimuth{EntryKind::Angle, 0, 360, "  %5.1f DEG", OutOfRange::Replace, "  180.0 DEG"};
constexpr EntryRule kRainLimit{EntryKind::Angle, 0.0002, 90.0002, "   %4.1f DEG", OutOfRange::KeepText};
constexpr EntryRule kNewSkyTipAngle{EntryKind::Angle, 0, 90, "%4.1f\xC2\xB0", OutOfRange::Refuse};
constexpr EntryRule kSamples{EntryKind::Integer, 0, 0, " %d"};
constexpr EntryRule kRepetitions{EntryKind::Integer, 0, 0, "  %d"};
constexpr EntryRule kDuration{EntryKind::Duration, 0, 0, " %d"};
constexpr EntryRule kRepetitionFactor{EntryKind::RepetitionFactor, 0, 0, "  %d"};
constexpr EntryRule kThreshold{EntryKind::Threshold, 0, 0, "  %6.4f"};

constexpr NumericField kFields[] = {
    {"EditConstAng", "    30.0 DEG", &kElevation, nullptr},
    {"EditConstAng2", "   0.0 DEG", &kConstantAzimuth, nullptr},
    {"ScanStartAng", "90.0 DEG", &kElevation, nullptr},
    {"ScanStopAng", "45.0 DEG", &kElevation, nullptr},
    {"ScanDelAng", "2.4 DEG", &kElevation, nullptr},
    {"ScanStartAng2", "180.0 DEG", &kScanAzimuth, nullptr},
    {"ScanStopAng2", "210.0 DEG", &kScanAzimuth, nullptr},
    {"ScanDelAng2", "5.0 DEG", &kScanAzimuthIncrement, nullptr},
    {"SKDAzimuth", "  0.0 DEG", &kSkyTipAzimuth, nullptr},
    {"edNorthAzi", "  0.0 DEG", &kSkyTipAzimuth, nullptr},
    {"ElevRainLimit", "    30.0 DEG", &kRainLimit, nullptr},
    {"LowElevStartAng", "10.0 DEG", nullptr, "EditConstAng"},
    {"AstroRA", "100.0 DEG", nullptr, "EditConstAng"},
    {"AstroDecl", "50.0 DEG", nullptr, "EditConstAng"},
    {"LowElevStopAng", "10.0 DEG", nullptr, "EditConstAng2"},
    {"SamplesAtAngle", "1", &kSamples, nullptr},
    {"Repetitions", "1", &kRepetitions, nullptr},
    {"Duration", "     10000", &kDuration, nullptr},
    {"BatchRepFac", "1", &kRepetitionFactor, nullptr},
    {"MAR1Thr", "  0.3000", &kThreshold, nullptr},
    {"MAR2Thr", "  0.3000", &kThreshold, nullptr},
    {"MAR3Thr", "  0.3000", &kThreshold, nullptr},
    {"MAR4Thr", "  0.3000", &kThreshold, nullptr},
    {"MAR5Thr", "  0.3000", &kThreshold, nullptr},
    {"MAR6Thr", "  0.3000", &kThreshold, nullptr},
};

EntryOutcome applyAngleRule(const EntryRule& rule, std::string_view text) {
    const double typed = leadingFloat(text);
    // The range is checked on the value nudged upwards (so 90 passes 90.0002 and 360 does
    // not pass 360). The truncation nudges the magnitude instead: truncating toward zero
    // after an upward nudge would turn a typed -12.3 into -12.2.
    if (typed + kAngleNudge >= rule.low && typed + kAngleNudge <= rule.high) {
        const double magnitude = std::trunc((std::fabs(typed) + kAngleNudge) * 10.0) * 0.1;
        const double value = (typed < 0 ? -magnitude : magnitude) + 0.0; // + 0.0: no "-0.0"
        return {cformat(rule.format, value), value, true};
    }
    switch (rule.outOfRange) {
    case OutOfRange::Zero: return {cformat(rule.format, 0.0), 0.0, false};
    case OutOfRange::Replace: return {rule.replacement, leadingFloat(rule.replacement), false};
    case OutOfRange::KeepText:
    case OutOfRange::Refuse: break;
    }
    return {std::string(text), typed, false};
}

} // namespace

std::span<const NumericField> numericFields() { return kFields; }

const NumericField* numericField(std::string_view control) {
    for (const NumericField& f : kFields)
        if (control == f.control) return &f;
    return nullptr;
}

const EntryRule& newSkyTipAngleRule() { return kNewSkyTipAngle; }

EntryOutcome applyEntryRule(const EntryRule& rule, std::string_view text, int previous) {
    switch (rule.kind) {
    case EntryKind::Angle: return applyAngleRule(rule, text);
    case EntryKind::Integer: {
        const int v = leadingInt(text);
        return {cformat(rule.format, v), static_cast<double>(v), true};
    }
    case EntryKind::Duration: {
        const int v = std::min(leadingInt(text), kMaxDuration);
        return {cformat(rule.format, v), static_cast<double>(v), true};
    }
    case EntryKind::RepetitionFactor: {
        const int v = leadingInt(text);
        if (v > 0) return {cformat(rule.format, v), static_cast<double>(v), true};
        return {cformat(rule.format, previous), static_cast<double>(previous), false};
    }
    case EntryKind::Threshold: {
        const double v = leadingFloat(text);
        return {cformat(rule.format, v), v, true};
    }
    }
    return {std::string(text), 0, false};
}

} // namespace kalto
