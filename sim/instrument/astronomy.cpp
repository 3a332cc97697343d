#include "instrument/astronomy.h"
#include "positioner/astronomy/julian_day.h"
#include "positioner/astronomy/sky_positions.h"

namespace kalto::sim {

static_assert(static_cast<int>(SkyObject::Sun) == static_cast<int>(astro::Body::Sun));
static_assert(static_cast<int>(SkyObject::Neptune) == static_cast<int>(astro::Body::Neptune));
static_assert(static_cast<int>(SkyObject::FixedStar) == static_cast<int>(astro::Body::Star));

// The same sky the host computes: the radiometer and its operator agree on where the sun is.
HorizontalPosition skyPosition(SkyObject object, double t, const Site& site, double starRightAscension,
                               double starDeclination) {
    const auto h = astro::skyPosition(static_cast<astro::Body>(object), astro::julianDayOfSeconds(t),
                                      {site.latitude, site.longitude}, {starRightAscension, starDeclination});
    return {h.elevation, h.azimuth};
}

} // namespace kalto::sim
