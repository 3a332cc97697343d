/*
 * Builds the definition editor's field tables at compile time (entries, check boxes, choice lists
 * and radio buttons), each row reaching its state member through template-generated function
 * pointers. Entry rows carry a Leaving mode and an EntryRule. leaveEntryField resolves the row, or
 * for Rechecks rows the row whose text it names, then runs applyEntryRule with the row's stored
 * number as the fallback and writes the text and number back. Lookups compare pointers:
 * entryWithText matches accessor pointers, while checkFieldOf and entryFormat compare each
 * accessor's returned address with a member of the same state. showThresholdSet switches which
 * half of the thresholds array the six threshold entries display.
 */
#include "measdef/editor_fields.h"

#include <type_traits>
#include <utility>

#include "common/cformat.h"

namespace kalto {

namespace {

using S = DefinitionEditorState;

// Accessors of a member and of one element of an array member.
template <auto Member> auto& member(S& s) { return s.*Member; }
// Each (array, index) pair is its own instantiation, so every channel row gets its own accessor
// function.
template <auto Array, size_t K> auto& element(S& s) { return (s.*Array)[K]; }

// A radio group's value (a flag or a number) as the int the buttons compare with.
template <auto Member> using MemberType = std::remove_cvref_t<decltype(std::declval<S&>().*Member)>;
// A bool member reads as 0 or 1, matching the RadioField values 0 and 1. On writing, the int is
// cast back to the member's type, so any nonzero value sets a bool member true.
template <auto Member> int readOption(const S& s) { return static_cast<int>(s.*Member); }
template <auto Member> void writeOption(S& s, int v) { s.*Member = static_cast<MemberType<Member>>(v); }
// One OptionAccess object exists per member. All buttons naming the same member share it, and that
// shared binding is what forms a radio group.
template <auto Member> constexpr OptionAccess option{&readOption<Member>, &writeOption<Member>};

// The number beside an entry's text, reached through an accessor of any number type.
template <auto Ref> double readNumber(S& s) { return static_cast<double>(Ref(s)); }
// Ref is an accessor function used as a template argument. Writing converts the double to the
// referenced type, so an integer member drops the fraction.
template <auto Ref> void writeNumber(S& s, double v) { Ref(s) = static_cast<std::remove_cvref_t<decltype(Ref(s))>>(v); }
template <auto Ref> constexpr EntryNumber number{&readNumber<Ref>, &writeNumber<Ref>};

// Threshold field K shows channel K of the set shown: Chi^2 first, correlation after.
template <size_t K> float& shownThreshold(S& s) {
    // shownThresholds is read at each call, so after showThresholdSet the same entry reads and
    // writes the other set.
    return s.thresholds[(s.shownThresholds == ThresholdSet::Chi2 ? 0 : kCalibrationChannelCount) + K];
}

// Rules shared by several rows. The leading spaces in each format are part of the text written
// back into the entry.
constexpr EntryRule kElevation = angleRule(-90.0002, 90.0002, "   %4.1f DEG", OutOfRange::KeepText);
constexpr EntryRule kScanAzimuth = angleRule(0, 360, "   %4.1f DEG", OutOfRange::Zero);
constexpr EntryRule kSkyTipAzimuth = angleRule(0, 360, "  %5.1f DEG", OutOfRange::Replace, "  180.0 DEG");
constexpr EntryRule kThreshold = numberRule(EntryKind::Threshold, "  %6.4f");
// The new sky-tip angle row is KeepsText, so this rule runs only when a caller fetches it through
// newSkyTipAngleRule, not on leaving the entry.
constexpr EntryRule kNewSkyTipAngle = angleRule(0, 90, "%4.1f\xC2\xB0", OutOfRange::Refuse);

// The row builders fill only what their Leaving mode uses. rechecking leaves the rule empty
// because the checked row's own rule is applied.
constexpr EntryField normalised(const char* control, const char* label, TextAccess text, EntryRule rule,
                                EntryNumber number = {}) {
    return {control, label, text, Leaving::Normalises, rule, nullptr, number};
}
constexpr EntryField rechecking(const char* control, const char* label, TextAccess text, TextAccess checked) {
    return {control, label, text, Leaving::Rechecks, {}, checked};
}
constexpr EntryField typed(const char* control, const char* label, TextAccess text,
                           EntryInput input = EntryInput::Free) {
    return {control, label, text, Leaving::KeepsText, {}, nullptr, {}, input};
}
// The number's getter and setter go through shownThreshold<K>, so the value behind the entry
// follows the set currently shown.
template <size_t K> constexpr EntryField threshold(const char* control, const char* label) {
    return normalised(control, label, element<&S::thresholdTexts, K>, kThreshold, number<shownThreshold<K>>);
}

// Row order is the order entryFields() yields, and lookups take the first match, so control names
// and text accessors must not repeat.
constexpr EntryField kEntries[] = {
    // page "Sky Tipping"
    {"MASktAng", "", member<&S::newSkyTipAngle>, Leaving::KeepsText, kNewSkyTipAngle},
    normalised("SKDAzimuth", "Sky Tipping Azimuth", member<&S::skyTipAzimuth>, kSkyTipAzimuth),
    normalised("edNorthAzi", "Azimuth to North Direction", member<&S::northAzimuth>, kSkyTipAzimuth),
    threshold<0>("MAR1Thr", "Channel 1:"),
    threshold<1>("MAR2Thr", "Channel 2:"),
    threshold<2>("MAR3Thr", "Channel 3:"),
    threshold<3>("MAR4Thr", "Channel 4:"),
    threshold<4>("MAR5Thr", "Channel 5:"),
    threshold<5>("MAR6Thr", "Channel 6:"),
    // page "Scanning"
    normalised("EditConstAng", "Elevation:", member<&S::constantElevation>, kElevation),
    normalised("EditConstAng2", "Azimuth:", member<&S::constantAzimuth>,
               angleRule(0, 360, "   %5.1f DEG", OutOfRange::KeepText)),
    normalised("ScanStartAng", "Elevation Start Angle:", member<&S::scanElevationStart>, kElevation),
    normalised("ScanStopAng", "Elevation Stop Angle:", member<&S::scanElevationStop>, kElevation),
    normalised("ScanDelAng", "Elevation Increment:", member<&S::scanElevationIncrement>, kElevation),
    normalised("ScanStartAng2", "Azimuth Start Angle:", member<&S::scanAzimuthStart>, kScanAzimuth),
    normalised("ScanStopAng2", "Azimuth Stop Angle:", member<&S::scanAzimuthStop>, kScanAzimuth),
    normalised("ScanDelAng2", "Azimuth Increment:", member<&S::scanAzimuthIncrement>,
               angleRule(-180, 180, "   %4.1f DEG", OutOfRange::Zero)),
    normalised("SamplesAtAngle", "Samples per Position:", member<&S::samplesAtAngle>,
               numberRule(EntryKind::Integer, " %d")),
    normalised("Repetitions", "Repetitions:", member<&S::repetitions>, numberRule(EntryKind::Integer, "  %d")),
    normalised("ElevRainLimit", "Elevation Angle Limit During Rain:", member<&S::rainElevationLimit>,
               angleRule(0.0002, 90.0002, "   %4.1f DEG", OutOfRange::KeepText)),
    // The astro-tracking angles are not normalised; leaving them re-checks the constant
    // angles, as the editor has always done.
    rechecking("LowElevStartAng", "Lowest Elevation to Start Scan:", member<&S::lowestStartElevation>,
               member<&S::constantElevation>),
    rechecking("LowElevStopAng", "Lowest Elevation to Stop Scan:", member<&S::lowestStopElevation>,
               member<&S::constantAzimuth>),
    rechecking("AstroRA", "Fixed Star Right Ascension:", member<&S::rightAscension>, member<&S::constantElevation>),
    rechecking("AstroDecl", "Fixed Star Declination:", member<&S::declination>, member<&S::constantElevation>),
    // page "Timing + ..."
    typed("EditStartDate", "Date:", member<&S::startDate>, EntryInput::SixDigits),
    typed("EditStartTime", "Time:", member<&S::startTime>, EntryInput::SixDigits),
    normalised("Duration", "", member<&S::duration>, numberRule(EntryKind::Duration, " %d")),
    typed("MaskStopDate", "", member<&S::stopDate>, EntryInput::SixDigits),
    typed("MaskStopTime", "", member<&S::stopTime>, EntryInput::SixDigits),
    typed("MeasFn", "Filename:", member<&S::filename>, EntryInput::Filename),
    // page "MDF + MBF Storage"
    normalised("BatchRepFac", "Batch Repetition Factor:", member<&S::batchRepetitionText>,
               numberRule(EntryKind::RepetitionFactor, "  %d"), number<member<&S::batchRepetitionFactor>>),
    typed("BatchFileName", "Batch File:", member<&S::batchFileName>, EntryInput::Shown),
    typed("MDFFileName", "MDF File:", member<&S::mdfFileName>, EntryInput::Shown),
};

// Check box rows, each bound to one bool member or one calibration channel element.
constexpr CheckField kChecks[] = {
    {"SkyDipEnaMA", "Enable Sky Tipping", member<&S::skyTipping>},
    {"FirstCalCB", "first cal. @ mea. start", member<&S::firstCalibrationAtStart>},
    // Captioned with the connected radiometer's frequencies.
    {"F1MasterCb", "", element<&S::calibrationChannels, 0>},
    {"F2MasterCb", "", element<&S::calibrationChannels, 1>},
    {"F3MasterCb", "", element<&S::calibrationChannels, 2>},
    {"F4MasterCb", "", element<&S::calibrationChannels, 3>},
    {"F5MasterCb", "", element<&S::calibrationChannels, 4>},
    {"F6MasterCb", "", element<&S::calibrationChannels, 5>},
    {"MAEnableCHICB", "Enable CHI&^2 thresholds", member<&S::chiThresholds>},
    {"MAEnableCorrCB", "Enable linear correlation thresholds", member<&S::correlationThresholds>},
    {"SKDPolDiffCorr", "Corrected", member<&S::polarisationDifferenceCorrected>},
    {"TauApprox", "Use Tau Approx. (Tau prop. to TB)", member<&S::tauApproximation>},
    {"BTCB", "Brightness Temperatures", member<&S::brt>},
    {"HKCB", "Housekeeping Data", member<&S::hkd>},
    {"LV0CB", "Level 0 Data Files", member<&S::level0Files>},
    {"FileBackup", "Enable File Backup (not Astro-Tracking)", member<&S::fileBackup>},
    {"RepTrig", "Trigger", member<&S::frameTrigger>},
    {"StartByElev", "Start Trigger by Elevation", member<&S::startByElevation>},
    {"StopByElev", "Stop Trigger by Elevation", member<&S::stopByElevation>},
    {"SmoothTS", "Temperature Sensor", member<&S::temperatureSmoothing>},
    {"IgnoreStartDate", "Ignore Date", member<&S::ignoreStartDate>},
    {"IgnoreStartHour", "Ignore Hour", member<&S::ignoreStartHour>},
    {"RasterCB", "Raster:", member<&S::raster>},
    {"IgnoreStopDate", "Ignore Date", member<&S::ignoreStopDate>},
    {"IgnoreStopHour", "Ignore Hour", member<&S::ignoreStopHour>},
    {"AutoPolCorr", "Automatic Zenith Correction", member<&S::automaticZenithCorrection>},
    {"LWPThresh", "LWP Threshold Correction", member<&S::lwpThresholdCorrection>},
    {"cbWithoutHost", "Run Without Host", member<&S::runWithoutHost>},
};

constexpr ChoiceField kChoices[] = {
    {"SkyDipPeriodMA", "Period:", skyTipPeriods, member<&S::skyTipPeriod>},
    {"IntBT", "Integration Time:", integrationTimes, member<&S::brtIntegration>},
    {"IntHK", "Integration Time:", integrationTimes, member<&S::hkdIntegration>},
    {"RepTrigPeriod", "", frameTriggerPeriods, member<&S::frameTriggerPeriod>},
    {"TrackCalInt", "Internal Calibration Interval:", calibrationIntervals, member<&S::calibrationInterval>},
    {"ScanObject", "Scan Object:", scanObjects, member<&S::scanObject>},
    {"AstroSampling", "Sampling Rate:", astroSamplingRates, member<&S::astroSampling>},
    {"RasterPeriod", "", rasterPeriods, member<&S::rasterPeriod>},
    {"NewFNCB", "New Filename every:", newFileIntervals, member<&S::newFileEvery>},
    {"FNConvCB", "Filename convention:", filenameConventions, member<&S::filenameConvention>},
};

// Five groups: periodAbsolute, scanType, triggeredStart, limited and stopByDateTime. The flag
// groups use the values 0 and 1.
constexpr RadioField kRadios[] = {
    {"PeriodAbsRB", "period ab&sol. (0:0:0)", 1, option<&S::periodAbsolute>},
    {"PeriodRelRB", "rel. to meas&ur. start", 0, option<&S::periodAbsolute>},
    {"ConstAngRB", "Constant Angles", kConstantAngles, option<&S::scanType>},
    {"GeneralScanRB", "General Scan", kGeneralScan, option<&S::scanType>},
    {"SunTrackRB", "Astro-Tracking", kAstroTracking, option<&S::scanType>},
    {"StartTimeImmRB", "Immediately", 0, option<&S::triggeredStart>},
    {"StartTimeTriggerRB", "Triggered", 1, option<&S::triggeredStart>},
    {"TermLimit", "LIMITED", 1, option<&S::limited>},
    {"TermUnlimit", "UNLIMITED", 0, option<&S::limited>},
    {"StopDur", "Stop by Duration", 0, option<&S::stopByDateTime>},
    {"StopTimeDate", "Stop by Time/Date", 1, option<&S::stopByDateTime>},
};

// Linear search on the control name; an unknown name gives nullptr.
template <typename T, size_t N> const T* byName(const T (&table)[N], std::string_view name) {
    for (const T& f : table)
        if (name == f.control) return &f;
    return nullptr;
}

// Compares accessor function pointers. A Rechecks row names another row's accessor; for example,
// member<&S::constantElevation> finds the EditConstAng row.
const EntryField* entryWithText(TextAccess text) {
    for (const EntryField& f : kEntries)
        if (f.text == text) return &f;
    return nullptr;
}

} // namespace

std::span<const EntryField> entryFields() { return kEntries; }
std::span<const CheckField> checkFields() { return kChecks; }
std::span<const ChoiceField> choiceFields() { return kChoices; }
std::span<const RadioField> radioFields() { return kRadios; }

const EntryField* entryField(std::string_view control) { return byName(kEntries, control); }
const CheckField* checkField(std::string_view control) { return byName(kChecks, control); }
const ChoiceField* choiceField(std::string_view control) { return byName(kChoices, control); }
const RadioField* radioField(std::string_view control) { return byName(kRadios, control); }

// The pointer refers into s and is valid only while s lives.
std::string* entryText(S& s, std::string_view control) {
    const EntryField* f = entryField(control);
    return f ? &f->text(s) : nullptr;
}

// Unknown names, KeepsText rows and Rechecks targets that do not normalise leave the state
// untouched. For example, leaving AstroRA re-normalises the EditConstAng text with the elevation
// rule. The fallback is the row's stored number when it has one, such as the current batch
// repetition factor, and 1 otherwise; the value taken is written back only through a setter.
void leaveEntryField(S& s, std::string_view control) {
    const EntryField* left = entryField(control);
    if (!left) return;
    const EntryField* field = left->leaving == Leaving::Rechecks ? entryWithText(left->rechecks) : left;
    if (!field || field->leaving != Leaving::Normalises) return;
    const int previous = field->number.get ? static_cast<int>(field->number.get(s)) : 1;
    const EntryOutcome outcome = applyEntryRule(field->rule, field->text(s), previous);
    field->text(s) = outcome.text;
    if (field->number.set) field->number.set(s, outcome.value);
}

// Matches by address, so `value` must be a member of this same s; a bool held elsewhere gives
// nullptr.
const CheckField* checkFieldOf(S& s, const bool& value) {
    for (const CheckField& f : kChecks)
        if (&f.value(s) == &value) return &f;
    return nullptr;
}

// Matches by address, so a copy of an entry's text finds no row and gives "".
const char* entryFormat(S& s, const std::string& text) {
    for (const EntryField& f : kEntries)
        if (&f.text(s) == &text) return f.rule.format;
    return "";
}

// shownThresholds is set first because each threshold row's getter reads it through
// shownThreshold. Every Threshold-kind row is built by threshold<K>, which always supplies
// number.get. Any unnormalised text typed into these entries is replaced.
void showThresholdSet(S& s, ThresholdSet set) {
    s.shownThresholds = set;
    for (const EntryField& f : kEntries)
        if (f.rule.kind == EntryKind::Threshold) f.text(s) = cformat(f.rule.format, f.number.get(s));
}

// A reference to the static constexpr rule, valid for the whole run.
const EntryRule& newSkyTipAngleRule() { return kNewSkyTipAngle; }

} // namespace kalto
