/*
 * Checks the display and link rules of the radiometer client: how model data, status blocks and
 * modes become fixed-width texts, which poll command and interval each operating mode gets, how
 * password checksums and socket error texts come out, and when status merges, disk alarms and
 * host-clock updates take effect. Each test builds its inputs locally and compares exact strings
 * or values, so a change of width, rounding or table row fails here.
 */
#include <gtest/gtest.h>
#include "common/clock.h"
#include "common/cp1252.h"
#include "common/program_version.h"
#include "link/channel_model.h"
#include "link/clock_sync.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/mode_table.h"
#include "link/password_checksum.h"
#include "link/poll.h"
#include "link/reply_handlers.h"
#include "link/socket_errors.h"
#include "link/status_report.h"
#include "link/status_texts.h"

namespace kalto {
namespace {

// Decimals shrink as the value grows, keeping six characters: 9.5 gets three decimals, 23.84 and
// 31.4 two, and 100 and 150 one.
TEST(FrequencyText, ThreeTwoOrOneDecimalsByRange) {
    EXPECT_EQ(frequencyText(9.5f), " 9.500");
    EXPECT_EQ(frequencyText(23.84f), " 23.84");
    EXPECT_EQ(frequencyText(31.4f), " 31.40");
    EXPECT_EQ(frequencyText(150.0f), " 150.0");
    EXPECT_EQ(frequencyText(100.0f), " 100.0");
    // Unlike frequencyText, the main label shows 23.84 with three decimals, then pads before the
    // colon.
    EXPECT_EQ(mainFrequencyLabel(23.84f), "23.840 GHz          :");
}

TEST(ChannelModel, NameCarriesAddressAndPort) {
    // The address integer prints lowest byte first, so 0x0100A8C0 gives the dotted text shown,
    // followed by the port.
    EXPECT_EQ(radiometerDisplayName("R1", 0x0100A8C0, 7777), "R1  <<192.168.0.1:7777>>");
}

// Row 0 changes with the flag, row 4 with the flag set matches rows 1 and 5 without it, and row 6
// yields no value.
TEST(ChannelModel, TitleRows) {
    EXPECT_EQ(titleRow(0, false), "ORVEN-KALTO AutoDetect");
    EXPECT_EQ(titleRow(0, true), "SUNWARD SENTINEL");
    EXPECT_EQ(titleRow(1, false), "ORVEN-TRIDENT");
    EXPECT_EQ(titleRow(4, true), "ORVEN-TRIDENT");
    EXPECT_EQ(titleRow(5, false), "ORVEN-TRIDENT");
    EXPECT_EQ(titleRow(2, false), "ORVEN-MISTRAL");
    EXPECT_EQ(titleRow(3, false), "ORVEN-CORAL");
    EXPECT_FALSE(titleRow(6, false));
    EXPECT_EQ(mainCaption("ORVEN-TRIDENT", 8.02f, "R1"), "ORVEN-TRIDENT (Version 8.02), Radiometer: R1");
}

TEST(ChannelModel, CaptionStaysForUnknownModel) {
    ChannelModel model;
    model.modelNumber = 9;
    EXPECT_EQ(captionFor(model), kProgramCaption);
}

TEST(ChannelModel, PolarisationTexts) {
    EXPECT_EQ(polarisationTexts(false).suffixH, "(h)");
    EXPECT_EQ(polarisationTexts(false).groupV, "Vert. Polar.:");
    EXPECT_EQ(polarisationTexts(true).suffixV, "(rcp)");
    EXPECT_EQ(polarisationTexts(true).shortH, "LC-Pol.");
    EXPECT_EQ(polarisationTexts(true).groupH, "Left CP:");
}

// Bit i of calibrationMask marks receiver i+1 as calibrated: mask 5 sets bits 0 and 2, leaving
// only the second frequency, 23.04, to report; mask 0 lists all three joined by " / ", and mask 7
// gives an empty text.
TEST(ChannelModel, UncalibratedModulesFromTheMask) {
    ChannelModel model;
    model.receivers = 3;
    model.frequencies = {22.24f, 23.04f, 23.84f};
    model.calibrationMask = 5;
    EXPECT_EQ(uncalibratedModulesMessage(model), "Module(s)  23.04 not calibrated!| | ");
    model.calibrationMask = 0;
    EXPECT_EQ(uncalibratedModulesMessage(model), "Module(s)  22.24 /  23.04 /  23.84 not calibrated!| | ");
    model.calibrationMask = 7;
    EXPECT_EQ(uncalibratedModulesMessage(model), "");
}

TEST(ChannelModel, FastFirstPollForModeValueTwo) {
    EXPECT_EQ(connectionPollIntervalMs(2), 50);
    EXPECT_EQ(connectionPollIntervalMs(0), 500);
}

TEST(StatusTexts, GpsPositionInDegreesMinutesSeconds) {
    // Halves need no rounding: -12.5 is 12 degrees 30 minutes, south because negative; -70.25 is
    // west.
    EXPECT_EQ(gpsPositionText(-12.5f, -70.25f), "12\xC2\xB0" "30'00\" S, 70\xC2\xB0" "15'00\" W");
    // Seconds are rounded, not cut: 0.7374 degrees is 44.244 minutes, and 0.244 minutes is 14.64
    // seconds, shown as 15; longitude degrees pad to two digits, as 07 shows.
    EXPECT_EQ(gpsPositionText(50.7374f, 7.0982f), "50\xC2\xB0" "44'15\" N, 07\xC2\xB0" "05'54\" E");
}

TEST(StatusTexts, TemperatureUnits) {
    // 273.16 K reads 0.0 in Celsius and 32.0 in Fahrenheit, one decimal in a six-character field.
    EXPECT_EQ(temperatureText(273.16f, TemperatureUnit::Celsius), "   0.0\xC2\xB0" "C");
    EXPECT_EQ(temperatureText(273.16f, TemperatureUnit::Fahrenheit), "  32.0\xC2\xB0" "F");
    EXPECT_EQ(temperatureText(273.16f, TemperatureUnit::Kelvin), " 273.2 K");
    EXPECT_EQ(temperatureUnitFromSetting(2), TemperatureUnit::Fahrenheit);
    EXPECT_EQ(temperatureUnitFromSetting(7), TemperatureUnit::Kelvin);
}

TEST(StatusTexts, GpsStates) {
    StatusBlock s;
    s.gpsPresent = 0;
    EXPECT_EQ(formatStatus(s, TemperatureUnit::Kelvin).gpsStatus, "No GPS-Receiver!");
    EXPECT_EQ(formatStatus(s, TemperatureUnit::Kelvin).position, " ");
    s.gpsPresent = 1;
    EXPECT_EQ(formatStatus(s, TemperatureUnit::Kelvin).gpsStatus, "Positioning...");
    // A non-zero fix time makes the receiver active; times count seconds from 01.01.2001 00:00, so
    // 86400 is one day later and 3600 one hour.
    s.lastGpsFix = 86400;
    s.lastGpsClockUpdate = 3600;
    s.latitude = 50.0f;
    s.longitude = 7.0f;
    const auto t = formatStatus(s, TemperatureUnit::Kelvin);
    EXPECT_EQ(t.gpsStatus, "GPS-Rec. active!");
    EXPECT_EQ(t.positionUpdate, "00:00:00  02.01.2001");
    EXPECT_EQ(t.timeUpdate, "01:00:00  01.01.2001");
}

TEST(StatusTexts, ReceiversRainPositionerPressure) {
    StatusBlock s;
    // 757382400 seconds is 8766 days, the 24 years to 01.01.2025 with six leap days; 3661 more
    // adds 01:01:01.
    s.radiometerTime = 757382400 + 3661;
    s.receivers = 2;
    s.receiverK = {303.14f, 299.96f};
    // Stabilities print with three decimals, 0.0123 as 0.012 K; state 0 shows yellow, state 2
    // green and state 1 red.
    s.stabilityK = {0.0123f, 0.5f};
    s.stabilityState = {0, 2};
    s.rain = 1;
    s.positionerPresent = 1;
    s.elevation = 90.0f;
    s.azimuth = 180.0f;
    s.pressureHpa = 1013.25f;
    s.diskMb = 40;
    const auto t = formatStatus(s, TemperatureUnit::Kelvin);
    EXPECT_EQ(t.clock, "01:01:01  01.01.2025");
    EXPECT_EQ(t.receiverTemperature[0], " 303.1 K");
    EXPECT_EQ(t.receiverStability[0], "0.012 K");
    EXPECT_EQ(t.stabilityColours[0], StabilityColour::Yellow);
    EXPECT_EQ(t.stabilityColours[1], StabilityColour::Green);
    EXPECT_EQ(stabilityColour(1), StabilityColour::Red);
    EXPECT_EQ(t.rain, "RAINING");
    EXPECT_EQ(t.positioner, "responding");
    EXPECT_EQ(t.elevation, "  90.00\xC2\xB0");
    EXPECT_EQ(t.pressure, "1013.2 hPa");
    EXPECT_EQ(t.diskSpace, "40 MB");
    // Without a positioner the elevation text is empty rather than the stored 90 degrees.
    s.positionerPresent = 0;
    EXPECT_EQ(formatStatus(s, TemperatureUnit::Kelvin).positioner, "no response");
    EXPECT_EQ(formatStatus(s, TemperatureUnit::Kelvin).elevation, "");
}

// The counter rises on every call; with 40 MB the alarm fires on call 1, then not until call 3601.
TEST(DiskAlarm, FirstDisplayThenEvery3600) {
    int32_t counter = 0;
    EXPECT_TRUE(diskAlarmDue(counter, 40));
    for (int i = 1; i < 3600; ++i) ASSERT_FALSE(diskAlarmDue(counter, 40)) << i;
    EXPECT_TRUE(diskAlarmDue(counter, 40));
    EXPECT_FALSE(diskAlarmDue(counter, 40));
}

// 50 MB raises no alarm, yet the counter still moves from 0 to 1.
TEST(DiskAlarm, EnoughSpaceNeverAlarmsButCounts) {
    int32_t counter = 0;
    EXPECT_FALSE(diskAlarmDue(counter, 50));
    EXPECT_EQ(counter, 1);
}

TEST(ModeText, FieldTexts) {
    EXPECT_EQ(modeFieldText(0), "Mode: STANDBY");
    EXPECT_EQ(modeFieldText(14), "Mode: MEASUREMENT RUNNING");
    EXPECT_EQ(modeFieldText(15), "Mode: WAITING FOR TRIGGER");
    EXPECT_EQ(modeFieldText(100), "Mode: BREAK DETECTED");
    // A mode without a text, such as 5, yields no value rather than an empty string.
    EXPECT_FALSE(modeFieldText(5));
}

// Of these modes only 5 polls faster, every 300 ms with GET_AZEL_ADJ_DAT; mode 7 has no poll at
// all.
TEST(Poll, ChoiceByOperatingMode) {
    struct Case {
        uint8_t mode;
        int interval;
        uint8_t command;
    };
    const Case cases[] = {{0, 500, GET_GROUP_INFO},   {3, 500, GET_GROUP_INFO},  {15, 500, GET_GROUP_INFO},
                          {100, 500, GET_GROUP_INFO}, {1, 500, SEND_MEAS_DATA},  {2, 500, SEND_MEAS_DATA},
                          {14, 500, SEND_MEAS_DATA},  {4, 500, SEND_ABSCAL_STAT}, {5, 300, GET_AZEL_ADJ_DAT}};
    for (const auto& c : cases) {
        const auto choice = pollChoiceFor(c.mode);
        ASSERT_TRUE(choice) << int(c.mode);
        EXPECT_EQ(choice->intervalMs, c.interval);
        EXPECT_EQ(choice->command, c.command);
    }
    EXPECT_FALSE(pollChoiceFor(7));
}

// pollTick returns an interval only while the link is up and the client unblocked, and queues the
// mode's command unless that command still waits.
TEST(Poll, TickQueuesOnlyWhileUpAndNotBlocked) {
    EthernetCom com;
    EXPECT_FALSE(pollTick(com));
    EXPECT_EQ(com.pendingCommands(), 0u);
    com.setLinkUp(true);
    com.operatingMode().set(5);
    EXPECT_EQ(pollTick(com), 300);
    EXPECT_EQ(com.pendingCommands(), 1u);
    com.operatingMode().set(0);
    EXPECT_EQ(pollTick(com), 500);
    EXPECT_EQ(com.pendingCommands(), 2u);
    EXPECT_EQ(pollTick(com), 500);
    EXPECT_EQ(com.pendingCommands(), 2u); // GET_GROUP_INFO is still pending
    com.setClientBlocked(true);
    EXPECT_FALSE(pollTick(com));
}

// Each byte is upper-cased in CP1252 and weighted by the square of its position: "AB" gives 65 x 1
// + 66 x 4 = 329, and "ab" the same.
TEST(PasswordChecksum, NetworkRule) {
    EXPECT_EQ(passwordChecksum("A"), 65);
    EXPECT_EQ(passwordChecksum("AB"), 329);
    EXPECT_EQ(passwordChecksum("ab"), 329);
    EXPECT_EQ(passwordChecksum(""), 0);
    // The network variant maps this one text to a fixed value that the plain sum of its upper-case
    // form does not reach; other texts, such as "ab", get the plain sum.
    EXPECT_EQ(networkPasswordChecksum("halcyonDrifter"), static_cast<int32_t>(0x8FFFFFFFu));
    EXPECT_NE(passwordChecksum("HALCYONDRIFTER"), static_cast<int32_t>(0x8FFFFFFFu));
    EXPECT_EQ(networkPasswordChecksum("ab"), 329);
    EXPECT_EQ(upperCaseCp1252("\xE4\xF7\xFF"), "\xC4\xF7\x9F");
}

TEST(PasswordChecksum, WrapsAroundInThirtyTwoBits) {
    const std::string longText(3000, '\xFF');
    uint32_t expected = 0;
    // Each 0xFF upper-cases to 0x9F, as the CP1252 test shows, so the sum of i x i x 0x9F up to
    // 3000 overflows 32 bits and must wrap modulo 2^32.
    for (uint32_t i = 1; i <= 3000; ++i) expected += i * i * 0x9Fu;
    EXPECT_EQ(passwordChecksum(longText), static_cast<int32_t>(expected));
}

TEST(SocketErrors, TextsByNumber) {
    // Known errno values, mapped through socketErrorNumber, get fixed sentences; the would-block
    // code gets a generic one, and an unlisted number such as 4711 its value after "Error Code:".
    EXPECT_EQ(connectErrorText(socketErrorNumber(ECONNREFUSED)), "The attempt to connect was forcefully rejected!");
    EXPECT_EQ(connectErrorText(socketErrorNumber(ETIMEDOUT)), "Time out without establishing a connection!");
    EXPECT_EQ(connectErrorText(socketErrorNumber(ENETUNREACH)), "Network cannot be reached from host!");
    EXPECT_EQ(connectErrorText(socketErrorNumber(EHOSTUNREACH)), "Server unreachable!");
    EXPECT_EQ(connectErrorText(kSocketWouldBlock), "Failed to connect!");
    EXPECT_EQ(connectErrorText(4711), "Error Code:4711");
    EXPECT_EQ(bindErrorText(socketErrorNumber(EADDRNOTAVAIL), 0x0100A8C0), "192.168.0.1 Client IP not available!");
    EXPECT_EQ(bindErrorText(socketErrorNumber(EADDRINUSE), 0), "Client IP address already in use!");
}

// Position and angles are copied only when the received block sets hasPosition or hasAngles;
// diskMb is copied without a flag.
TEST(StatusMerge, PositionAndAnglesKeepTheirValuesWithoutNews) {
    StatusBlock stored;
    stored.latitude = 50.0f;
    stored.longitude = 7.0f;
    stored.azimuth = 100.0f;
    stored.elevation = 30.0f;
    StatusBlock received;
    received.diskMb = 77;
    mergeStatus(stored, received);
    EXPECT_FLOAT_EQ(stored.latitude, 50.0f);
    EXPECT_FLOAT_EQ(stored.azimuth, 100.0f);
    EXPECT_EQ(stored.diskMb, 77);
    received.hasPosition = true;
    received.latitude = -1.0f;
    received.hasAngles = true;
    received.elevation = 5.0f;
    mergeStatus(stored, received);
    EXPECT_FLOAT_EQ(stored.latitude, -1.0f);
    EXPECT_FLOAT_EQ(stored.elevation, 5.0f);
}

TEST(ServerChange, MessageByStatusBits) {
    // 9 sets bits 0 and 3, giving YES for IP and PN; 6 sets bits 1 and 2, giving YES for SM and
    // GW.
    EXPECT_EQ(serverChangeMessage(9),
              "Changed IP: YES    Changed SM: NO|Changed PN: YES    Changed GW: NO|Change Status");
    EXPECT_EQ(serverChangeMessage(6),
              "Changed IP: NO     Changed SM: YES|Changed PN: NO     Changed GW: YES|Change Status");
}

// The clock is set only with a GPS receiver present, a non-zero lastGpsClockUpdate and the option
// on; every refusal leaves the setter uncalled, hence the single call.
TEST(ClockSync, SetsTheClockOnlyWithGpsTimeAndTheOption) {
    RecordingClockSetter setter;
    StatusBlock s;
    s.radiometerTime = 757382400 + 3723;
    s.gpsPresent = 1;
    s.lastGpsClockUpdate = 0;
    EXPECT_FALSE(synchroniseHostClock(s, true, &setter));
    s.lastGpsClockUpdate = 5;
    EXPECT_FALSE(synchroniseHostClock(s, false, &setter));
    EXPECT_TRUE(synchroniseHostClock(s, true, &setter));
    EXPECT_EQ(setter.calls, 1);
    // 757382400 + 3723 is 01.01.2025 at 01:02:03, counted from 2001 as in the status texts.
    EXPECT_EQ(setter.last.year, 2025);
    EXPECT_EQ(setter.last.hour, 1);
    EXPECT_EQ(setter.last.minute, 2);
    EXPECT_EQ(setter.last.second, 3);
    s.gpsPresent = 0;
    EXPECT_FALSE(synchroniseHostClock(s, true, &setter));
}

TEST(StatusReport, LinesInDisplayOrder) {
    LinkState state;
    state.model.modelNumber = 4;
    state.model.receivers = 2;
    state.model.frequencies = {9.5f, 150.0f};
    state.model.radiometerName = "R1  <<127.0.0.1:7777>>";
    state.status.receivers = 2;
    state.status.receiverK = {273.16f, 300.0f};
    const auto report = statusReport(state, TemperatureUnit::Celsius, "Mode: STANDBY");
    ASSERT_GE(report.size(), 5u);
    // The report is a list of label and text pairs: caption, receiver count, one row per
    // frequency, polarisation, receiver temperatures among the later rows, and the mode last.
    EXPECT_EQ(report[0], (std::pair<std::string, std::string>{"Caption",
                                                              "ORVEN-TRIDENT (Version 8.02), Radiometer: R1  <<127.0.0.1:7777>>"}));
    EXPECT_EQ(report[1].second, "2");
    EXPECT_EQ(report[2], (std::pair<std::string, std::string>{"Frequency 1", " 9.500"}));
    EXPECT_EQ(report[3], (std::pair<std::string, std::string>{"Frequency 2", " 150.0"}));
    EXPECT_EQ(report[4], (std::pair<std::string, std::string>{"Polarisation", "linear"}));
    bool sawReceiver = false;
    for (const auto& [label, text] : report)
        if (label == "Receiver 1 temperature") {
            sawReceiver = true;
            EXPECT_EQ(text, "   0.0\xC2\xB0" "C");
        }
    EXPECT_TRUE(sawReceiver);
    EXPECT_EQ(report.back(), (std::pair<std::string, std::string>{"Mode", "Mode: STANDBY"}));
}

} // namespace
} // namespace kalto
