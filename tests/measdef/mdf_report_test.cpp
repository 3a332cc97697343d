/*
 * Checks the plain-text report that mdfReport builds from a DefinitionEditorState, a report path
 * and a fixed clock time. Each test starts from newEditorState(kNow), changes a few editor fields,
 * splits the report on CR LF and compares a slice of lines, found by position, by the "Scanning:"
 * header or by taking the tail. Angles entered as UTF-8 text with a degree sign come out with the
 * single byte \xB0, and numbers are padded to fixed widths, so the expected strings must keep
 * their spaces exactly.
 */
#include <gtest/gtest.h>

#include "measdef/editor_state.h"
#include "measdef/mdf_report.h"
#include "measdef/scan_editing.h"

using namespace kalto;

namespace {

// Used both to build the editor state and to print the header, which shows it as day|month|year
// and hh:mm:ss.
const CalendarTime kNow{2024, 5, 17, 13, 4, 9};

// Splits on CR LF; any text after the last CR LF is dropped from the result and caught by the
// check on start, so a report must end with CR LF.
std::vector<std::string> lines(const std::string& report) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(report.substr(start, end - start));
    EXPECT_EQ(start, report.size()) << "the report ends with CR LF";
    return out;
}

} // namespace

TEST(MdfReport, DefaultEditorLineByLine) {
    // The default state gives five header lines, then sections for skydip, products, scanning and
    // timing, each closed by an empty line except the last.
    const DefinitionEditorState s = newEditorState(kNow);
    const std::vector<std::string> expected = {
        "/data/MDF_MBF/REPORT.ASC",
        "",
        "Current Date: 17|05|2024      Current Time: 13:04:09",
        "",
        "Created by host software version: 8.02",
        "Skydip:",
        "Activated: NO",
        "",
        "Products + Integration:",
        "File Backup: NO",
        "",
        "Selected Products:",
        "BRT,  Integration Time: 1 sec",
        "HKD,  Integration Time: 1 sec",
        "",
        "Scanning:",
        "Constant Elevation Angle:     30.0 DEG",
        "Constant Azimuth Angle:    0.0 DEG",
        "Elevation Rain Limit:     30.0 DEG",
        "",
        "Timing + ...:",
        "Measurement Start Time: Immediately",
        "Data Smoothing: Temperature Sensor: YES",
        "Termination Mode: UNLIMITED",
        "New File Every: 1 Hour",
    };
    EXPECT_EQ(lines(mdfReport(s, "/data/MDF_MBF/REPORT.ASC", kNow)), expected);
}

TEST(MdfReport, SkyTippingBlockWithDegreeSigns) {
    DefinitionEditorState s = newEditorState(kNow);
    s.skyTipping = true;
    // The second entry has a leading space and no space before its degree sign; both print as
    // one-decimal numbers in a five-wide field followed by ", ", so the line ends in a comma and a
    // space.
    s.skyTipAngles = {"14.4 \xC2\xB0", " 5.0\xC2\xB0"};
    s.periodAbsolute = true;
    s.correlationThresholds = false;
    // Chi^2 thresholds print with two decimals, so 0.125 appears as 0.12, while the other five
    // keep the 0.30 default.
    s.thresholds[0] = 0.125f;
    // With file backup on, "Selected Products:" follows with no empty line before it, and hkd
    // false leaves only the BRT line.
    s.fileBackup = true;
    s.hkd = false;
    const std::vector<std::string> got = lines(mdfReport(s, "R", kNow));
    const std::vector<std::string> expected = {
        "Skydip:",
        "Activated: YES",
        "Angles:  14.4\xB0,   5.0\xB0, ",
        "Period: 6 Hours",
        "Period absolute (0:0:0)",
        "First calibration at measurement start",
        "Chi^2 Thresholds: Activated ,  Thresholds: 0.12, 0.30, 0.30, 0.30, 0.30, 0.30",
        "Linear Correlation Thresholds: Not Activated",
        "",
        "Products + Integration:",
        "File Backup: YES",
        "Selected Products:",
        "BRT,  Integration Time: 1 sec",
        "",
        "Scanning:",
    };
    // The first five lines are the path, an empty line, the date line, an empty line and the
    // version line, so the skydip section starts at index 5.
    ASSERT_GE(got.size(), 5 + expected.size());
    EXPECT_EQ(std::vector<std::string>(got.begin() + 5, got.begin() + 5 + static_cast<long>(expected.size())), expected);
    s.correlationThresholds = true;
    s.firstCalibrationAtStart = false;
    // A relative period replaces the "(0:0:0)" line, and with firstCalibrationAtStart off no
    // calibration line comes between the period and Chi^2.
    s.periodAbsolute = false;
    const std::string report = mdfReport(s, "R", kNow);
    EXPECT_NE(report.find("Period relative to measurement start\r\nChi^2"), std::string::npos);
    // Correlation thresholds print with five decimals, and the section still ends with an empty
    // line before Products.
    EXPECT_NE(report.find("Linear Correlation Thresholds: Activated ,  Thresholds: 0.99950, 0.99950, 0.99950, "
                          "0.99950, 0.99950, 0.99950\r\n\r\nProducts"),
              std::string::npos);
}

TEST(MdfReport, GeneralScanNumbersScansAndFramesFromOne) {
    DefinitionEditorState s = newEditorState(kNow);
    s.scanType = kGeneralScan;
    addScan(s.scans, {90.0f, 45.0f, 2.4f, 180.0f, 210.0f, 5.0f, 1});
    addScan(s.scans, {-10.0f, 20.0f, 0.5f, 7.5f, 359.9f, -5.0f, 1});
    // Frame bounds are zero-based scan indices; the report adds one, so it shows start scan 1 and
    // stop scan 2.
    addFrame(s.scans, 0, 1, 3);
    // Repetitions is the text as entered and appears unchanged, leading spaces included.
    s.repetitions = "  3";
    s.frameTrigger = true;
    const std::vector<std::string> got = lines(mdfReport(s, "R", kNow));
    const std::vector<std::string> expected = {
        "Scanning:",
        "Observation Angles: SCANNING",
        "Number of Scans: 2",
        "Scan Elevation Start Angle(s):",
        "Scan #: 1    Elevation Start Angle:  90.0\xB0",
        "Scan #: 2    Elevation Start Angle: -10.0\xB0",
        "Scan Elevation Stop Angle(s):",
        "Scan #: 1    Elevation Stop Angle:  45.0\xB0",
        "Scan #: 2    Elevation Stop Angle:  20.0\xB0",
        "Scan Elevation Increment Angle(s):",
        "Scan #: 1    Elevation Increment Angle:   2.4\xB0",
        "Scan #: 2    Elevation Increment Angle:   0.5\xB0",
        "Scan Azimuth Start Angle(s):",
        "Scan #: 1    Azimuth Start Angle: 180.0\xB0",
        "Scan #: 2    Azimuth Start Angle:   7.5\xB0",
        "Scan Azimuth Stop Angle(s):",
        "Scan #: 1    Azimuth Stop Angle: 210.0\xB0",
        "Scan #: 2    Azimuth Stop Angle: 359.9\xB0",
        "Scan Azimuth Increment Angle(s):",
        "Scan #: 1    Azimuth Increment Angle:   5.0\xB0",
        "Scan #: 2    Azimuth Increment Angle:  -5.0\xB0",
        "",
        "Number of Frames: 1",
        "Frame Start Scan(s):",
        "Frame #: 1    Start Scan: 1",
        "Frame Stop Scan(s):",
        "Frame #: 1    Stop Scan: 2",
        "Frame Repetitions:   3",
        "Frame Triggered: YES",
        "Trigger Period: 5 min",
        "Elevation Rain Limit:     30.0 DEG",
    };
    // Finding the header makes the check independent of how many lines the skydip and products
    // sections take.
    const auto at = std::find(got.begin(), got.end(), "Scanning:");
    ASSERT_LE(at + static_cast<long>(expected.size()), got.end());
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(expected.size())), expected);
}

TEST(MdfReport, AstroTrackingIntervalInMinutes) {
    DefinitionEditorState s = newEditorState(kNow);
    s.scanType = kAstroTracking;
    // Only the stop trigger changes, so the rest of the astro block shows the editor defaults,
    // including a 60 min interval.
    s.stopByElevation = false;
    std::string report = mdfReport(s, "R", kNow);
    EXPECT_NE(report.find("\r\nScanning:\r\nSun Tracking: Enabled\r\nScan Object: Sun\r\n"
                          "Fixed star right ascension: 100.00\xB0\r\nFixed star declination:  50.00\xB0\r\n"
                          "Astro-scan sampling rate: 1.00 sec\r\nLowest start elevation angle: 10.00\xB0\r\n"
                          "Lowest stop elevation angle: 10.00\xB0\r\nInternal calibration interval: 60 min\r\n"
                          "Start trigger by sun elevation: YES\r\nStop trigger by sun elevation: NO\r\n"
                          "Elevation Rain Limit:"),
              std::string::npos)
        << report;
    // An interval of 0 is printed as 0 min rather than left out.
    s.calibrationInterval = 0;
    report = mdfReport(s, "R", kNow);
    EXPECT_NE(report.find("Internal calibration interval: 0 min\r\n"), std::string::npos);
}

TEST(MdfReport, TriggeredLimitedTiming) {
    DefinitionEditorState s = newEditorState(kNow);
    s.triggeredStart = true;
    s.startDate = "010304";
    s.startTime = "120000";
    s.ignoreStartHour = true;
    s.raster = true;
    s.rasterPeriod = 5;
    s.limited = true;
    s.stopByDateTime = true;
    s.stopDate = "020304";
    s.stopTime = "000000";
    s.ignoreStopDate = true;
    s.filename = "DATA.BRT";
    s.temperatureSmoothing = false;
    // The expected lines are the last eleven of the report, so the timing section must end with
    // the base filename.
    const std::vector<std::string> got = lines(mdfReport(s, "R", kNow));
    const std::vector<std::string> expected = {
        "Timing + ...:",
        "Measurement Start Time: Triggered, Start Date: 010304   Start Time: 120000",
        "Ignore Start Date: NO",
        "Ignore Start Hour: YES",
        "Raster Trigger: YES     Raster Period: 10 min",
        "Data Smoothing: Temperature Sensor: NO",
        "Termination Mode: LIMITED",
        "Stop by Date/Time: 020304/000000",
        "Ignore Stop Date: YES",
        "Ignore Stop Hour: NO",
        "Measurement Base Filename: DATA.BRT",
    };
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(expected.size()), got.end()), expected);
    // Without a stop date and time, the second-to-last line switches to the duration, printed
    // right-aligned.
    s.stopByDateTime = false;
    const std::vector<std::string> byDuration = lines(mdfReport(s, "R", kNow));
    EXPECT_EQ(byDuration[byDuration.size() - 2], "Stop by Duration:      10000");
}
