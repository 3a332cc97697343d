/*
 * Keeps the editor's sky-tip angle texts in text order and converts between those texts and the
 * angle values. Add normalises an entry, rejects near-duplicates by the texts' leading numbers and
 * inserts through insertSkyTipAngle. Delete and skyTipAngleValues work on list positions, so the
 * values come out in text order.
 */
#include "measdef/skytip_angles.h"

#include <algorithm>
#include <cmath>

#include "common/leading_number.h"
#include "measdef/editor_fields.h"
#include "measdef/field_text.h"

namespace kalto {

namespace {
// Leading blanks of "%4.1f" do not count: " 5.0°" reads "5.0°" and sorts after "40.2°".
std::string_view sortKey(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}
} // namespace

SkyTipAngleList defaultSkyTipAngles() {
    return {"14.4 \xC2\xB0", "19.2\xC2\xB0", "22.2\xC2\xB0", "30.0\xC2\xB0", "40.2\xC2\xB0", "90.0\xC2\xB0"};
}

void insertSkyTipAngle(SkyTipAngleList& list, std::string text) {
    // upper_bound places a text after every equal key, so texts with the same key keep their
    // insertion order.
    const auto at = std::upper_bound(list.begin(), list.end(), text, [](const std::string& a, const std::string& b) {
        return sortKey(a) < sortKey(b);
    });
    list.insert(at, std::move(text));
}

SkyTipAddResult addSkyTipAngle(SkyTipAngleList& list, std::string_view entry) {
    const EntryOutcome angle = applyEntryRule(newSkyTipAngleRule(), entry);
    if (!angle.accepted) return SkyTipAddResult::OutOfRange;
    for (const std::string& listed : list)
        if (std::fabs(leadingFloat(listed) - angle.value) < 0.001) return SkyTipAddResult::Duplicate;
    insertSkyTipAngle(list, angle.text);
    return SkyTipAddResult::Added;
}

void deleteSkyTipAngles(SkyTipAngleList& list, std::vector<int> rows) {
    // Erasing from the highest row down keeps the remaining rows' indexes valid. Duplicates are
    // dropped so that each row is erased once.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(list.size())) list.erase(list.begin() + row);
}

std::vector<float> skyTipAngleValues(const SkyTipAngleList& list) {
    std::vector<float> values;
    values.reserve(list.size());
    for (const std::string& text : list) values.push_back(static_cast<float>(leadingFloat(text)));
    return values;
}

std::string skyTipAngleText(float angle) { return exactFieldText(angle, newSkyTipAngleRule().format); }

} // namespace kalto
