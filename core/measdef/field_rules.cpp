/*
 * Normalises a field's typed text by the rule of its kind. Angles are nudged, range-checked and
 * truncated to one decimal, and out-of-range angles are handled by the rule's OutOfRange choice.
 * Numbers are read by their leading digits and written back in the rule's format.
 * boundingEntryTexts lists the widest texts a rule can write, so a window can size its field.
 */
#include "measdef/field_rules.h"

#include <algorithm>
#include <cmath>

#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

namespace {

EntryOutcome applyAngleRule(const EntryRule& rule, std::string_view text) {
    const double typed = leadingFloat(text);
    // The range is checked on the value nudged upwards (so 90 passes 90.0002 and 360 does
    // not pass 360). The truncation nudges the magnitude instead: truncating toward zero
    // after an upward nudge would turn a typed -12.3 into -12.2.
    if (typed + kAngleNudge >= rule.low && typed + kAngleNudge <= rule.high) {
        // Example: 12.39 becomes 12.3901 × 10 = 123.901, truncated to 123, which gives 12.3. This
        // truncates and does not round.
        const double magnitude = std::trunc((std::fabs(typed) + kAngleNudge) * 10.0) * 0.1;
        // Example: -0.04 gives magnitude trunc(0.401) = 0. Negated this would be -0.0, and adding
        // 0.0 turns it into 0.0.
        const double value = (typed < 0 ? -magnitude : magnitude) + 0.0; // + 0.0: no "-0.0"
        return {cformat(rule.format, value), value, true};
    }
    switch (rule.outOfRange) {
    case OutOfRange::Zero: return {cformat(rule.format, 0.0), 0.0, false};
    case OutOfRange::Replace: return {rule.replacement, leadingFloat(rule.replacement), false};
    case OutOfRange::KeepText:
    case OutOfRange::Refuse: break;
    }
    // KeepText and Refuse leave the text as typed and report its leading number as not accepted.
    return {std::string(text), typed, false};
}

} // namespace

EntryOutcome applyEntryRule(const EntryRule& rule, std::string_view text, int previous) {
    switch (rule.kind) {
    case EntryKind::Text: return {std::string(text), leadingFloat(text), true};
    case EntryKind::Angle: return applyAngleRule(rule, text);
    case EntryKind::Integer: {
        const int v = leadingInt(text);
        return {cformat(rule.format, v), static_cast<double>(v), true};
    }
    case EntryKind::Duration: {
        // Only the top is capped: 50000 becomes 40000, and a negative value passes unchanged.
        const int v = std::min(leadingInt(text), kMaxDuration);
        return {cformat(rule.format, v), static_cast<double>(v), true};
    }
    case EntryKind::RepetitionFactor: {
        const int v = leadingInt(text);
        if (v > 0) return {cformat(rule.format, v), static_cast<double>(v), true};
        // Example: "0" with a previous factor of 3 writes 3 back in the format and reports the
        // entry as not accepted.
        return {cformat(rule.format, previous), static_cast<double>(previous), false};
    }
    case EntryKind::Threshold: {
        const double v = leadingFloat(text);
        return {cformat(rule.format, v), v, true};
    }
    }
    // Reached only for a kind value outside the listed cases. The text is kept and the value is 0.
    return {std::string(text), 0, false};
}

std::vector<std::string> boundingEntryTexts(const EntryRule& rule) {
    std::vector<std::string> texts;
    if (rule.kind == EntryKind::Angle) {
        texts.push_back(cformat(rule.format, rule.low));
        texts.push_back(cformat(rule.format, rule.high));
    } else if (rule.kind == EntryKind::Duration) {
        texts.push_back(cformat(rule.format, kMaxDuration));
    }
    // The replacement is listed only when the rule has one, that is, when its text is not empty.
    if (*rule.replacement) texts.emplace_back(rule.replacement);
    return texts;
}

} // namespace kalto
