/*
 * Maps record fields to their netCDF variables through a fixed table and converts file values to
 * the values stored. ncVariableFor finds a field's entry by linear search. ncStoredValue turns
 * non-finite or invalid values into kNcFloatFill and scales the rest, and ncStoredFlag keeps only
 * exact 0 and 1.
 */
#include "datafiles/netcdf/netcdf_variables.h"

#include <cmath>

namespace kalto {

namespace {

using F = RecordFieldId;

// A BRT temperature of 25000 K or more is the radiometer's mark of an invalid sample.
constexpr float kInvalidTemperature = 25000.0f;
// Serves as invalidAtOrAbove for variables without an invalid marker: no finite value reaches it,
// and non-finite values are caught before the comparison.
constexpr float kNone = INFINITY;

// Temperatures and SubSamples both map to the name tb; lwp values are multiplied by 0.001 to match
// its kg m-2 units.
constexpr NcVariableLayout kVariables[] = {
    {F::Temperatures, "tb", "brightness_temperature", "brightness temperature", "K", NcShape::PerChannel, 1.0f,
     kInvalidTemperature, false},
    {F::SubSamples, "tb", "brightness_temperature", "brightness temperature of the tracking sub-samples", "K",
     NcShape::PerSubSampleChannel, 1.0f, kInvalidTemperature, false},
    {F::Elevation, "elevation_angle", nullptr, "elevation angle of the line of sight", "degree",
     NcShape::PerRecord, 1.0f, kNone, false},
    {F::Azimuth, "azimuth_angle", "sensor_azimuth_angle", "azimuth angle of the line of sight", "degree",
     NcShape::PerRecord, 1.0f, kNone, false},
    {F::EnvironmentTemperature, "environment_temperature", "air_temperature", "environment temperature", "K",
     NcShape::PerRecord, 1.0f, kNone, false},
    {F::ReceiverTemperatures, "receiver_temperature", nullptr, "receiver temperature", "K", NcShape::PerFrequency,
     1.0f, kNone, false},
    {F::Stabilities, "receiver_stability", nullptr, "receiver temperature stability", "K", NcShape::PerFrequency,
     1.0f, kNone, false},
    {F::Pressure, "air_pressure", "air_pressure", "environment pressure", "hPa", NcShape::PerRecord, 1.0f, kNone,
     false},
    {F::RainFlag, "rain_flag", nullptr, "rain flag", nullptr, NcShape::PerRecord, 1.0f, kNone, true},
    {F::Extra, "radiometer_value", nullptr, "radiometer housekeeping value (not interpreted)", "1",
     NcShape::PerRecord, 1.0f, kNone, false},
    {F::Iwv, "iwv", "atmosphere_mass_content_of_water_vapor", "integrated water vapour", "kg m-2",
     NcShape::PerRecord, 1.0f, kNone, false},
    {F::Lwp, "lwp", "atmosphere_mass_content_of_cloud_liquid_water", "liquid water path", "kg m-2",
     NcShape::PerRecord, 0.001f, kNone, false},
    {F::Lwc, "lwc", nullptr, "retrieved liquid water (LWC)", "g m-2", NcShape::PerRecord, 1.0f, kNone, false},
    {F::Lwr, "lwr", nullptr, "retrieved liquid water (LWR)", "g m-2", NcShape::PerRecord, 1.0f, kNone, false},
};

} // namespace

std::optional<NcVariableLayout> ncVariableFor(RecordFieldId field) {
    for (const auto& v : kVariables)
        if (v.field == field) return v;
    return std::nullopt;
}

float ncStoredValue(const NcVariableLayout& layout, float fileValue) {
    // Example: a brightness temperature of 25000 K, or NaN, becomes kNcFloatFill, while an lwp of
    // 150 becomes 0.15.
    if (!std::isfinite(fileValue) || fileValue >= layout.invalidAtOrAbove) return kNcFloatFill;
    return fileValue * layout.scale;
}

signed char ncStoredFlag(float fileValue) {
    if (fileValue == 0.0f) return 0;
    if (fileValue == 1.0f) return 1;
    // Any value other than exactly 0 or 1, such as 0.5 or NaN, is stored as the fill.
    return kNcFlagFill;
}

} // namespace kalto
