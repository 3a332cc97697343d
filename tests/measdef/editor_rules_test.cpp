/*
 * Tests the editor's field rules and editing operations without touching files. It covers entry
 * defaults, the texts fields show after being left, threshold sets, the sky tip angle list, the
 * scan and frame table, control enabling, and entry date digits. It also checks the conversion
 * between DefinitionEditorState and MeasurementDefinition in both directions. Fields are reached
 * by control name through entryText, entryField, radioField and checkFieldOf, so these tests pin
 * the tables that tie names to state members. Most tests build a fresh state at a fixed time,
 * change a few members, and check the resulting texts or definition values.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "measdef/editor_definition.h"
#include "measdef/editor_fields.h"
#include "measdef/editor_state.h"
#include "measdef/entry_datetime.h"
#include "measdef/scan_editing.h"

using namespace kalto;

namespace {

// The fixed time is why the start date and stop time entries default to 170524 and 130409.
DefinitionEditorState editor() { return newEditorState(CalendarTime{2024, 5, 17, 13, 4, 9}); }

// Types text into the named entry, leaves it, and returns what the entry shows afterwards. The
// control must name an entry, because a null from entryText is dereferenced.
std::string leave(const char* control, const std::string& typed) {
    DefinitionEditorState s = editor();
    *entryText(s, control) = typed;
    leaveEntryField(s, control);
    return *entryText(s, control);
}

} // namespace

// Each entry's text as first opened. Padded texts already have the form the entry takes after
// being left.
TEST(FieldRules, EntriesShowTheirDefaultsOnFirstOpening) {
    struct Case {
        const char* control;
        const char* text;
    } cases[] = {
        {"MASktAng", ""},
        {"SKDAzimuth", "  0.0 DEG"},
        {"edNorthAzi", "  0.0 DEG"},
        {"MAR1Thr", "  0.3000"},
        {"MAR6Thr", "  0.3000"},
        {"EditConstAng", "    30.0 DEG"},
        {"EditConstAng2", "   0.0 DEG"},
        {"ScanStartAng", "90.0 DEG"},
        {"ScanStopAng", "45.0 DEG"},
        {"ScanDelAng", "2.4 DEG"},
        {"ScanStartAng2", "180.0 DEG"},
        {"ScanStopAng2", "210.0 DEG"},
        {"ScanDelAng2", "5.0 DEG"},
        {"SamplesAtAngle", "1"},
        {"Repetitions", "1"},
        {"ElevRainLimit", "    30.0 DEG"},
        {"LowElevStartAng", "10.0 DEG"},
        {"LowElevStopAng", "10.0 DEG"},
        {"AstroRA", "100.0 DEG"},
        {"AstroDecl", "50.0 DEG"},
        {"EditStartDate", "170524"},
        {"MaskStopTime", "130409"},
        {"Duration", "     10000"},
        {"MeasFn", "FileName"},
        {"BatchRepFac", "1"},
        {"BatchFileName", ""},
        {"MDFFileName", ""},
    };
    DefinitionEditorState s = editor();
    for (const Case& c : cases) {
        ASSERT_NE(entryText(s, c.control), nullptr) << c.control;
        EXPECT_EQ(*entryText(s, c.control), c.text) << c.control;
    }
    // ScanLB is not an entry, so entryText returns null for it.
    EXPECT_EQ(entryText(s, "ScanLB"), nullptr);
}

// Every entry that rechecks another when left must point, through an equal text accessor, at an
// entry that normalises itself. Four such entries exist.
TEST(FieldRules, RecheckedEntriesNormaliseThemselves) {
    int rechecking = 0;
    for (const EntryField& f : entryFields()) {
        if (f.leaving != Leaving::Rechecks) continue;
        ++rechecking;
        const EntryField* checked = nullptr;
        for (const EntryField& g : entryFields())
            if (g.text == f.rechecks) checked = &g;
        ASSERT_NE(checked, nullptr) << f.control;
        EXPECT_EQ(checked->leaving, Leaving::Normalises) << f.control;
    }
    EXPECT_EQ(rechecking, 4);
}

// Values are cut, not rounded, to one decimal and padded to each field's own width: 12.37 gives
// 12.3, 359.96 gives 359.9, and -0.04 shows 0.0 with no sign. Out-of-range input is handled per
// field. Elevation 95, constant azimuth 400 and rain limit 0 stay as typed. Scan azimuths outside
// 0 up to but not including 360 become 0.0, as do increments outside -180 up to but not including
// 180. Sky tip and north azimuths out of range become 180.0.
TEST(FieldRules, NormalisesOnLeaving) {
    struct Case {
        const char* control;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"ScanStartAng", "12.37", "   12.3 DEG"},
        {"ScanStartAng", "-12.37", "   -12.3 DEG"},
        {"ScanStartAng", "-12.3", "   -12.3 DEG"},
        {"ScanStartAng", "12.3", "   12.3 DEG"},
        {"ScanStartAng", "95", "95"},
        {"ScanStopAng", "-90", "   -90.0 DEG"},
        {"ScanDelAng", "  2.45 DEG", "    2.4 DEG"},
        {"ScanDelAng2", "180", "    0.0 DEG"},
        {"ScanDelAng2", "-0.00005", "    0.0 DEG"},
        {"EditConstAng", "90", "   90.0 DEG"},
        {"EditConstAng", "-0.04", "    0.0 DEG"},
        {"EditConstAng2", "400", "400"},
        {"EditConstAng2", "7.77", "     7.7 DEG"},
        {"ScanStartAng2", "360", "    0.0 DEG"},
        {"ScanStartAng2", "359.96", "   359.9 DEG"},
        {"ScanStopAng2", "-1", "    0.0 DEG"},
        {"ScanDelAng2", "-180", "   -180.0 DEG"},
        {"ScanDelAng2", "181", "    0.0 DEG"},
        {"SKDAzimuth", "400", "  180.0 DEG"},
        {"SKDAzimuth", "12.34", "   12.3 DEG"},
        {"edNorthAzi", "-5", "  180.0 DEG"},
        {"ElevRainLimit", "0", "0"},
        {"ElevRainLimit", "45.67", "   45.6 DEG"},
        {"SamplesAtAngle", "7.9 x", " 7"},
        {"Repetitions", "12", "  12"},
        {"Duration", "50000", " 40000"},
        {"Duration", "39999", " 39999"},
        {"BatchRepFac", "5", "  5"},
        {"BatchRepFac", "0", "  1"},
        {"MAR3Thr", "0.25", "  0.2500"},
    };
    // Counts keep only their leading integer (7.9 x gives 7), Duration above 40000 is capped at
    // 40000, and a repetition factor of 0 becomes 1. Each failure names the control and the typed
    // text.
    for (const Case& c : cases) EXPECT_EQ(leave(c.control, c.typed), c.shown) << c.control << " " << c.typed;
}

TEST(FieldRules, AstroFieldsRecheckTheConstantAnglesAndStayAsTyped) {
    DefinitionEditorState s = editor();
    s.rightAscension = "123.456";
    s.constantElevation = "12.37";
    s.constantAzimuth = "7.77";
    // Leaving the right ascension rechecks the constant elevation but not the constant azimuth,
    // and the right ascension itself stays as typed.
    leaveEntryField(s, "AstroRA");
    EXPECT_EQ(s.rightAscension, "123.456");
    EXPECT_EQ(s.constantElevation, "   12.3 DEG");
    EXPECT_EQ(s.constantAzimuth, "7.77");
    // Leaving LowElevStopAng is what rechecks the constant azimuth.
    leaveEntryField(s, "LowElevStopAng");
    EXPECT_EQ(s.constantAzimuth, "     7.7 DEG");
}

// A factor of zero or less keeps the previous factor and rewrites the text from it, so after -2
// the entry shows 4 again.
TEST(FieldRules, RepetitionFactorKeepsThePreviousOneForZeroOrLess) {
    DefinitionEditorState s = editor();
    s.batchRepetitionText = "4";
    leaveEntryField(s, "BatchRepFac");
    EXPECT_EQ(s.batchRepetitionFactor, 4);
    s.batchRepetitionText = "-2";
    leaveEntryField(s, "BatchRepFac");
    EXPECT_EQ(s.batchRepetitionFactor, 4);
    EXPECT_EQ(s.batchRepetitionText, "  4");
}

TEST(Thresholds, FieldsWriteIntoTheShownSet) {
    DefinitionEditorState s = editor();
    s.thresholdTexts[1] = "0.45";
    // The CHI^2 set is shown first, so MAR2Thr writes thresholds[1].
    leaveEntryField(s, "MAR2Thr");
    EXPECT_FLOAT_EQ(s.thresholds[1], 0.45f);
    showThresholdSet(s, ThresholdSet::Correlation);
    EXPECT_EQ(s.thresholdTexts[0], "  0.9995");
    s.thresholdTexts[5] = "0.99";
    // With the Correlation set shown, the sixth entry writes thresholds[11] and leaves
    // thresholds[5] at its default 0.3.
    leaveEntryField(s, "MAR6Thr");
    EXPECT_FLOAT_EQ(s.thresholds[11], 0.99f);
    EXPECT_FLOAT_EQ(s.thresholds[5], 0.3f);
    // Switching sets rewrites the texts from the stored values, so the typed 0.45 comes back as
    // 0.4500.
    showThresholdSet(s, ThresholdSet::Chi2);
    EXPECT_EQ(s.thresholdTexts[1], "  0.4500");
    EXPECT_STREQ(thresholdSetName(ThresholdSet::Chi2), "CHI^2");
    EXPECT_STREQ(thresholdSetName(ThresholdSet::Correlation), "Correlation");
}

// Angles are cut to one decimal before the duplicate test, so 19.2009 and 19.25 both match 19.2.
// Values outside 0 to 90 are refused, and the default list holds six angles.
TEST(SkyTipAngles, ListIsSortedByTextAndRefusesDuplicatesAndOutOfRange) {
    SkyTipAngleList list = defaultSkyTipAngles();
    EXPECT_EQ(addSkyTipAngle(list, "19.2"), SkyTipAddResult::Duplicate);
    EXPECT_EQ(addSkyTipAngle(list, "19.2009"), SkyTipAddResult::Duplicate);
    EXPECT_EQ(addSkyTipAngle(list, "91"), SkyTipAddResult::OutOfRange);
    EXPECT_EQ(addSkyTipAngle(list, "-1"), SkyTipAddResult::OutOfRange);
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(addSkyTipAngle(list, "5"), SkyTipAddResult::Added);
    EXPECT_EQ(addSkyTipAngle(list, "19.25"), SkyTipAddResult::Duplicate); // becomes 19.2
    EXPECT_EQ(addSkyTipAngle(list, "0.3"), SkyTipAddResult::Added);
    // Sorting is by text, not by value, so 5.0 lands between 40.2 and 90.0.
    const std::vector<float> expected = {0.3f, 14.4f, 19.2f, 22.2f, 30.0f, 40.2f, 5.0f, 90.0f};
    EXPECT_EQ(skyTipAngleValues(list), expected);
    EXPECT_EQ(list[6], " 5.0\xC2\xB0");
    // Indexes refer to the list before any removal and may come in any order. The repeated 7
    // removes only once, so 90.0 at index 7 and 0.3 at index 0 go.
    deleteSkyTipAngles(list, {7, 0, 7});
    EXPECT_EQ(skyTipAngleValues(list), (std::vector<float>{14.4f, 19.2f, 22.2f, 30.0f, 40.2f, 5.0f}));
}

TEST(Scans, DeletingScanTwoOfThreeKeepsTheFramesStoredIndexes) {
    ScanTable t;
    // The seven values are elevation start, stop and increment, azimuth start, stop and increment,
    // and samples; samples are 1, 2 and 3 here.
    for (int i = 0; i < 3; ++i) addScan(t, {float(i), 0, 1, 0, 10, 1, i + 1});
    ASSERT_TRUE(addFrame(t, 0, 2, 5).changed);
    EXPECT_TRUE(deleteScans(t, {1}).changed);
    EXPECT_EQ(t.scanCount, 2);
    EXPECT_EQ(t.samples[1], 3);
    // Deleting a scan shifts later scans down but leaves the frame's stored stop scan at 2,
    // although only two scans remain.
    EXPECT_EQ(t.frameStopScan[0], 2);
    EXPECT_EQ(scanListTexts(t.scanCount), (std::vector<std::string>{"     Scan #1", "     Scan #2"}));
    EXPECT_EQ(scanNumberTexts(2), (std::vector<std::string>{"#1", "#2"}));
}

TEST(Scans, InsertDeleteAndOverwrite) {
    ScanTable t;
    addScan(t, {1, 0, 1, 0, 10, 1, 1});
    addScan(t, {2, 0, 1, 0, 10, 1, 2});
    addScan(t, {3, 0, 1, 0, 10, 1, 3});
    EXPECT_FALSE(insertScan(t, {}, {9, 0, 1, 0, 10, 1, 9}).changed);
    // An empty selection changes nothing; with indexes 2 and 1 selected, the new scan goes in at
    // index 1, moving the old scans 1 and 2 down.
    EXPECT_TRUE(insertScan(t, {2, 1}, {9, 0, 1, 0, 10, 1, 9}).changed);
    EXPECT_EQ((std::vector<int>{t.samples[0], t.samples[1], t.samples[2], t.samples[3]}),
              (std::vector<int>{1, 9, 2, 3}));
    EXPECT_TRUE(deleteScans(t, {0, 3}).changed);
    EXPECT_EQ((std::vector<int>{t.samples[0], t.samples[1]}), (std::vector<int>{9, 2}));
    EXPECT_EQ(overwriteScan(t, {}, {}).message, "No scan selected for EDIT operation!| |Selection Error");
    const EditOutcome done = overwriteScan(t, {1}, {5, 0, 1, 0, 10, 1, 5});
    // Messages number scans from 1, so index 1 is reported as Scan #2.
    EXPECT_EQ(done.message, "Scan #2 has been successfully overwritten|with new specified parameters!|Edit Operation");
    EXPECT_EQ(t.samples[1], 5);
    ScanTable empty;
    // In an empty table even a selected index 0 is refused as no selection.
    EXPECT_EQ(overwriteScan(empty, {0}, {}).message, "No scan selected for EDIT operation!| |Selection Error");
}

TEST(Scans, TheHundredFirstIsRefused) {
    ScanTable t;
    // The limit messages give both maximums as 100. Add and insert are both refused at the limit,
    // and the counts stay at the maximum.
    for (int i = 0; i < kMaxScans; ++i) ASSERT_TRUE(addScan(t, {}).changed);
    EXPECT_EQ(addScan(t, {}).message, "No more than 100 scans can be defined!| |Scan Limit");
    EXPECT_EQ(insertScan(t, {0}, {}).message, "No more than 100 scans can be defined!| |Scan Limit");
    EXPECT_EQ(t.scanCount, kMaxScans);
    for (int i = 0; i < kMaxFrames; ++i) ASSERT_TRUE(addFrame(t, 0, 0, 1).changed);
    EXPECT_EQ(addFrame(t, 0, 0, 1).message, "No more than 100 frames can be defined!| |Frame Limit");
    EXPECT_EQ(insertFrame(t, {0}, 0, 0, 1).message, "No more than 100 frames can be defined!| |Frame Limit");
    EXPECT_EQ(t.frameCount, kMaxFrames);
}

TEST(Frames, MessagesAndEdits) {
    ScanTable t;
    addScan(t, {});
    addScan(t, {});
    // A missing start or stop scan is passed as std::nullopt.
    EXPECT_EQ(addFrame(t, std::nullopt, 1, 1).message, "No start scan selected!| |Selection Error");
    EXPECT_EQ(addFrame(t, 0, std::nullopt, 1).message, "No stop scan selected!| |Selection Error");
    EXPECT_EQ(insertFrame(t, {}, 0, 1, 1).message, "No frame selected for INSERT operation!| |Selection Error");
    // With no frames, insert and overwrite are refused as having no selected frame, even with
    // index 0 selected, and nothing is added.
    EXPECT_EQ(overwriteFrame(t, {0}, 0, 1, 1).message, "No frame selected for EDIT operation!| |Selection Error");
    EXPECT_EQ(t.frameCount, 0);
    addFrame(t, 0, 1, 2);
    addFrame(t, 1, 1, 3);
    EXPECT_EQ(insertFrame(t, {1}, std::nullopt, 1, 1).message, "No start scan selected!| |Selection Error");
    // Inserting with frame 1 selected puts the new frame at index 1 and moves the old one to 2.
    EXPECT_TRUE(insertFrame(t, {1}, 1, 0, 7).changed);
    EXPECT_EQ(t.frame(1), (FrameValues{1, 0, 7}));
    EXPECT_EQ(t.frame(2), (FrameValues{1, 1, 3}));
    EXPECT_EQ(overwriteFrame(t, {2}, 0, std::nullopt, 1).message, "No stop scan selected!| |Selection Error");
    // With frames 2 and 0 selected, the overwrite acts on index 0 and reports it as Frame #1.
    EXPECT_EQ(overwriteFrame(t, {2, 0}, 0, 0, 9).message,
              "Frame #1 has been successfully overwritten|with new start/stop scans!|Edit Operation");
    EXPECT_EQ(t.frame(0), (FrameValues{0, 0, 9}));
    // Deleting frames 0 and 2 leaves only the one inserted at index 1.
    EXPECT_TRUE(deleteFrames(t, {0, 2}).changed);
    EXPECT_EQ(t.frameCount, 1);
    EXPECT_EQ(frameListTexts(1), std::vector<std::string>{"     Frame #1"});
}

TEST(Scans, ClickingShowsTheStoredValues) {
    DefinitionEditorState s = editor();
    addScan(s.scans, {12.3f, -4.0f, 0.5f, 7.5f, 350.0f, -2.5f, 4});
    addFrame(s.scans, 0, 3, 6);
    // Selecting a scan copies its stored numbers into the entry texts in the padded form they have
    // after being left.
    showScanInFields(s, 0);
    EXPECT_EQ(s.scanElevationStart, "   12.3 DEG");
    EXPECT_EQ(s.scanElevationStop, "   -4.0 DEG");
    EXPECT_EQ(s.scanAzimuthStart, "     7.5 DEG");
    EXPECT_EQ(s.scanAzimuthIncrement, "    -2.5 DEG");
    EXPECT_EQ(s.samplesAtAngle, "   4");
    // The frame's repetitions go to the Repetitions entry, and its existing start scan 0 is
    // returned as selected.
    const FrameSelection f = showFrameInFields(s, 0);
    EXPECT_EQ(s.repetitions, "   6");
    EXPECT_EQ(f.startScan, 0);
    EXPECT_FALSE(f.stopScan.has_value()); // scan 4 no longer exists
}

TEST(Enabling, StartTerminationAndScanType) {
    struct Case {
        bool triggered, limited, byDate;
        int scanType;
        EditorEnabling expected;
    } cases[] = {
        {false, false, false, kConstantAngles, {false, false, false, false, true, true, false, false}},
        {true, true, false, kGeneralScan, {true, true, true, false, false, false, true, false}},
        {false, true, true, kAstroTracking, {false, true, false, true, false, false, false, true}},
        {true, false, true, kGeneralScan, {true, false, false, false, true, false, true, false}},
    };
    // EditorEnabling is compared as a whole for each mix of start, termination and scan type.
    for (const Case& c : cases) {
        DefinitionEditorState s = editor();
        s.triggeredStart = c.triggered;
        s.limited = c.limited;
        s.stopByDateTime = c.byDate;
        s.scanType = c.scanType;
        EXPECT_EQ(editorEnabling(s), c.expected) << c.triggered << c.limited << c.byDate << c.scanType;
    }
}

TEST(EntryDateTime, DigitsToTimeStamps) {
    // Dates are DDMMYY and times HHMMSS, and 010101 000000 is timestamp 0. One day adds 86400, and
    // 010304 is 1155 days later: 3 × 365 + 31 + 29 = 1155, times 86400 gives 99792000. So 29
    // February of year 04 is valid, and 290204 235959 is one second earlier.
    EXPECT_EQ(entryTimestamp("010101", "000000"), 0);
    EXPECT_EQ(entryTimestamp("020101", "000000"), 86400);
    EXPECT_EQ(entryTimestamp("010304", "000000"), 99792000);
    EXPECT_EQ(entryTimestamp("290204", "235959"), 99792000 - 1);
    // Refused in turn: 30 February, month 13, day 0, hour 24, minute 60, too few digits, and a
    // space among the digits.
    for (auto [date, time] : {std::pair{"300201", "000000"}, {"011301", "000000"}, {"000101", "000000"},
                              {"010101", "240000"}, {"010101", "006000"}, {"0101", "000000"}, {"01 101", "000000"}})
        EXPECT_FALSE(entryTimestamp(date, time).has_value()) << date << " " << time;
    // 3723 seconds is 1 h 2 min 3 s, and decoding gives the digits back in the same forms.
    const CalendarTime t = decodeTimestamp(99792000 + 3723);
    EXPECT_EQ(entryDateDigits(t), "010304");
    EXPECT_EQ(entryTimeDigits(t), "010203");
}

TEST(EditorDefinition, StartOptionPrecedenceAndEnabling) {
    struct Case {
        bool triggered, ignoreDate, ignoreHour, raster;
        int32_t expected;
    } cases[] = {
        {true, true, false, false, 1}, {true, true, true, false, 2},  {true, false, true, true, 600},
        {false, true, true, false, 0}, {false, false, false, true, 600},
    };
    // Raster gives 600 with rasterPeriod 5 whether or not the start is triggered. Otherwise a
    // triggered start gives 1 with ignore date and 2 with ignore hour as well, and an immediate
    // start gives 0 whatever the boxes.
    for (const Case& c : cases) {
        DefinitionEditorState s = editor();
        s.triggeredStart = c.triggered;
        s.ignoreStartDate = c.ignoreDate;
        s.ignoreStartHour = c.ignoreHour;
        s.raster = c.raster;
        s.rasterPeriod = 5; // 10 min
        const auto d = definitionFromEditor(s);
        ASSERT_TRUE(d.definition) << d.message;
        EXPECT_EQ(d.definition->startOption, c.expected);
    }
}

TEST(EditorDefinition, RasterReadsBackWithItsEntryAndClearIgnoreBoxes) {
    DefinitionEditorState s = editor();
    s.triggeredStart = true;
    s.ignoreStartHour = true;
    s.raster = true;
    s.rasterPeriod = 5;
    const auto d = definitionFromEditor(s);
    ASSERT_EQ(d.definition->startOption, 600);
    // rasterPeriod is first set to 0 and ignoreStartDate to true, so the checks show that reading
    // 600 back restores period 5 and clears both ignore boxes.
    DefinitionEditorState back = editor();
    back.rasterPeriod = 0;
    back.ignoreStartDate = true;
    applyDefinitionToEditor(back, *d.definition);
    EXPECT_TRUE(back.raster);
    EXPECT_EQ(back.rasterPeriod, 5);
    EXPECT_FALSE(back.ignoreStartDate);
    EXPECT_FALSE(back.ignoreStartHour);
}

TEST(EditorDefinition, StopOptionNeedsStopByDate) {
    DefinitionEditorState s = editor();
    s.ignoreStopDate = true;
    // The ignore boxes count only for a limited run stopped by date and time: 0 otherwise, 1 with
    // ignore stop date, and 2 once ignore stop hour is added.
    EXPECT_EQ(definitionFromEditor(s).definition->stopOption, 0);
    s.limited = true;
    s.stopByDateTime = true;
    EXPECT_EQ(definitionFromEditor(s).definition->stopOption, 1);
    s.ignoreStopHour = true;
    EXPECT_EQ(definitionFromEditor(s).definition->stopOption, 2);
}

TEST(EditorDefinition, BaseFilename) {
    struct Case {
        const char* typed;
        const char* base;
    } cases[] = {{"", "MyFileNm"}, {"DATA.BRT", "DATA"}, {"A.B.C", "A"}, {".BRT", "MyFileNm"}, {"NoDot", "NoDot"}};
    // baseFilename is the typed name up to its first dot, or MyFileNm when that part is empty. The
    // typed text is kept separately and restored exactly.
    for (const Case& c : cases) {
        DefinitionEditorState s = editor();
        s.filename = c.typed;
        const auto d = definitionFromEditor(s);
        EXPECT_EQ(d.definition->baseFilename, c.base) << c.typed;
        EXPECT_EQ(d.definition->filenameAsEntered, c.typed);
        DefinitionEditorState back = editor();
        applyDefinitionToEditor(back, *d.definition);
        EXPECT_EQ(back.filename, c.typed);
    }
}

TEST(EditorDefinition, CalibrationChannelsCountOnlyWhenShown) {
    DefinitionEditorState s = editor();
    // A calibration flag counts only for channels that exist. In the default editor all six are 0,
    // and with two channels only the first flag can be 1.
    EXPECT_EQ(definitionFromEditor(s).definition->calibrationChannels, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
    s.channels.n = 2;
    s.calibrationChannels[1] = false;
    EXPECT_EQ(definitionFromEditor(s).definition->calibrationChannels, (std::array<int32_t, 6>{1, 0, 0, 0, 0, 0}));
    // With eight channels all six flags count, and only the one cleared at index 1 is 0.
    s.channels.n = 8;
    EXPECT_EQ(definitionFromEditor(s).definition->calibrationChannels, (std::array<int32_t, 6>{1, 0, 1, 1, 1, 1}));
}

TEST(EditorDefinition, InvalidDatesAreNotStored) {
    DefinitionEditorState s = editor();
    s.triggeredStart = true;
    // Start date 31 April is invalid, so no definition is made and the message explains why.
    s.startDate = "310401";
    EXPECT_FALSE(definitionFromEditor(s).definition);
    EXPECT_EQ(definitionFromEditor(s).message.substr(0, 36), "The start date or time is not valid!");
    s.triggeredStart = false;
    s.limited = true;
    s.stopByDateTime = true;
    // Hour 25 makes the stop time invalid, but only while the run stops by date and time.
    s.stopTime = "256000";
    EXPECT_FALSE(definitionFromEditor(s).definition);
    s.stopByDateTime = false; // stop by duration: the stop date is not used
    EXPECT_TRUE(definitionFromEditor(s).definition);
}

TEST(EditorDefinition, LoadedValuesAreShownAsTheirEntriesShowAValueTaken) {
    MeasurementDefinition d;
    d.constantElevation = 12.3f;
    d.constantAzimuth = 7.5f;
    d.skyTipAzimuth = 270.5f;
    d.northAzimuth = 12.0f;
    d.rainElevationLimit = 45.5f;
    d.terminationMode = 0;
    d.durationOrStopTime = 4567;
    DefinitionEditorState s = editor();
    // Loaded numbers get the same padded text their entry shows after being left. With
    // terminationMode 0, durationOrStopTime fills the Duration text.
    applyDefinitionToEditor(s, d);
    EXPECT_EQ(s.constantElevation, "   12.3 DEG");
    EXPECT_EQ(s.constantAzimuth, "     7.5 DEG");
    EXPECT_EQ(s.skyTipAzimuth, "  270.5 DEG");
    EXPECT_EQ(s.northAzimuth, "   12.0 DEG");
    EXPECT_EQ(s.rainElevationLimit, "   45.5 DEG");
    EXPECT_EQ(s.duration, " 4567");
    // An entry in the sky tip list has no entry format, so entryFormat gives an empty string.
    EXPECT_STREQ(entryFormat(s, s.skyTipAngles[0]), ""); // held by a list, not an entry
}

TEST(EditorDefinition, MinuteListsStoreSeconds) {
    DefinitionEditorState s = editor();
    s.calibrationInterval = 0;
    s.frameTriggerPeriod = 9;
    // The selected list positions are stored as seconds: frame trigger period 9 gives 1800,
    // calibration interval 10 gives 21600, and calibration interval 0 stores 0.
    auto d = definitionFromEditor(s).definition;
    EXPECT_EQ(d->astro.calibrationInterval, 0);
    EXPECT_EQ(d->frameTriggerPeriod, 1800);
    s.calibrationInterval = 10;
    EXPECT_EQ(definitionFromEditor(s).definition->astro.calibrationInterval, 21600);
}

TEST(EditorFields, NamesAreUniqueAndBindToDistinctValues) {
    DefinitionEditorState s;
    std::set<std::string> names;
    std::set<const void*> values;
    // Control names must be unique across the entry, check, choice and radio tables. Each entry,
    // check and choice must bind to a different state member, found by comparing addresses.
    for (const auto& f : entryFields()) {
        EXPECT_TRUE(names.insert(f.control).second) << f.control;
        EXPECT_TRUE(values.insert(&f.text(s)).second) << f.control;
    }
    for (const auto& f : checkFields()) {
        EXPECT_TRUE(names.insert(f.control).second) << f.control;
        EXPECT_TRUE(values.insert(&f.value(s)).second) << f.control;
    }
    for (const auto& f : choiceFields()) {
        EXPECT_TRUE(names.insert(f.control).second) << f.control;
        EXPECT_TRUE(values.insert(&f.value(s)).second) << f.control;
        // A choice's default value must be one of its list's values.
        EXPECT_TRUE(f.list().contains(f.value(s))) << f.control;
    }
    for (const auto& f : radioFields()) EXPECT_TRUE(names.insert(f.control).second) << f.control;
}

TEST(EditorFields, CheckBoxesAreFoundByTheFlagTheyHold) {
    DefinitionEditorState s;
    for (int k = 0; k < kCalibrationChannelCount; ++k) {
        // checkFieldOf finds a check box by the address of the flag it holds. Calibration channel
        // k is control F(k+1)MasterCb, as the string built below shows.
        const CheckField* f = checkFieldOf(s, s.calibrationChannels[static_cast<size_t>(k)]);
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(std::string(f->control), "F" + std::to_string(k + 1) + "MasterCb");
    }
    EXPECT_STREQ(checkFieldOf(s, s.raster)->caption, "Raster:");
    // periodAbsolute is set by radio buttons, so no check box holds it.
    EXPECT_EQ(checkFieldOf(s, s.periodAbsolute), nullptr); // a radio group's value
}

TEST(EditorFields, EachRadioGroupHasOneButtonPerValueAndOneCheckedByDefault) {
    const DefinitionEditorState s;
    std::map<int (*)(const DefinitionEditorState&), std::set<int>> groups;
    std::map<int (*)(const DefinitionEditorState&), int> checked;
    // Buttons are grouped by their getter. Each value may appear only once per group, and the
    // default state must check exactly one button in each of the five groups.
    for (const RadioField& f : radioFields()) {
        EXPECT_TRUE(groups[f.option.get].insert(f.value).second) << f.control;
        if (f.option.get(s) == f.value) ++checked[f.option.get];
    }
    EXPECT_EQ(groups.size(), 5u);
    for (const auto& [get, buttons] : groups) {
        EXPECT_GE(buttons.size(), 2u);
        EXPECT_EQ(checked[get], 1);
    }
}

TEST(EditorFields, RadioButtonsSetTheirGroupsValue) {
    DefinitionEditorState s;
    // A click writes the button's value through its group's setter; each group is set one way and
    // then back.
    auto click = [&s](const char* control) {
        const RadioField* f = radioField(control);
        ASSERT_NE(f, nullptr) << control;
        f->option.set(s, f->value);
    };
    for (const char* control : {"PeriodAbsRB", "SunTrackRB", "TermLimit", "StopTimeDate", "StartTimeTriggerRB"})
        click(control);
    EXPECT_TRUE(s.periodAbsolute);
    EXPECT_EQ(s.scanType, kAstroTracking);
    EXPECT_TRUE(s.limited);
    EXPECT_TRUE(s.stopByDateTime);
    EXPECT_TRUE(s.triggeredStart);
    for (const char* control : {"PeriodRelRB", "GeneralScanRB", "TermUnlimit", "StopDur", "StartTimeImmRB"})
        click(control);
    EXPECT_FALSE(s.periodAbsolute);
    EXPECT_EQ(s.scanType, kGeneralScan);
    EXPECT_FALSE(s.limited);
    EXPECT_FALSE(s.stopByDateTime);
    EXPECT_FALSE(s.triggeredStart);
}

TEST(ReceiverChannels, CaptionsByFrequencyRange) {
    ReceiverChannels c;
    c.n = 3;
    c.frequencies = {9.5f, 150.0f, 100.0f};
    // 9.5 GHz is shown with three decimals, and 150 and 100 GHz with one.
    EXPECT_EQ(calibrationChannelCaption(c, 0), " 9.500 GHz");
    EXPECT_EQ(calibrationChannelCaption(c, 1), " 150.0 GHz");
    EXPECT_EQ(calibrationChannelCaption(c, 2), " 100.0 GHz");
    EXPECT_TRUE(calibrationChannelShown(c, 2));
    // With n = 3, index 2 is shown and index 3 is not.
    EXPECT_FALSE(calibrationChannelShown(c, 3));
    EXPECT_EQ(polarisationDifferenceText(c), "H-Pol. - V-Pol.");
}

// A field is sized for the texts at the bounds of its rule: an azimuth of 360.0 must not
// lose its first digit in a field sized for "90.0".
TEST(EditorFieldWidths, BoundingTextsCoverBothEndsOfTheRangeAndTheReplacement) {
    using Texts = std::vector<std::string>;
    const struct {
        const char* control;
        Texts texts;
    } cases[] = {
        {"ScanStartAng2", {"    0.0 DEG", "   360.0 DEG"}},    // azimuth of a general scan
        {"ScanStartAng", {"   -90.0 DEG", "   90.0 DEG"}},     // elevation
        {"SKDAzimuth", {"    0.0 DEG", "  360.0 DEG", "  180.0 DEG"}},
        {"Duration", {" 40000"}},
        {"Repetitions", {}}, // no bound: nothing to size for
    };
    // boundingEntryTexts gives the normalised texts at both ends of a rule's range, plus the
    // replacement text where it is not already one of them. Duration has only its cap, and
    // Repetitions has no bound.
    for (const auto& c : cases) {
        const kalto::EntryField* f = kalto::entryField(c.control);
        ASSERT_NE(f, nullptr) << c.control;
        EXPECT_EQ(kalto::boundingEntryTexts(f->rule), c.texts) << c.control;
    }
}
