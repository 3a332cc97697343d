/*
 * Checks the monitor page's field rules and chart helpers. Typed fields are parsed, clamped and
 * rewritten; the span and readings lists are indexed; tick steps and labels are chosen; and traces
 * and panel texts are derived.
 */
#include <gtest/gtest.h>

#include "positioner/voltages/monitor_rules.h"

namespace kalto {
namespace {

TEST(MonitorRules, FieldsAreClampedAndRewritten) {
    // The maximum sample count is clamped to 100..100000, and trailing text is ignored.
    EXPECT_EQ(maxSamplesText(maxSamplesOf("50")), "100");
    EXPECT_EQ(maxSamplesText(maxSamplesOf("200000")), "100000");
    EXPECT_EQ(maxSamplesText(maxSamplesOf("  2500 samples")), "2500");
    EXPECT_EQ(sampleRateText(sampleRateOf(" 2 / sec")), " 2 / sec");
    EXPECT_EQ(sampleRateOf("0"), 1);
    // The sample rate is clamped to 1..10 per second. The poll interval is 1000 / rate, truncated,
    // so 3 per second polls every 333 ms.
    EXPECT_EQ(sampleRateOf("25"), 10);
    EXPECT_EQ(pollIntervalMs(3), 333);
    EXPECT_EQ(centreSpanText(centreSpanOf("0.5")), " 0.50");
    // The centre span is clamped to 0.01..4.00 and shown with two decimals.
    EXPECT_EQ(centreSpanText(centreSpanOf("0.001")), " 0.01");
    EXPECT_EQ(centreSpanText(centreSpanOf("9")), " 4.00");
}

TEST(MonitorRules, Lists) {
    EXPECT_EQ(spanEntry(0), "    10 sec   ");
    EXPECT_EQ(spanEntry(kInitialSpanIndex), "  1000 sec ");
    EXPECT_EQ(spanEntry(12), "100000 sec");
    EXPECT_EQ(readingsPerSampleAt(0), 1);
    EXPECT_EQ(readingsPerSampleAt(6), 60);
    // spanIndexCovering picks the first span of at least the given seconds, capped at the last
    // entry.
    EXPECT_EQ(spanIndexCovering(10), 0);
    EXPECT_EQ(spanIndexCovering(10.5), 1);
    EXPECT_EQ(spanIndexCovering(1e9), 12);
}

TEST(MonitorRules, TicksAndLabels) {
    struct Case {
        int32_t span, step;
    };
    for (const Case& c : {Case{10, 1}, Case{25, 5}, Case{1000, 120}, Case{100000, 18000}, Case{400000, 86400}})
        EXPECT_EQ(timeTickStep(c.span), c.step) << c.span;
    for (const Case& c : {Case{1, 1}, Case{5000, 1000}, Case{500, 100}, Case{100, 20}, Case{2600, 1000}})
        EXPECT_EQ(verticalTickStep(c.span), c.step) << c.span;
    // ticksFrom gives the multiples of the step within start..start + span: from 13 over a span of
    // 10 with step 5, that is 15 and 20.
    EXPECT_EQ(ticksFrom(13, 10, 5), (std::vector<int32_t>{15, 20}));
    EXPECT_EQ(ticksFrom(0, 5000, 1000), (std::vector<int32_t>{0, 1000, 2000, 3000, 4000, 5000}));
    EXPECT_EQ(timeTickLabel(3725), "01:02:05");
    // 3725 s is 1 h 2 min 5 s. 90061 s is one day plus 3661 s, with the day count written before
    // the bar.
    EXPECT_EQ(timeTickLabel(90061), "1|01:01:01");
    EXPECT_EQ(verticalTickLabel(750), "0.750");
    EXPECT_EQ(cursorText(1250), "1.250 V");
}

TEST(MonitorRules, TracesAndPanels) {
    const auto traces = tracesOf(1, 3);
    EXPECT_EQ(traces[0].channel, 2);
    EXPECT_EQ(traces[1].channel, 3);
    EXPECT_EQ(traces[2].channel, 7);
    EXPECT_EQ(traces[3].channel, 9);
    EXPECT_EQ(traces[4].channel, 10);
    EXPECT_EQ(traces[2].quantity, Quantity::Temperature);
    EXPECT_EQ(scaleFactor(traces[4].quantity), 1.0);
    EXPECT_EQ(scaleFactor(traces[0].quantity), 1000.0);
    EXPECT_EQ(traces[4].rgb, 0xFF0000u);
    EXPECT_EQ(polarisationText(0.01f), "0.0100 V");
    // 300 K shows as 26.85 °C.
    EXPECT_EQ(temperatureText(300.0f), "26.85°C");
    EXPECT_EQ(pressureText(1000.0f), "1000.0 hPa");
    EXPECT_EQ(receiverEntry(22.235f), " 22.24 GHz");
    EXPECT_STREQ(horizontalLabel(true), "Left CP:");
    EXPECT_STREQ(verticalLabel(true), "Right CP:");
    EXPECT_STREQ(verticalLabel(false), "Vert. Polar.:");
}

} // namespace
} // namespace kalto
