#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kalto {

// How an entry field of the absolute calibration window takes a typed value when the
// operator leaves it: the leading number (0 without one), checked against the range,
// then written back in the field's format.
struct AbsCalField {
    const char* control;
    double low;
    double high;
    bool highIncluded;  // the upper bound itself is accepted
    bool clamps;        // out of range: clamped (true) or refused, the previous value staying
    const char* format; // write-back format of the kept value
};

inline constexpr AbsCalField kPressureField{"PressureValue", 200.0, 1200.0, true, true, "%6.1f hPa"};
inline constexpr AbsCalField kElevationField{"AbsCalElev", -90.0, 90.0, true, false, " %5.1f DEG"};
inline constexpr AbsCalField kAzimuthField{"AbsCalAzi", 0.0, 360.0, false, false, " %5.1f DEG"};

inline constexpr const char* kInitialPressureText = "  950 mbar";

struct AbsCalFieldValue {
    float value = 0.0f;
    std::string text;
};
AbsCalFieldValue leaveAbsCalField(const AbsCalField& field, std::string_view text, float previous);

// The angles as the window shows them when it opens: " %-.1f DEG".
std::string absCalAngleText(float degrees);

// The integration time list: "10 Seconds" ... "60 Seconds".
inline constexpr std::array<const char*, 6> kIntegrationItems{"10 Seconds", "20 Seconds", "30 Seconds",
                                                              "40 Seconds", "50 Seconds", "60 Seconds"};
// The seconds an item stands for (its leading number).
int integrationSecondsOf(std::string_view item);
// The item shown for a number of seconds (seconds / 10 - 1, kept inside the list).
int integrationItemIndex(int seconds);

} // namespace kalto
