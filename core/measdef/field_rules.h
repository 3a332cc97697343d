#pragma once
#include <span>
#include <string>
#include <string_view>

namespace kalto {

// How the definition editor normalises a numeric entry when the operator leaves it or
// presses Enter. Every numeric field of the editor has one row in numericFields().
enum class EntryKind {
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
    EntryKind kind;
    double low = 0;   // accepted range of the nudged value (angles)
    double high = 0;
    const char* format = "";          // write-back format of the accepted value
    OutOfRange outOfRange = OutOfRange::KeepText;
    const char* replacement = "";     // with OutOfRange::Replace
};

// A numeric field: the control, its text when the editor opens, its rule. A field with a
// `checks` name normalises that other field (with that field's rule) when it is left and
// is itself not normalised: leaving the astro-tracking angles re-checks the constant
// angles, as the editor has always done.
struct NumericField {
    const char* control;
    const char* defaultText;
    const EntryRule* rule;   // nullptr when `checks` is set
    const char* checks;      // nullptr: the field normalises itself
};

constexpr int kMaxDuration = 40000;
// Angles are moved this far before the range check and the truncation, so that a typed
// 12.3 (held as 12.2999...) stays 12.3.
constexpr double kAngleNudge = 0.0001;

std::span<const NumericField> numericFields();
const NumericField* numericField(std::string_view control);
// The rule a new sky-tip angle passes before it is added ("%4.1f°", 0 to 90).
const EntryRule& newSkyTipAngleRule();

struct EntryOutcome {
    std::string text;  // what the field shows afterwards
    double value = 0;  // the value taken (for KeepText and Refuse: the leading number)
    bool accepted = false;
};

// Applies a rule to a field's text. `previous` is the value a RepetitionFactor field
// falls back to.
EntryOutcome applyEntryRule(const EntryRule& rule, std::string_view text, int previous = 1);

} // namespace kalto
