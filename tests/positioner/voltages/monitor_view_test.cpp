/*
 * Checks the monitor chart's view arithmetic. A MonitorView holds a start and span in seconds and
 * an offset and vertical span in scaled units. Free functions scroll it, map between plot pixels
 * and values, centre, zoom and drag it, while MonitorViewStack keeps the zoom levels.
 */
#include <gtest/gtest.h>

#include "positioner/voltages/monitor_view.h"

namespace kalto {
namespace {

// 450 x 330 pixels: a plot of 400 x 300.
ChartGeometry chart() { return ChartGeometry{450, 330}; }

TEST(MonitorView, TenSecondSpanScrollsByTwoSeconds) {
    MonitorView v{0, 10, 0, 5000};
    for (int t = 1; t <= 10; ++t) EXPECT_FALSE(scrollToShow(v, chart(), t));
    EXPECT_TRUE(scrollToShow(v, chart(), 11));
    // At 11 s the sample is past the 10 s window, so the start moves by 2 s.
    EXPECT_EQ(v.start, 2);
    EXPECT_FALSE(scrollToShow(v, chart(), 12));
    EXPECT_TRUE(scrollToShow(v, chart(), 13));
    EXPECT_EQ(v.start, 4);
    // A sample far beyond the edge is brought in by as many quarters as needed.
    EXPECT_TRUE(scrollToShow(v, chart(), 30));
    // From start 4, steps of 2 s continue until 30 fits in the window, giving 20.
    EXPECT_EQ(v.start, 20);
}

TEST(MonitorView, MappingOfTimeAndValue) {
    const MonitorView v{100, 100, 1000, 2000};
    // Time 150 is halfway through 100..200, so x = 200 of the 400-pixel plot. Value 2000 is
    // halfway through 1000..3000, so y = 150 of 300.
    EXPECT_DOUBLE_EQ(plotX(v, chart(), 150), 200);
    EXPECT_DOUBLE_EQ(plotY(v, chart(), 2000), 150);
    EXPECT_DOUBLE_EQ(timeAtX(v, chart(), 200), 150);
    EXPECT_DOUBLE_EQ(scaledAtY(v, chart(), 150), 2000);
}

TEST(MonitorView, RecordingRedrawKeepsTheNewestAtFourFifths) {
    EXPECT_EQ(recordingStart(900, 1000), 0);
    // The newest time is kept at four fifths of the span: 1500 - 800 = 700 and 13 - 8 = 5, while a
    // time that already fits gives 0.
    EXPECT_EQ(recordingStart(1500, 1000), 700);
    EXPECT_EQ(recordingStart(13, 10), 5);
}

TEST(MonitorView, CentringOnAPanel) {
    MonitorView v;
    centreOn(v, pressureEquivalent(1000.0), 0.50);
    // A 0.50 V span is 500 units centred on 1000, giving offset 1000 - 250 = 750.
    EXPECT_EQ(v.offset, 750);
    EXPECT_EQ(v.verticalSpan, 500);
    centreOn(v, 0.0100, 0.50);
    // Centring near 0 would give a negative offset, so the offset stops at 0.
    EXPECT_EQ(v.offset, 0);
    centreOn(v, 4.9, 0.29);
    // 4900 - 145 would put the top past 5000, so the offset becomes 5000 - 290 = 4710.
    EXPECT_EQ(v.offset, 4710);
    EXPECT_EQ(v.verticalSpan, 290);
    centreOn(v, temperatureEquivalent(26.85), 0.1);
    EXPECT_EQ(v.offset, 2950);
}

TEST(MonitorView, RubberBandZoom) {
    const MonitorView v{0, 1000, 0, 5000};
    EXPECT_FALSE(zoomedTo(v, chart(), {10, 10, 15, 100}));
    EXPECT_FALSE(zoomedTo(v, chart(), {10, 10, 100, 15.5}));
    // Corners (140, 150) and (40, 90) are accepted in either order. 100 px at 2.5 s per px gives
    // 250 s starting from 100 s. 60 px at 5000 / 300 per px gives 1000, with the lower edge y =
    // 150 mapping to 2500. The earlier rectangles, 5 and 5.5 px on one side, are refused.
    const auto z = zoomedTo(v, chart(), {140, 150, 40, 90});
    ASSERT_TRUE(z);
    EXPECT_EQ(z->start, 100);
    EXPECT_EQ(z->span, 250); // 250 s selected
    EXPECT_EQ(z->offset, 2500);
    EXPECT_EQ(z->verticalSpan, 1000);
}

TEST(MonitorView, MoveKeepsStartAndOffsetAtLeastZero) {
    const MonitorView v{100, 100, 1000, 2000};
    // Dragging 100 px left adds 100 * 0.25 = 25 s, and dragging 30 px down adds 30 * 2000 / 300 =
    // 200. The second drag would go negative on both axes, so both stop at 0.
    const MonitorView m = movedBy(v, chart(), 200, 150, 100, 180);
    EXPECT_EQ(m.start, 125);
    EXPECT_EQ(m.offset, 1200);
    const MonitorView back = movedBy(v, chart(), 0, 290, 400, 0);
    EXPECT_EQ(back.start, 0);
    EXPECT_EQ(back.offset, 0);
}

TEST(MonitorView, TheStackRefusesAViewBeyondItsHundredLevels) {
    MonitorViewStack stack;
    stack.reset({});
    int pushed = 0;
    for (int i = 0; i < 150; ++i) pushed += stack.push(MonitorView{i, 10, 0, 100});
    // The view given to reset takes one of the hundred levels, so 99 pushes succeed. Popping
    // leaves the second-to-last pushed view, start 97.
    EXPECT_EQ(pushed, 99);
    EXPECT_TRUE(stack.pop());
    EXPECT_EQ(stack.current().start, 97);
}

} // namespace
} // namespace kalto
