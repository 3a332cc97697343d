/*
 * Tests the goto helpers: clamping of a target, arrival within a tenth of a degree on both axes,
 * and runPositionRequest refusing without link or positioner before it queues a command or pauses.
 */
#include <gtest/gtest.h>
#include "link/ethernet_com.h"
#include "positioner/position_command.h"

namespace kalto {
namespace {

TEST(PositionCommand, TargetIsClampedAsTheAbsoluteFields) {
    // Elevation is held at ±90. An azimuth outside 0 to 360 becomes 0 instead of being clamped or
    // wrapped.
    const ElevationAzimuth t = clampedTarget({100, 400});
    EXPECT_FLOAT_EQ(t.elevation, 90);
    EXPECT_FLOAT_EQ(t.azimuth, 0);
    EXPECT_FLOAT_EQ(clampedTarget({-95, -1}).elevation, -90);
    EXPECT_FLOAT_EQ(clampedTarget({12, 359.5f}).azimuth, 359.5f);
}

TEST(PositionCommand, ArrivalWithinATenthOfADegree) {
    EXPECT_TRUE(arrivedAt({30.05f, 100.1f}, {30, 100}));
    EXPECT_FALSE(arrivedAt({30.2f, 100}, {30, 100}));
    EXPECT_FALSE(arrivedAt({30, 99.8f}, {30, 100}));
    // 359.95 and 0 are 0.05 apart across north, so the azimuth difference is taken the short way
    // round.
    EXPECT_TRUE(arrivedAt({30, 359.95f}, {30, 0})); // across north
}

TEST(PositionCommand, RefusesWithoutLinkOrPositioner) {
    EthernetCom com;
    PositionRequest request;
    request.target = ElevationAzimuth{10, 20};
    int pauses = 0;
    // The pause is injected and counted. Zero pauses shows that each refusal happens before any
    // wait.
    const auto pause = [&pauses](std::chrono::milliseconds) { ++pauses; };
    EXPECT_EQ(runPositionRequest(com, request, pause).outcome, PositionOutcome::NoLink);
    com.setLinkUp(true);
    EXPECT_EQ(runPositionRequest(com, request, pause).outcome, PositionOutcome::NoPositioner);
    EXPECT_EQ(com.pendingCommands(), 0u);
    EXPECT_EQ(pauses, 0);
    EXPECT_STREQ(positionOutcomeMessage(PositionOutcome::NoPositioner), "No positioner detected!| |No Positioner");
    EXPECT_STREQ(positionOutcomeMessage(PositionOutcome::NoLink), "Not connected to radiometer!| |No Connection");
}

} // namespace
} // namespace kalto
