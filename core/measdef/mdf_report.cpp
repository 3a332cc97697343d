/*
 * Builds the printable text report of a definition as the editor holds it. A heading gives the
 * report path, the current date and time, and the program version. Sections follow for sky dips,
 * products, scanning, the rain limit and timing. Each section helper appends to one string with
 * CRLF line ends and takes choice texts from the lists, which print as empty text for a position
 * outside a list. Numbers the editor keeps as strings are either parsed with leadingFloat or
 * leadingInt or pasted in unchanged.
 */
#include "measdef/mdf_report.h"

#include "common/cformat.h"
#include "common/cp1252.h"
#include "common/leading_number.h"
#include "common/program_version.h"
#include "measdef/mdf_lists.h"

namespace kalto {

namespace {

// The report is composed in UTF-8 like the editor's texts and turned into 8-bit text at the end.
const char* yesNo(bool on) { return on ? "YES\r\n" : "NO\r\n"; }

// Formats six consecutive thresholds, starting at first, with one six-value format, so thresholds
// must hold at least first + 6 values.
std::string thresholdLine(const char* format, const DefinitionEditorState& s, size_t first) {
    const auto& t = s.thresholds;
    return cformat(format, double(t[first]), double(t[first + 1]), double(t[first + 2]), double(t[first + 3]),
                   double(t[first + 4]), double(t[first + 5]));
}

void skyTipping(std::string& r, const DefinitionEditorState& s) {
    r += "Skydip:\r\n";
    r += "Activated: ";
    // When sky dips are off, only the NO line and a blank line are written; angles, period and
    // thresholds are left out.
    if (!s.skyTipping) {
        r += "NO\r\n\r\n";
        return;
    }
    r += "YES\r\n";
    r += "Angles: ";
    // Each angle text is parsed with leadingFloat and printed with one decimal, every one followed
    // by a comma.
    for (const std::string& angle : s.skyTipAngles) r += cformat(" %4.1f\xC2\xB0, ", leadingFloat(angle));
    r += "\r\n";
    r += std::string("Period: ") + skyTipPeriods().text(s.skyTipPeriod) + "\r\n";
    r += s.periodAbsolute ? "Period absolute (0:0:0)\r\n" : "Period relative to measurement start\r\n";
    if (s.firstCalibrationAtStart) r += "First calibration at measurement start\r\n";
    if (s.chiThresholds)
        r += "Chi^2 Thresholds: Activated ,  Thresholds: " +
             thresholdLine("%4.2f, %4.2f, %4.2f, %4.2f, %4.2f, %4.2f\r\n", s, 0);
    else
        r += "Chi^2 Thresholds: Not Activated\r\n";
    // Correlation thresholds start right after the Chi^2 group, at position
    // kCalibrationChannelCount, and print with five decimals instead of two.
    if (s.correlationThresholds)
        r += "Linear Correlation Thresholds: Activated ,  Thresholds: " +
             thresholdLine("%7.5f, %7.5f, %7.5f, %7.5f, %7.5f, %7.5f\r\n\r\n", s, kCalibrationChannelCount);
    else
        r += "Linear Correlation Thresholds: Not Activated\r\n\r\n";
}

void products(std::string& r, const DefinitionEditorState& s) {
    r += "Products + Integration:\r\n";
    r += "File Backup: ";
    r += s.fileBackup ? "YES\r\n" : "NO\r\n\r\n";
    r += "Selected Products:\r\n";
    // A product's integration time appears only when that product is selected.
    if (s.brt) r += std::string("BRT,  Integration Time: ") + integrationTimes().text(s.brtIntegration) + "\r\n";
    if (s.hkd) r += std::string("HKD,  Integration Time: ") + integrationTimes().text(s.hkdIntegration) + "\r\n";
}

void astroTracking(std::string& r, const DefinitionEditorState& s) {
    r += "Sun Tracking: Enabled\r\n";
    r += cformat("Scan Object: %s\r\n", scanObjects().text(s.scanObject));
    r += cformat("Fixed star right ascension: %6.2f\xC2\xB0\r\n", leadingFloat(s.rightAscension));
    r += cformat("Fixed star declination: %6.2f\xC2\xB0\r\n", leadingFloat(s.declination));
    r += cformat("Astro-scan sampling rate: %s\r\n", astroSamplingRates().text(s.astroSampling));
    r += cformat("Lowest start elevation angle: %5.2f\xC2\xB0\r\n", leadingFloat(s.lowestStartElevation));
    r += cformat("Lowest stop elevation angle: %5.2f\xC2\xB0\r\n", leadingFloat(s.lowestStopElevation));
    // The calibration interval prints as minutes, taken from the leading number of its entry's
    // text.
    r += cformat("Internal calibration interval: %d min\r\n",
                 leadingInt(calibrationIntervals().text(s.calibrationInterval)));
    r += std::string("Start trigger by sun elevation: ") + yesNo(s.startByElevation);
    r += std::string("Stop trigger by sun elevation: ") + yesNo(s.stopByElevation);
}

void generalScan(std::string& r, const DefinitionEditorState& s) {
    const ScanTable& t = s.scans;
    r += "Observation Angles: SCANNING\r\n";
    r += cformat("Number of Scans: %d\r\n", t.scanCount);
    // The six per-scan angle arrays are printed through this table. Each gets a heading, then one
    // line per scan, numbered from 1.
    struct Column {
        const char* heading;
        const char* line;
        const std::array<float, kMaxScans>& values;
    };
    const Column columns[] = {
        {"Scan Elevation Start Angle(s):\r\n", "Scan #: %d    Elevation Start Angle: %5.1f\xC2\xB0\r\n", t.elevationStart},
        {"Scan Elevation Stop Angle(s):\r\n", "Scan #: %d    Elevation Stop Angle: %5.1f\xC2\xB0\r\n", t.elevationStop},
        {"Scan Elevation Increment Angle(s):\r\n", "Scan #: %d    Elevation Increment Angle: %5.1f\xC2\xB0\r\n",
         t.elevationIncrement},
        {"Scan Azimuth Start Angle(s):\r\n", "Scan #: %d    Azimuth Start Angle: %5.1f\xC2\xB0\r\n", t.azimuthStart},
        {"Scan Azimuth Stop Angle(s):\r\n", "Scan #: %d    Azimuth Stop Angle: %5.1f\xC2\xB0\r\n", t.azimuthStop},
        {"Scan Azimuth Increment Angle(s):\r\n", "Scan #: %d    Azimuth Increment Angle: %5.1f\xC2\xB0\r\n",
         t.azimuthIncrement},
    };
    for (const Column& c : columns) {
        r += c.heading;
        for (int i = 0; i < t.scanCount; ++i) r += cformat(c.line, i + 1, double(c.values[static_cast<size_t>(i)]));
    }
    r += cformat("\r\nNumber of Frames: %d\r\n", t.frameCount);
    r += "Frame Start Scan(s):\r\n";
    // Frame start and stop scans are stored 0-based and printed 1-based: a stored 0 appears as
    // "Start Scan: 1".
    for (int i = 0; i < t.frameCount; ++i)
        r += cformat("Frame #: %d    Start Scan: %d\r\n", i + 1, t.frameStartScan[static_cast<size_t>(i)] + 1);
    r += "Frame Stop Scan(s):\r\n";
    for (int i = 0; i < t.frameCount; ++i)
        r += cformat("Frame #: %d    Stop Scan: %d\r\n", i + 1, t.frameStopScan[static_cast<size_t>(i)] + 1);
    // Repetitions print from the editor's text, not from the per-frame array in the scan table.
    r += cformat("Frame Repetitions: %s\r\n", s.repetitions.c_str());
    if (s.frameTrigger) {
        r += "Frame Triggered: YES\r\n";
        r += cformat("Trigger Period: %s\r\n", frameTriggerPeriods().text(s.frameTriggerPeriod));
    } else {
        r += "Frame Triggered: NO\r\n";
    }
}

void timing(std::string& r, const DefinitionEditorState& s) {
    r += "Timing + ...:\r\n";
    r += "Measurement Start Time: ";
    // A triggered start lists the date, the time, both ignore switches and the raster setting;
    // otherwise only "Immediately" is printed.
    if (s.triggeredStart) {
        r += "Triggered, Start Date: " + s.startDate + "   Start Time: " + s.startTime + "\r\n";
        r += std::string("Ignore Start Date: ") + yesNo(s.ignoreStartDate);
        r += std::string("Ignore Start Hour: ") + yesNo(s.ignoreStartHour);
        if (s.raster) r += std::string("Raster Trigger: YES     Raster Period: ") + rasterPeriods().text(s.rasterPeriod) + "\r\n";
        else r += "Raster Trigger: NO\r\n";
    } else {
        r += "Immediately\r\n";
    }
    r += "Data Smoothing: ";
    r += std::string("Temperature Sensor: ") + yesNo(s.temperatureSmoothing);
    r += "Termination Mode: ";
    // Limited termination prints either the stop date and time or the duration, then the base
    // filename. Unlimited termination prints only the new-file interval.
    if (s.limited) {
        r += "LIMITED\r\n";
        if (s.stopByDateTime) {
            r += "Stop by Date/Time: " + s.stopDate + "/" + s.stopTime + "\r\n";
            r += std::string("Ignore Stop Date: ") + yesNo(s.ignoreStopDate);
            r += std::string("Ignore Stop Hour: ") + yesNo(s.ignoreStopHour);
        } else {
            r += "Stop by Duration: " + s.duration + "\r\n";
        }
        r += cformat("Measurement Base Filename: %s\r\n", s.filename.c_str());
    } else {
        r += "UNLIMITED\r\n";
        r += std::string("New File Every: ") + newFileIntervals().text(s.newFileEvery) + "\r\n";
    }
}

} // namespace

std::string mdfReport(const DefinitionEditorState& s, std::string_view reportPath, const CalendarTime& now) {
    // The report opens with its own path, then a blank line.
    std::string r(reportPath);
    r += "\r\n\r\n";
    // The date prints as day|month|year, each part zero-padded.
    r += cformat("Current Date: %02d|%02d|%04d      Current Time: %02d:%02d:%02d\r\n\r\n", now.day, now.month, now.year,
                 now.hour, now.minute, now.second);
    r += cformat("Created by host software version: %4.2f\r\n", kProgramVersion);
    skyTipping(r, s);
    products(r, s);
    r += "\r\nScanning:\r\n";
    // A scan type matching none of the three cases leaves the Scanning section with only its
    // heading.
    if (s.scanType == kAstroTracking) astroTracking(r, s);
    else if (s.scanType == kConstantAngles)
        r += "Constant Elevation Angle: " + s.constantElevation + "\r\nConstant Azimuth Angle: " + s.constantAzimuth + "\r\n";
    else if (s.scanType == kGeneralScan) generalScan(r, s);
    r += "Elevation Rain Limit: " + s.rainElevationLimit + "\r\n\r\n";
    timing(r, s);
    return utf8ToCp1252(r);
}

} // namespace kalto
