/*
 * Tests storing and loading measurement definition files from the editor state. storeMdf encodes a
 * DefinitionEditorState to disk and loadMdf fills one from a file. checkMdfVersion and
 * getMdfVersion probe a file's version, and storeMdfAscii writes a text report. Round trips are
 * compared byte for byte with firstDifference, so any field lost or reformatted between entry text
 * and file shows up. Failures are checked by their operator messages and by whether the editor
 * state or the access-error log changed. Each fixture test has its own scratch directory, with
 * Files rooted at it.
 */
#include <gtest/gtest.h>

#include "common/byte_writer.h"
#include "fileio/files.h"
#include "measdef/editor_definition.h"
#include "measdef/editor_files.h"
#include "measdef/mdf_file.h"
#include "measdef/scan_editing.h"
#include "measdef_support.h"

using namespace kalto;
using namespace kalto::measdef_test;

namespace {

// A fixed clock, so editor defaults and report dates are the same on every run.
const CalendarTime kNow{2024, 5, 17, 13, 4, 9};

class EditorFilesTest : public ::testing::Test {
protected:
    // Files is given the scratch path with a trailing slash.
    EditorFilesTest() : files(dir.path() + "/") {}

    // Editor defaults for kNow with the receiver channel count set to 6, applied to every state
    // these tests store or load into.
    DefinitionEditorState fresh() const {
        DefinitionEditorState s = newEditorState(kNow);
        s.channels.n = 6;
        return s;
    }
    // True once anything has been written to the access-error log.
    bool logged() const { return !readAll(files.logFilePath()).empty(); }

    ScratchDir dir;
    Files files;
};

// One editor state per scan type and termination, with the options that add fields.
std::vector<DefinitionEditorState> everyKind(const DefinitionEditorState& base) {
    std::vector<DefinitionEditorState> kinds;
    for (int scanType : {kConstantAngles, kGeneralScan, kAstroTracking}) {
        // Termination 0 is a limited run stopped by duration, 1 is limited and stopped by date and
        // time, and 2 is unlimited. With three scan types this gives nine states.
        for (int termination = 0; termination < 3; ++termination) {
            DefinitionEditorState s = base;
            s.scanType = scanType;
            s.limited = termination < 2;
            s.stopByDateTime = termination == 1;
            s.stopDate = "311224";
            s.stopTime = "235959";
            s.duration = " 4567";
            // Triggered start is off only for constant angles and BRT is off only for the general
            // scan, so both flags are seen on and off across the nine states.
            s.triggeredStart = scanType != kConstantAngles;
            s.startDate = "290204";
            s.startTime = "061530";
            s.ignoreStartDate = true;
            s.brt = scanType != kGeneralScan;
            s.brtIntegration = 7;
            s.hkdIntegration = 3;
            s.filename = "Run.7.BRT";
            s.skyTipping = true;
            s.calibrationChannels[2] = false;
            s.thresholds[4] = 0.25f;
            // The angle is inserted as list text with its two-byte suffix, the form the sky tip
            // list itself holds.
            insertSkyTipAngle(s.skyTipAngles, " 5.0\xC2\xB0");
            s.constantElevation = "   -12.3 DEG";
            s.constantAzimuth = "   359.9 DEG";
            s.scanObject = 9;
            s.calibrationInterval = 0;
            s.rightAscension = "123.4 DEG";
            s.frameTrigger = true;
            s.frameTriggerPeriod = 9;
            // Two scans and one frame from scan 1 to scan 0 with 4 repetitions, so the stored scan
            // table is never empty.
            addScan(s.scans, {90.0f, -45.5f, 2.4f, 180.0f, 210.0f, -5.0f, 2});
            addScan(s.scans, {10.0f, 20.0f, 0.5f, 0.0f, 359.9f, 1.5f, 1});
            addFrame(s.scans, 1, 0, 4);
            kinds.push_back(s);
        }
    }
    return kinds;
}

} // namespace

TEST_F(EditorFilesTest, EveryKindStoresReloadsAndStoresAgainIdentically) {
    int n = 0;
    for (const DefinitionEditorState& kind : everyKind(fresh())) {
        const std::string first = dir.file("A" + std::to_string(n) + ".MDF");
        // n is raised only after the second name is built, so both files of a kind share a number
        // and the failure message reports n - 1.
        const std::string second = dir.file("B" + std::to_string(n++) + ".MDF");
        const EditorFileResult stored = storeMdf(files, kind, first);
        ASSERT_TRUE(stored.ok) << stored.message;
        EXPECT_EQ(stored.message, "MDF File successfully stored to disk!| |File Storage");
        DefinitionEditorState reloaded = fresh();
        // Loading into a fresh state and storing again must give a file equal byte for byte to the
        // first, so loadMdf must restore every field storeMdf writes.
        const LoadMdfResult load = loadMdf(files, reloaded, first);
        ASSERT_EQ(load.result, 0) << load.message;
        ASSERT_TRUE(storeMdf(files, reloaded, second).ok);
        EXPECT_EQ(firstDifference(readAll(first), readAll(second)), -1) << "kind " << n - 1;
        EXPECT_EQ(reloaded.filename, "Run.7.BRT");
        // The thresholds are also compared as values through definitionFromEditor of the reloaded
        // state.
        EXPECT_EQ(definitionFromEditor(reloaded).definition->thresholds, kind.thresholds);
    }
}

TEST_F(EditorFilesTest, LoadThenStoreKeepsValuesTheFieldsCannotShowAtOneDecimal) {
    // These values have more digits than the one-decimal entries show. A load followed by a store
    // must write them back unchanged, so the stored values cannot come from the cut entry texts
    // alone.
    MeasurementDefinition d;
    d.constantElevation = 12.345f;
    d.constantAzimuth = 0.05f;
    d.skyTipAngles = {14.4f, 33.33f};
    d.skyTipAzimuth = 1e-5f;
    d.rainElevationLimit = 29.99f;
    d.thresholds[0] = 0.123456f;
    d.startMode = 1;
    d.startTime = 123456789;
    const std::string path = dir.file("ODD.MDF");
    writeAll(path, encodeMdf(d));
    DefinitionEditorState s = fresh();
    ASSERT_EQ(loadMdf(files, s, path).result, 0);
    const std::string again = dir.file("AGAIN.MDF");
    ASSERT_TRUE(storeMdf(files, s, again).ok);
    EXPECT_EQ(firstDifference(readAll(again), readAll(path)), -1);
}

TEST_F(EditorFilesTest, MissingOtherVersionAndRefusedLeaveTheEditorAsItWas) {
    DefinitionEditorState s = fresh();
    s.filename = "KEEP";
    const DefinitionEditorState before = s;
    // A missing file gives -1.
    EXPECT_EQ(loadMdf(files, s, dir.file("NONE.MDF")).result, -1);

    ByteWriter old;
    // Twelve bytes starting with 700 are enough to be treated as another version; the version
    // itself is the result, shown in the message as 7.00.
    old.i32(700).i32(0).i32(0);
    writeAll(dir.file("OLD.MDF"), old.bytes());
    const LoadMdfResult version = loadMdf(files, s, dir.file("OLD.MDF"));
    EXPECT_EQ(version.result, 700);
    EXPECT_EQ(version.message, "MDF file (version 7.00) not compatible with current software version 8.02!|"
                               "Please re-define MDF file with new version.|Version Conflict");

    MeasurementDefinition d;
    d.filenameAsEntered = "OTHER";
    std::vector<uint8_t> cut = encodeMdf(d);
    // Cutting two bytes off a full encoding makes the load refuse the file, and the message names
    // the file and the field it ends in.
    cut.resize(cut.size() - 2);
    writeAll(dir.file("CUT.MDF"), cut);
    const LoadMdfResult refused = loadMdf(files, s, dir.file("CUT.MDF"));
    EXPECT_EQ(refused.result, kMdfRefused);
    EXPECT_EQ(refused.message, "MDF file 'CUT.MDF' refused!|The file ends inside field 38 (run without host).|File Error");
    // After all three failures the editor still has its earlier filename, so the refused file's
    // OTHER never reached the state.
    EXPECT_EQ(s.filename, before.filename);
    EXPECT_EQ(definitionFromEditor(s).definition->filenameAsEntered, "KEEP");
}

TEST_F(EditorFilesTest, VersionChecks) {
    ByteWriter old;
    old.i32(700);
    writeAll(dir.file("OLD.MDF"), old.bytes());
    // OLD.MDF holds only its four-byte version; SHORT.MDF has two bytes, too few for one.
    writeAll(dir.file("SHORT.MDF"), {0x20, 0x03});
    ASSERT_TRUE(storeMdf(files, fresh(), dir.file("NEW.MDF")).ok);
    // checkMdfVersion gives 0 for the current version, the version itself for another one, and -1
    // for a missing or short file. getMdfVersion gives the raw version, or 0 when the file is
    // missing.
    EXPECT_EQ(checkMdfVersion(files, dir.file("NEW.MDF")), 0);
    EXPECT_EQ(checkMdfVersion(files, dir.file("OLD.MDF")), 700);
    EXPECT_EQ(checkMdfVersion(files, dir.file("NONE.MDF")), -1);
    EXPECT_EQ(checkMdfVersion(files, dir.file("SHORT.MDF")), -1);
    EXPECT_EQ(getMdfVersion(files, dir.file("NEW.MDF")), 800);
    EXPECT_EQ(getMdfVersion(files, dir.file("OLD.MDF")), 700);
    EXPECT_EQ(getMdfVersion(files, dir.file("NONE.MDF")), 0);
    // None of these probes writes to the access-error log, even for missing or short files.
    EXPECT_FALSE(logged());
}

TEST_F(EditorFilesTest, AFailedStoreIsNotReportedAsSuccess) {
    // The directory does not exist, so the write fails. The result is not ok, and the log entry
    // names the routine that failed.
    const EditorFileResult r = storeMdf(files, fresh(), dir.file("NO_SUCH_DIR/X.MDF"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "MDF File could not be stored to disk!|See 'FileAccessErrors.LOG' file!|File Storage");
    const std::vector<uint8_t> bytes = readAll(files.logFilePath());
    const std::string log(bytes.begin(), bytes.end());
    EXPECT_NE(log.find("Routine: DefMeas.cpp --> TMeasDef::store_MDF"), std::string::npos);
    // The text report fails the same way for a missing directory.
    EXPECT_FALSE(storeMdfAscii(files, fresh(), dir.file("NO_SUCH_DIR/X.ASC"), kNow).ok);
}

TEST_F(EditorFilesTest, InvalidStartDateStoresNothing) {
    DefinitionEditorState s = fresh();
    s.triggeredStart = true;
    // Day 32 makes the triggered start date invalid, so storeMdf must fail before any file is
    // created.
    s.startDate = "320101";
    const EditorFileResult r = storeMdf(files, s, dir.file("X.MDF"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(readAll(dir.file("X.MDF")).empty());
}

TEST_F(EditorFilesTest, ReportIsWrittenAsEightBitText) {
    const std::string path = dir.file("R.MDF.ASC");
    DefinitionEditorState s = fresh();
    s.skyTipping = true;
    const EditorFileResult r = storeMdfAscii(files, s, path, kNow);
    EXPECT_EQ(r.message, "MDF.ASC File successfully stored to disk!| |File Storage");
    const std::vector<uint8_t> bytes = readAll(path);
    const std::string text(bytes.begin(), bytes.end());
    // The report opens with its own path, a blank line, and the current date from kNow as
    // 17|05|2024.
    EXPECT_EQ(text.rfind(path + "\r\n\r\nCurrent Date: 17|05|2024", 0), 0u);
    // The sky tip angle appears with a single 0xB0 byte after it, and no 0xC2 byte is left
    // anywhere, so list texts are converted to eight-bit text when written.
    EXPECT_NE(text.find(" 14.4\xB0, "), std::string::npos);
    EXPECT_EQ(text.find("\xC2"), std::string::npos);
}

TEST(EditorFileNames, ExtensionCompletion) {
    struct Case {
        const char* chosen;
        const char* ext;
        const char* stored;
    } cases[] = {
        {"/a/b/test", "MDF", "/a/b/test.MDF"},    {"/a/b/test.mdf", "MDF", "/a/b/test.MDF"},
        {"/a/b/x.y.z", "MDF", "/a/b/x.MDF"},      {"/a/b.c/test", "MDF", "/a/b.c/test.MDF"},
        {"/a/b/test.", "MBF", "/a/b/test.MBF"},   {"plain", "MBF", "plain.MBF"},
    };
    // completeExtension replaces everything from the first dot of the last path component with the
    // extension in upper case, as x.y.z to x.MDF shows. It appends the extension when there is no
    // dot, and dots in folder names are left alone.
    for (const Case& c : cases) EXPECT_EQ(completeExtension(c.chosen, c.ext), c.stored) << c.chosen;
}
