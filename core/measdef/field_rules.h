#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

// How the definition editor normalises an entry's text when the operator leaves it or
// presses Enter. The rule of each field sits in that field's row of editor_fields.cpp.
enum class EntryKind {
    Text,              // not a number: the text stays as typed
    Angle,             // leading number, nudged, range-checked, truncated to one decimal
    Integer,           // leading integer, no limits
    Duration,          // leading integer capped at kMaxDuration
    RepetitionFactor,  // taken only above 0, else the previous factor stays
    Threshold,         // leading number written back with four decimals
};

enum class OutOfRange {
    KeepText,   // the text stays as typed
    Zero,       // the field becomes 0.0 in its format
    Replace,    // the field becomes the rule's replacement text
    Refuse,     // the value is not taken (a new sky-tip angle is not added)
};

struct EntryRule {
    EntryKind kind = EntryKind::Text;
    double low = 0;   // accepted range of the nudged value (angles)
    double high = 0;
    const char* format = "";          // write-back format of the accepted value
    OutOfRange outOfRange = OutOfRange::KeepText;
    const char* replacement = "";     // with OutOfRange::Replace
};

constexpr EntryRule angleRule(double low, double high, const char* format, OutOfRange outOfRange,
                              const char* replacement = "") {
    return {EntryKind::Angle, low, high, format, outOfRange, replacement};
}
constexpr EntryRule numberRule(EntryKind kind, const char* format) { return {kind, 0, 0, format}; }

constexpr int kMaxDuration = 40000;
// Angles are moved this far before the range check and the truncation, so that a typed
// 12.3 (held as 12.2999...) stays 12.3.
constexpr double kAngleNudge = 0.0001;

struct EntryOutcome {
    std::string text;  // what the field shows afterwards
    double value = 0;  // the value taken (for KeepText and Refuse: the leading number)
    bool accepted = false;
};

// The texts at the bounds of what the rule writes into its field (angles at both ends of
// their range, the capped duration, the replacement), so that a window can size the field
// for the widest of them in its font; none for rules whose values have no bound.
std::vector<std::string> boundingEntryTexts(const EntryRule& rule);

// Applies a rule to a field's text. `previous` is the value a RepetitionFactor field
// falls back to.
EntryOutcome applyEntryRule(const EntryRule& rule, std::string_view text, int previous = 1);

} // namespace kalto
