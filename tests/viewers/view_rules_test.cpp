/*
 * Tests the pure view rules behind the brightness-temperature and housekeeping charts: the depth
 * limit of the zoom stack, when a dragged band zooms and to which ranges, moving a picked-up view
 * inside the file, cursor readouts, the track resolution table, the initial widening of
 * housekeeping ranges, and the ChartMouse state machine. Every chart rule is checked against
 * kChart. From the worked cases, time runs from x = 50 and values fall from the top at y = 0 to
 * the bottom at y = 400. ChartMouse turns presses, moves and releases into band actions or pick-up
 * and put-down actions that the view functions then consume.
 */
#include <gtest/gtest.h>

#include "viewers/bt_view.h"
#include "viewers/chart_mouse.h"
#include "viewers/hk_view.h"
#include "viewers/zoom_stack.h"

namespace kalto {
namespace {

// A 400 x 430 chart: plot 350 x 400 pixels.
const ChartGeometry kChart{400, 430, 50, 30};

// reset makes level 0, and 99 pushes fill the stack to 100 levels; a push at the last one fails
// and leaves current unchanged.
TEST(ZoomStack, HundredLevelsAndNoPushAtTheLast) {
    ZoomStack<int> z;
    z.reset(0);
    for (int i = 1; i <= 99; ++i) ASSERT_TRUE(z.push(i)) << i;
    EXPECT_EQ(z.depth(), 99);
    EXPECT_FALSE(z.canPush());
    EXPECT_FALSE(z.push(100));
    EXPECT_EQ(z.current(), 99);
    // Each pop returns to the level below until the base, where pop fails and the base stays.
    for (int i = 98; i >= 0; --i) {
        ASSERT_TRUE(z.pop());
        EXPECT_EQ(z.current(), i);
    }
    EXPECT_FALSE(z.canZoomOut());
    EXPECT_FALSE(z.pop());
    EXPECT_EQ(z.current(), 0);
}

// counts says whether the band zooms at all; the two other flags say which of the two ranges it
// changes.
struct BandCase {
    const char* what;
    PixelPoint a, b;
    bool counts;
    bool timeChanges;
    bool valueChanges;
};

// From the cases, a band must span more than 5 px in both directions, and dragging backwards zooms
// the same as forwards.
TEST(BtZoom, BandSizeAndThresholds) {
    // 0..3500 s over 350 px: 10 s per pixel; 0..400 K over 400 px: 1 K per pixel.
    const BtView v{0, 3500, 0, 400};
    const BandCase cases[] = {
        {"4 px wide", {100, 100}, {104, 200}, false, false, false},
        {"4 px high", {100, 100}, {200, 104}, false, false, false},
        {"5 px is not more than 5", {100, 100}, {105, 200}, false, false, false},
        {"both ranges", {100, 100}, {200, 200}, true, true, true},
        {"dragged leftwards and up", {200, 200}, {100, 100}, true, true, true},
    };
    for (const auto& c : cases) {
        const auto z = btZoomedView(v, kChart, c.a, c.b);
        ASSERT_EQ(z.has_value(), c.counts) << c.what;
        if (!z) continue;
        EXPECT_EQ(z->start != v.start || z->end != v.end, c.timeChanges) << c.what;
        EXPECT_EQ(z->bottom != v.bottom || z->top != v.top, c.valueChanges) << c.what;
    }
    const auto z = btZoomedView(v, kChart, {100, 100}, {200, 200});
    // x 100 .. 200 is 50 .. 150 px into the plot, so at 10 s/px it becomes 500 .. 1500 s; y 100 ..
    // 200 becomes 300 .. 200 K.
    EXPECT_DOUBLE_EQ(z->start, 500);
    EXPECT_DOUBLE_EQ(z->end, 1500);
    EXPECT_DOUBLE_EQ(z->bottom, 200);
    EXPECT_DOUBLE_EQ(z->top, 300);
}

TEST(BtZoom, FourSecondsAndTwentyKelvinChangeOnlyTemperatures) {
    // 0..175 s over 350 px: 0.5 s per pixel, so 8 pixels are 4 s.
    const BtView v{0, 175, 0, 400};
    // 8 px of time is 4 s, which leaves the time range as it was, while 20 px is 20 K, so only the
    // temperatures zoom to 280 .. 300.
    const auto z = btZoomedView(v, kChart, {100, 100}, {108, 120});
    ASSERT_TRUE(z);
    EXPECT_EQ(z->start, 0);
    EXPECT_EQ(z->end, 175);
    EXPECT_DOUBLE_EQ(z->bottom, 280);
    EXPECT_DOUBLE_EQ(z->top, 300);
    // x 100 .. 114 is 50 .. 64 px into the plot, at 0.5 s/px 25 .. 32 s, which does change the
    // time.
    const auto seven = btZoomedView(v, kChart, {100, 100}, {114, 120}); // 7 s
    ASSERT_TRUE(seven);
    EXPECT_DOUBLE_EQ(seven->start, 25);
    EXPECT_DOUBLE_EQ(seven->end, 32);
}

struct MoveCase {
    const char* what;
    PixelPoint pick, put;
    double start, end, bottom;
};

// The view shifts against the mouse horizontally: dragging 100 px left shows 100 s later. Dragging
// down lifts the temperatures by as many kelvin as pixels.
TEST(BtMove, ShiftsAgainstTheMouseAndStaysInsideTheFile) {
    // File 0..10000 s; view 4000..4350 s (1 s/px), 0..400 K (1 K/px).
    const BtView v{4000, 4350, 0, 400};
    const MoveCase cases[] = {
        {"left by 100 px shows later times", {300, 200}, {200, 200}, 4100, 4450, 0},
        {"right by 100 px", {200, 200}, {300, 200}, 3900, 4250, 0},
        {"down by 50 px lifts the temperatures", {200, 200}, {200, 250}, 4000, 4350, 50},
        {"right by 290 px", {100, 200}, {390, 200}, 3710, 4060, 0},
        {"left by 330 px and up by 100 px", {390, 200}, {60, 100}, 4330, 4680, -100},
    };
    for (const auto& c : cases) {
        const BtView m = btMovedView(v, kChart, c.pick, c.put, 0, 10000);
        EXPECT_DOUBLE_EQ(m.start, c.start) << c.what;
        EXPECT_DOUBLE_EQ(m.end, c.end) << c.what;
        EXPECT_DOUBLE_EQ(m.bottom, c.bottom) << c.what;
        // Moving keeps the 400 K value span unchanged.
        EXPECT_DOUBLE_EQ(m.top - m.bottom, 400) << c.what;
    }
    const BtView early{100, 450, 0, 400};
    // Moving 250 px right would start at -150 s, so the view stops at the file start and keeps its
    // 350 s width.
    const BtView atStart = btMovedView(early, kChart, {100, 10}, {350, 10}, 0, 10000);
    EXPECT_EQ(atStart.start, 0);
    EXPECT_EQ(atStart.end, 350);
    const BtView late{9500, 9850, 0, 400};
    // Moving 250 px left would end at 10100 s, so the view stops at the file end, starting at
    // 9650.
    const BtView atEnd = btMovedView(late, kChart, {350, 10}, {100, 10}, 0, 10000);
    EXPECT_EQ(atEnd.start, 9650);
    EXPECT_EQ(atEnd.end, 10000);
}

TEST(BtReadout, TemperatureAndAngleAtCursorHeight) {
    const BtView v{0, 100, 100, 300};
    // y = 400 reads the bottom of the view and y = 0 the top.
    EXPECT_DOUBLE_EQ(btTemperatureAt(v, kChart, 400), 100);
    EXPECT_DOUBLE_EQ(btTemperatureAt(v, kChart, 0), 300);
    // The angle ignores the view: it is linear in y from -90 at y = 400 to 370 at y = 0, so y =
    // 200 gives the midpoint 140.
    EXPECT_DOUBLE_EQ(btAngleAt(kChart, 400), -90);
    EXPECT_DOUBLE_EQ(btAngleAt(kChart, 0), 370);
    EXPECT_DOUBLE_EQ(btAngleAt(kChart, 200), 140);
}

// Three resolutions, stepping 1, 10 or 100 sub-samples; the default index picks the 1.00 sec one.
TEST(TrackResolution, TextsAndSteps) {
    const auto r = trackResolutions();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_STREQ(r[0].text, "   0.01 sec");
    EXPECT_STREQ(r[1].text, "   0.10 sec");
    EXPECT_STREQ(r[2].text, "   1.00 sec");
    EXPECT_EQ(r[0].subSampleStep, 1u);
    EXPECT_EQ(r[1].subSampleStep, 10u);
    EXPECT_EQ(r[2].subSampleStep, 100u);
    EXPECT_STREQ(r[kDefaultTrackResolution].text, "   1.00 sec");
}

struct InitialCase {
    ValueRange pressure, temperature, stability;
    ValueRange wantPressure, wantTemperature, wantStability;
};

TEST(HkView, InitialViewWidening) {
    const InitialCase cases[] = {
        // Constant 1013 hPa: the scan's 1012..1014 is not widened further.
        {{1012, 1014}, {280, 310}, {0, 0.05}, {1012, 1014}, {280, 310}, {0, 0.05}},
        {{1012.5, 1013.5}, {300, 301}, {0.02, 0.025}, {1011.5, 1014.5}, {299, 302}, {0, 0.01}},
        {{0.5, 1.5}, {0, 1}, {0, 0.01f}, {0, 2.5}, {0, 2}, {0, 0.01}},
    };
    for (const auto& c : cases) {
        // The argument lists the time range first, then pressure, temperature and stability; time
        // passes through unchanged.
        const HkView v = hkInitialView({{10, 20}, c.pressure, c.temperature, c.stability});
        EXPECT_EQ(v.value(HkChart::Pressure), c.wantPressure);
        EXPECT_EQ(v.value(HkChart::Temperature), c.wantTemperature);
        EXPECT_NEAR(v.value(HkChart::Stability).bottom, c.wantStability.bottom, 1e-9);
        EXPECT_NEAR(v.value(HkChart::Stability).top, c.wantStability.top, 1e-9);
        EXPECT_EQ(v.time, (TimeRange{10, 20}));
    }
}

// A 15 px drag is 150 s: it leaves time alone on the temperature chart but zooms time on the
// stability chart, whose threshold is 100 s.
TEST(HkZoom, TimeThresholdDependsOnTheChart) {
    // 0..3500 s over 350 px: a 15 px drag is 150 s.
    HkView v = hkInitialView({{0, 3500}, {1000, 1040}, {0, 400}, {0, 400}});
    const auto onTemperature = hkZoomedView(v, HkChart::Temperature, kChart, {100, 100}, {115, 200});
    ASSERT_TRUE(onTemperature);
    EXPECT_EQ(onTemperature->time, v.time);
    EXPECT_EQ(onTemperature->value(HkChart::Temperature), (ValueRange{200, 300}));
    EXPECT_EQ(onTemperature->value(HkChart::Pressure), v.value(HkChart::Pressure));

    const auto onStability = hkZoomedView(v, HkChart::Stability, kChart, {100, 100}, {115, 200});
    ASSERT_TRUE(onStability);
    EXPECT_EQ(onStability->time, (TimeRange{500, 650}));
    EXPECT_EQ(onStability->value(HkChart::Stability), (ValueRange{200, 300}));
    EXPECT_EQ(onStability->value(HkChart::Temperature), v.value(HkChart::Temperature));

    // Pressure needs more than 4 hPa (1000..1040 over 400 px: 30 px = 3 hPa) and more
    // than 200 s: the band counts but changes nothing, and the same view is a new level.
    const auto onPressure = hkZoomedView(v, HkChart::Pressure, kChart, {100, 100}, {115, 130});
    // The pressure band counts and returns a view equal to the old one, which still becomes a new
    // zoom level.
    ASSERT_TRUE(onPressure);
    EXPECT_EQ(*onPressure, v);
    // A band only 4 px wide is refused outright.
    EXPECT_FALSE(hkZoomedView(v, HkChart::Pressure, kChart, {100, 100}, {104, 300}));
}

TEST(HkView, ChartRules) {
    EXPECT_STREQ(hkChartRule(HkChart::Pressure).title, "Press. [mbar]");
    EXPECT_STREQ(hkChartRule(HkChart::Temperature).title, "Temp. [K]");
    EXPECT_STREQ(hkChartRule(HkChart::Stability).title, "Stability [K]");
    EXPECT_STREQ(hkChartRule(HkChart::Pressure).readoutFormat, "%6.1f mbar");
    EXPECT_STREQ(hkChartRule(HkChart::Temperature).readoutFormat, "%5.1f K");
    EXPECT_STREQ(hkChartRule(HkChart::Stability).readoutFormat, "%5.3f K");
    EXPECT_EQ(hkChartRule(HkChart::Stability).thresholds.seconds, 100);
    EXPECT_EQ(hkChartRule(HkChart::Pressure).thresholds.value, 4);
}

// A temperature range of 1.5 K is drawn as 300 .. 302, and the readout at the top, y = 0, follows
// the drawn range.
TEST(HkView, NarrowRangesAreDrawnWithTheAxisMinimum) {
    HkView v = hkInitialView({{0, 100}, {1012, 1014}, {0, 400}, {0, 0.01}});
    v.value(HkChart::Temperature) = {300, 301.5};
    EXPECT_EQ(hkDrawnRange(v, HkChart::Temperature), (ValueRange{300, 302}));
    EXPECT_DOUBLE_EQ(hkValueAt(v, HkChart::Temperature, kChart, 0), 302);
}

// Constructed with true, ChartMouse lets a double click pick up the view. A press with false as
// its last argument starts nothing.
TEST(ChartMouse, BandPickUpAndPutDown) {
    ChartMouse m(true);
    EXPECT_EQ(m.press({10, 10}, false, false).kind, ChartMouseAction::None);
    EXPECT_EQ(m.move({20, 20}).kind, ChartMouseAction::None);
    EXPECT_EQ(m.press({100, 100}, false, true).kind, ChartMouseAction::BandStarted);
    const auto changed = m.move({150, 160});
    EXPECT_EQ(changed.kind, ChartMouseAction::BandChanged);
    // A changed band still runs from the point where it was pressed.
    EXPECT_EQ(changed.from.x, 100);
    const auto done = m.release({200, 210});
    EXPECT_EQ(done.kind, ChartMouseAction::BandFinished);
    EXPECT_EQ(done.to.y, 210);
    EXPECT_EQ(m.mode(), ChartMouseMode::Idle);

    // A double click: its first press and release make an empty band, then the view is
    // picked up; the next press anywhere puts it down.
    m.press({120, 120}, false, true);
    m.release({120, 120});
    // A press marked as a double click picks the view up.
    EXPECT_EQ(m.press({120, 120}, true, true).kind, ChartMouseAction::PickedUp);
    // While the view is picked up, the release does nothing and moves report Following.
    EXPECT_EQ(m.release({120, 120}).kind, ChartMouseAction::None);
    EXPECT_EQ(m.move({90, 130}).kind, ChartMouseAction::Following);
    // The next press puts the view down even with false as its last argument; from is the pick-up
    // point and to is the press.
    const auto put = m.press({5, 500}, false, false);
    EXPECT_EQ(put.kind, ChartMouseAction::PutDown);
    EXPECT_EQ(put.from.x, 120);
    EXPECT_EQ(put.to.x, 5);
    EXPECT_EQ(m.mode(), ChartMouseMode::Idle);
}

TEST(ChartMouse, WithoutMoveADoubleClickIsAPress) {
    ChartMouse m(false);
    // Constructed with false, a double-click press starts a band just as a plain press does.
    EXPECT_EQ(m.press({100, 100}, true, true).kind, ChartMouseAction::BandStarted);
}

} // namespace
} // namespace kalto
