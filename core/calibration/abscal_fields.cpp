/*
 * Turns an operator's typed text into a kept value and its write-back text, and maps integration
 * list items to seconds and back.
 */
#include "calibration/abscal_fields.h"

#include <algorithm>
#include <cmath>

#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

AbsCalFieldValue leaveAbsCalField(const AbsCalField& field, std::string_view text, float previous) {
    double v = leadingFloat(text);
    if (!std::isfinite(v)) v = 0.0; // "nan" and "inf" are no numbers an operator means
    const bool inside = v >= field.low && (field.highIncluded ? v <= field.high : v < field.high);
    // e.g. pressure "1500" clamps to 1200 and shows "1200.0 hPa"; azimuth "360" is refused because
    // its upper bound is excluded, so the previous value returns.
    if (!inside) v = field.clamps ? std::clamp(v, field.low, field.high) : previous;
    const auto value = static_cast<float>(v);
    return {value, cformat(field.format, static_cast<double>(value))};
}

std::string absCalAngleText(float degrees) { return cformat(" %-.1f DEG", static_cast<double>(degrees)); }

int integrationSecondsOf(std::string_view item) { return leadingInt(item); }

int integrationItemIndex(int seconds) {
    // e.g. 35 s gives index 2 ("30 Seconds"), 5 s gives 0 and 90 s gives 5.
    return std::clamp(seconds / 10 - 1, 0, static_cast<int>(kIntegrationItems.size()) - 1);
}

} // namespace kalto
