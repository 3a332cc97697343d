// The measurement definition editor on the offscreen platform: defaults, entry rules,
// enabling, scans and frames, the storage page and the load -> store round trip.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <iterator>

#include "common/clock.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/measdef/install_measdef.h"
#include "gui/measdef/tmeasdef.h"
#include "measdef/editor_fields.h"
#include "measdef/field_rules.h"
#include "measdef/mdf_codec.h"

using namespace kalto;

namespace {

// Reads the whole file into bytes in binary mode; a missing file gives an empty vector, so a
// comparison with an existing file fails.
std::vector<uint8_t> readAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a shorter file written over a longer one leaves no old tail behind.
void writeAll(const QString& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One definition per scan type and termination, every value one the editor can show.
std::vector<MeasurementDefinition> everyKind() {
    // Nine definitions, ordered by scan type and then termination, so index 3 is the general scan
    // with termination 0, the one loadShowsTheFirstScanAndFrame loads.
    std::vector<MeasurementDefinition> kinds;
    for (int scanType : {kConstantAngles, kGeneralScan, kAstroTracking}) {
        for (int termination = 0; termination < 3; ++termination) {
            MeasurementDefinition d;
            d.scanType = scanType;
            // Termination 0 and 1 share terminationMode 0 and differ only in stopMode,
            // durationOrStopTime and stopOption; termination 2 switches terminationMode to 1.
            d.terminationMode = termination < 2 ? 0 : 1;
            d.stopMode = termination == 1 ? 1 : 0;
            d.durationOrStopTime = termination == 1 ? 99792000 + 3723 : 4567;
            d.newFileEvery = 5;
            d.filenameConvention = 2;
            d.brtProduct = scanType == kGeneralScan ? 0 : 3;
            d.brtIntegration = 6;
            d.hkdIntegration = 2;
            // Every scan type other than constant angles gets startMode 1, which
            // loadShowsTheFirstScanAndFrame expects to show as StartTimeTriggerRB checked with the
            // start date enabled.
            d.startMode = scanType == kConstantAngles ? 0 : 1;
            d.startTime = 86400 * 400 + 61;
            d.startOption = scanType == kAstroTracking ? 600 : (scanType == kGeneralScan ? 2 : 0);
            d.stopOption = termination == 1 ? 1 : 0;
            d.baseFilename = "Run";
            d.filenameAsEntered = "Run.7.BRT";
            d.fileBackup = 1;
            d.constantElevation = -12.3f;
            d.constantAzimuth = 359.9f;
            d.scans.scanCount = 2;
            // loadShowsTheFirstScanAndFrame reads this scan back as a stop angle of "-45.5 DEG"
            // and 2 samples per angle, the second and last values here.
            d.scans.setScan(0, {90.0f, -45.5f, 2.4f, 180.0f, 210.0f, -5.0f, 2});
            d.scans.setScan(1, {10.0f, 20.0f, 0.5f, 0.0f, 359.9f, 1.5f, 1});
            d.scans.frameCount = 2;
            // The first frame shows as start scan row 1, stop scan row 0 and 4 repetitions when
            // loaded.
            d.scans.setFrame(0, {1, 0, 4});
            d.scans.setFrame(1, {0, 1, 1});
            d.astro = {12.5f, 8.0f, 0, 0, 1, 9, 123.4f, -20.5f, 1};
            d.skyTipping = 1;
            d.calibrationChannels = {1, 0, 1, 1, 1, 1};
            d.skyTipAngles = {14.4f, 19.2f, 40.2f, 5.0f, 90.0f};
            d.skyTipAzimuth = 270.5f;
            d.northAzimuth = 12.0f;
            d.skyTipPeriod = 2;
            d.periodAbsolute = 1;
            d.firstCalibrationAtStart = 0;
            d.chiThresholdsEnabled = 0;
            d.thresholds[3] = 0.25f;
            d.thresholds[10] = 0.9991f;
            d.frameTrigger = 1;
            d.frameTriggerPeriod = 1200;
            d.rainElevationLimit = 45.5f;
            d.automaticZenithCorrection = 0;
            d.level0Files = 1;
            d.tauApproximation = 1;
            d.runWithoutHost = 1;
            kinds.push_back(d);
        }
    }
    return kinds;
}

} // namespace

// Each slot builds its own TMeasDef, while the temporary directory, the fixed clock and the
// message hook are shared by the whole run.
class MeasDefWindowTest : public QObject {
    Q_OBJECT

    template <typename T> T* control(TMeasDef& d, const char* name) {
        // Logs the missing name before returning null, so a renamed control is named in the output
        // instead of leaving only a null pointer.
        T* w = d.findChild<T*>(name);
        if (!w) qWarning("no control %s", name);
        return w;
    }
    void leave(QLineEdit* edit) {
        // Sends the event straight to the edit, so focus-loss handling runs on the offscreen
        // platform without any widget actually holding focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
    }
    QString path(const char* name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    // Host time is fixed here, which is where "17|05|24" and "13|04|09" in the date test and the
    // date line of the ASCII report come from.
    FixedClock clock_{CalendarTime{2024, 5, 17, 13, 4, 9}};
    // Collects every modal message text; init() clears it, so value(0) is the first message of the
    // current slot.
    QStringList messages_;
    QString nextFile_;

    void useFile(TMeasDef& d) {
        // The chooser ignores its arguments and returns whatever nextFile_ holds, so a test picks
        // the file by setting nextFile_ just before clicking.
        d.setFileChooser([this](const QString&, const QString&, bool) { return nextFile_; });
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Set before any editor is built, because editors fill their date fields from the host
        // clock when they are constructed.
        setHostClock(&clock_);
        files().setLogDirectory(dir_.path().toStdString() + "/");
        ModalAnswers::message = [this](const QString& text) { messages_ << text; };
    }
    void cleanupTestCase() {
        ModalAnswers::message = nullptr;
        setHostClock(nullptr);
    }
    void init() { messages_.clear(); }

    void titleAndPages() {
        TMeasDef d;
        QCOMPARE(d.windowTitle(), QString("Definition of Measurement and Calibration Parameters"));
        auto* pages = d.findChild<QTabWidget*>();
        QVERIFY(pages);
        QCOMPARE(pages->count(), 5);
        const QStringList titles = {"Sky Tipping", "Products + Integration", "Scanning", "Timing + ...",
                                    "MDF + MBF Storage"};
        for (int i = 0; i < 5; ++i) QCOMPARE(pages->tabText(i), titles[i]);
        QCOMPARE(control<QPushButton>(d, "StoreMDFBut")->text(), QString("Store Para&meter File (MDF)"));
        QCOMPARE(control<QPushButton>(d, "LoadMDFBut")->text(), QString("Load Parameter F&ile (MDF)"));
        QCOMPARE(control<QGroupBox>(d, "ThresholdGroup")->title(), QString("All Channels"));
    }

    // Every entry shows the whole of the widest text its rule can write (an azimuth field
    // showed "80.0 DEG" for 180.0), on every page once the window is laid out.
    void entriesAreWideEnoughForTheirTexts() {
        TMeasDef d;
        d.show();
        // Steps through the tabs up to the last one so every page is shown and gets laid out
        // before widths are measured.
        for (auto* pages = d.findChild<QTabWidget*>(); pages && pages->currentIndex() + 1 < pages->count();)
            pages->setCurrentIndex(pages->currentIndex() + 1);
        QCoreApplication::processEvents();
        int checked = 0;
        for (const EntryField& f : entryFields()) {
            QLineEdit* field = d.findChild<QLineEdit*>(f.control);
            if (!field) continue;
            for (const std::string& text : boundingEntryTexts(f.rule)) {
                const int needed = field->fontMetrics().horizontalAdvance(QString::fromStdString(text));
                // Strictly wider than the text's advance, so a text that only just fits still
                // counts as too narrow.
                QVERIFY2(field->width() > needed, qPrintable(QString("%1 too narrow for \"%2\"").arg(f.control).arg(
                                                      QString::fromStdString(text))));
                ++checked;
            }
        }
        // Guards against passing with nothing checked if the field names stop matching any
        // control.
        QVERIFY(checked > 10);
    }

    void controlsCarryTheirDefaults() {
        TMeasDef d;
        const char* const texts[][2] = {
            {"SKDAzimuth", "  0.0 DEG"},    {"edNorthAzi", "  0.0 DEG"},      {"MAR1Thr", "  0.3000"},
            {"MAR6Thr", "  0.3000"},        {"EditConstAng", "    30.0 DEG"}, {"EditConstAng2", "   0.0 DEG"},
            {"ScanStartAng", "90.0 DEG"},   {"ScanStopAng", "45.0 DEG"},      {"ScanDelAng", "2.4 DEG"},
            {"ScanStartAng2", "180.0 DEG"}, {"ScanStopAng2", "210.0 DEG"},    {"ScanDelAng2", "5.0 DEG"},
            {"SamplesAtAngle", "1"},        {"Repetitions", "1"},             {"ElevRainLimit", "    30.0 DEG"},
            {"LowElevStartAng", "10.0 DEG"}, {"LowElevStopAng", "10.0 DEG"},  {"AstroRA", "100.0 DEG"},
            {"AstroDecl", "50.0 DEG"},      {"Duration", "     10000"},       {"BatchRepFac", "1"},
        };
        // The expected texts keep their leading spaces, so the padding each rule applies is
        // checked along with the number.
        for (const auto& [name, text] : texts) QCOMPARE(control<QLineEdit>(d, name)->text(), QString(text));
        QCOMPARE(control<QLineEdit>(d, "MeasFn")->text(), QString("FileName"));
        QVERIFY(!control<QCheckBox>(d, "SkyDipEnaMA")->isChecked());
        QVERIFY(control<QCheckBox>(d, "BTCB")->isChecked());
        QVERIFY(control<QCheckBox>(d, "SmoothTS")->isChecked());
        QVERIFY(control<QRadioButton>(d, "ConstAngRB")->isChecked());
        QVERIFY(control<QRadioButton>(d, "StartTimeImmRB")->isChecked());
        QVERIFY(control<QRadioButton>(d, "TermUnlimit")->isChecked());
        QVERIFY(control<QRadioButton>(d, "StopDur")->isChecked());
        QVERIFY(control<QRadioButton>(d, "PeriodRelRB")->isChecked());
        QCOMPARE(control<QComboBox>(d, "SkyDipPeriodMA")->currentText(), QString("6 Hours"));
        QCOMPARE(control<QComboBox>(d, "FNConvCB")->currentText(), QString("YYMMDDHH"));
        QCOMPARE(control<QComboBox>(d, "TrackCalInt")->currentText(), QString("60 min"));
        QCOMPARE(control<QComboBox>(d, "RepTrigPeriod")->currentText(), QString("5 min"));
        QCOMPARE(control<QComboBox>(d, "AstroSampling")->currentText(), QString("1.00 sec"));
        auto* angles = control<QListWidget>(d, "MASktLB");
        QCOMPARE(angles->count(), 6);
        QCOMPARE(angles->item(0)->text(), QString::fromUtf8("14.4 \u00B0"));
        QCOMPARE(control<QLabel>(d, "MAThrType")->text(), QString("CHI^2"));
        QVERIFY(control<QListWidget>(d, "InvisibleLB")->isHidden());
        for (int k = 1; k <= 6; ++k) QVERIFY(control<QCheckBox>(d, qPrintable(QString("F%1MasterCb").arg(k)))->isHidden());
    }

    // Every row of the field tables has its one control, with the row's caption, label
    // and list, and every entry, check box, list box and radio button is such a row.
    void everyFieldRowHasItsControl() {
        TMeasDef d;
        QStringList rows;
        // Finds the label whose buddy is the widget; an unlabelled control gives an empty string,
        // which then has to match an empty label in the table.
        auto labelled = [&d](QWidget* w) {
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->buddy() == w) return l->text();
            return QString();
        };
        for (const EntryField& f : entryFields()) {
            rows << f.control;
            QCOMPARE(d.findChildren<QLineEdit*>(f.control).size(), 1);
            auto* edit = control<QLineEdit>(d, f.control);
            QCOMPARE(labelled(edit), QString(f.label));
            QCOMPARE(edit->isReadOnly(), f.input == EntryInput::Shown);
            // Only six-digit entries carry an input mask; the mask sets the length itself, so the
            // max-length check below skips them.
            QCOMPARE(edit->inputMask().isEmpty(), f.input != EntryInput::SixDigits);
            if (f.input != EntryInput::SixDigits) // a mask sets its own length
                QCOMPARE(edit->maxLength(), f.input == EntryInput::Filename ? 255 : 32767);
        }
        for (const CheckField& f : checkFields()) {
            rows << f.control;
            QCOMPARE(d.findChildren<QCheckBox*>(f.control).size(), 1);
            // A row with an empty caption skips the text check.
            if (*f.caption) QCOMPARE(control<QCheckBox>(d, f.control)->text(), QString(f.caption));
        }
        for (const ChoiceField& f : choiceFields()) {
            rows << f.control;
            QCOMPARE(d.findChildren<QComboBox*>(f.control).size(), 1);
            auto* box = control<QComboBox>(d, f.control);
            QCOMPARE(box->count(), f.list().size());
            QCOMPARE(labelled(box), QString(f.label));
        }
        for (const RadioField& f : radioFields()) {
            rows << f.control;
            QCOMPARE(d.findChildren<QRadioButton*>(f.control).size(), 1);
            QCOMPARE(control<QRadioButton>(d, f.control)->text(), QString(f.caption));
        }
        const QStringList browsing = {"BatchDriveCB", "BatchFilterCB"};
        for (QWidget* w : d.findChildren<QWidget*>()) {
            const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QRadioButton*>(w);
            // Unnamed widgets and the two browsing combo boxes are left out; any other named field
            // control with no row in the tables fails and is named in the message.
            if (field && !w->objectName().isEmpty() && !browsing.contains(w->objectName()))
                QVERIFY2(rows.contains(w->objectName()), qPrintable(w->objectName()));
        }
    }

    void radioButtonsOfOneValueAreExclusive() {
        TMeasDef d;
        // Selecting a scan type clears the other scan-type buttons only; the termination and
        // period groups keep their own checked buttons.
        control<QRadioButton>(d, "SunTrackRB")->click();
        QVERIFY(!control<QRadioButton>(d, "ConstAngRB")->isChecked());
        QVERIFY(!control<QRadioButton>(d, "GeneralScanRB")->isChecked());
        QVERIFY(control<QRadioButton>(d, "TermUnlimit")->isChecked());
        QVERIFY(control<QRadioButton>(d, "PeriodRelRB")->isChecked());
        QCOMPARE(d.state().scanType, int(kAstroTracking));
        control<QRadioButton>(d, "TermLimit")->click();
        QVERIFY(!control<QRadioButton>(d, "TermUnlimit")->isChecked());
        QVERIFY(control<QRadioButton>(d, "SunTrackRB")->isChecked());
        QVERIFY(d.state().limited);
    }

    void dateAndTimeFieldsShowTheCurrentUtcTime() {
        TMeasDef d;
        // Date and time are shown as pairs of digits separated by '|', while state() keeps the
        // same six digits with no separators.
        QCOMPARE(control<QLineEdit>(d, "EditStartDate")->text(), QString("17|05|24"));
        QCOMPARE(control<QLineEdit>(d, "EditStartTime")->text(), QString("13|04|09"));
        QCOMPARE(control<QLineEdit>(d, "MaskStopDate")->text(), QString("17|05|24"));
        QCOMPARE(d.state().startDate, std::string("170524"));
        QCOMPARE(d.state().stopTime, std::string("130409"));
    }

    void entriesNormaliseOnFocusLossAndEnter() {
        TMeasDef d;
        // Disabled fields take no keys: open the groups that hold the fields typed into.
        control<QRadioButton>(d, "GeneralScanRB")->setChecked(true);
        control<QRadioButton>(d, "TermLimit")->setChecked(true);
        struct Case {
            const char* control;
            const char* typed;
            const char* shown;
            bool enter;
        } cases[] = {
            {"ScanStartAng", "12.37", "   12.3 DEG", false},   {"ScanStopAng", "-12.37", "   -12.3 DEG", true},
            {"ScanDelAng", "95", "95", false},                  {"ScanStartAng2", "360", "    0.0 DEG", true},
            {"ScanStopAng2", "359.96", "   359.9 DEG", false},  {"SKDAzimuth", "400", "  180.0 DEG", false},
            {"Duration", "50000", " 40000", true},              {"Repetitions", "3", "  3", false},
            {"SamplesAtAngle", "2", " 2", false},
        };
        for (const Case& c : cases) {
            auto* edit = control<QLineEdit>(d, c.control);
            edit->setText(c.typed);
            if (c.enter) QTest::keyClick(edit, Qt::Key_Return);
            else leave(edit);
            QCOMPARE(edit->text(), QString(c.shown));
        }
        auto* constant = control<QLineEdit>(d, "EditConstAng");
        constant->setText("12.37");
        auto* ra = control<QLineEdit>(d, "AstroRA");
        // AstroRA is disabled under a general scan, and it keeps the typed "500" after losing
        // focus.
        ra->setText("500");
        leave(ra);
        QCOMPARE(ra->text(), QString("500"));
        // EditConstAng is expected to show its normalised text although only AstroRA received the
        // focus-out.
        QCOMPARE(constant->text(), QString("   12.3 DEG"));
    }

    void thresholdSets() {
        TMeasDef d;
        auto* first = control<QLineEdit>(d, "MAR1Thr");
        first->setText("0.5");
        leave(first);
        // Thresholds are written with four decimals.
        QCOMPARE(first->text(), QString("  0.5000"));
        control<QPushButton>(d, "MACorrThrBut")->click();
        QCOMPARE(control<QLabel>(d, "MAThrType")->text(), QString("Correlation"));
        // Switching to correlation shows that set's own value, and switching back restores the 0.5
        // typed into the chi set, so both sets are held apart.
        QCOMPARE(first->text(), QString("  0.9995"));
        control<QPushButton>(d, "MAChiThrBut")->click();
        QCOMPARE(first->text(), QString("  0.5000"));
        QCOMPARE(d.state().thresholds[0], 0.5f);
    }

    void skyTipAngles() {
        TMeasDef d;
        auto* angle = control<QLineEdit>(d, "MASktAng");
        auto* list = control<QListWidget>(d, "MASktLB");
        angle->setText("19.2");
        control<QPushButton>(d, "MASktAddBut")->click();
        // 19.2 is refused because it is already in the list, so the count stays at six.
        QCOMPARE(list->count(), 6);
        angle->setText("91");
        control<QPushButton>(d, "MASktAddBut")->click();
        // 91 is refused as well.
        QCOMPARE(list->count(), 6);
        angle->setText("5");
        control<QPushButton>(d, "MASktAddBut")->click();
        QCOMPARE(list->count(), 7);
        // The new angle is inserted at row 5 rather than appended, and it is shown without the
        // space before the degree sign that the default rows have.
        QCOMPARE(list->item(5)->text(), QString::fromUtf8(" 5.0\u00B0"));
        list->item(0)->setSelected(true);
        list->item(6)->setSelected(true);
        // Both selected rows are deleted in one click, so the count drops from seven to five and
        // 19.2 becomes the first row.
        control<QPushButton>(d, "MASktDelBut")->click();
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->item(0)->text(), QString::fromUtf8("19.2\u00B0"));
    }

    void enablingRules() {
        TMeasDef d;
        auto* date = control<QLineEdit>(d, "EditStartDate");
        // The start date stays disabled until the triggered start mode is chosen.
        QVERIFY(!date->isEnabled());
        control<QRadioButton>(d, "StartTimeTriggerRB")->setChecked(true);
        QVERIFY(date->isEnabled());
        QVERIFY(control<QCheckBox>(d, "IgnoreStartHour")->isEnabled());
        QVERIFY(control<QComboBox>(d, "RasterPeriod")->isEnabled());
        QVERIFY(!control<QLineEdit>(d, "MeasFn")->isEnabled());
        QVERIFY(control<QComboBox>(d, "NewFNCB")->isEnabled());
        // A limited run enables the file name and Duration and disables the filename convention;
        // the stop date stays off while the stop is by duration.
        control<QRadioButton>(d, "TermLimit")->setChecked(true);
        QVERIFY(control<QLineEdit>(d, "MeasFn")->isEnabled());
        QVERIFY(control<QLineEdit>(d, "Duration")->isEnabled());
        QVERIFY(!control<QLineEdit>(d, "MaskStopDate")->isEnabled());
        QVERIFY(!control<QComboBox>(d, "FNConvCB")->isEnabled());
        control<QRadioButton>(d, "StopTimeDate")->setChecked(true);
        QVERIFY(!control<QLineEdit>(d, "Duration")->isEnabled());
        QVERIFY(control<QLineEdit>(d, "MaskStopDate")->isEnabled());
        QVERIFY(control<QCheckBox>(d, "IgnoreStopHour")->isEnabled());
        QVERIFY(control<QLineEdit>(d, "EditConstAng")->isEnabled());
        // The scan list stays disabled while constant angles is the scan type.
        QVERIFY(!control<QListWidget>(d, "ScanLB")->isEnabled());
        control<QRadioButton>(d, "GeneralScanRB")->setChecked(true);
        QVERIFY(!control<QLineEdit>(d, "EditConstAng")->isEnabled());
        QVERIFY(control<QPushButton>(d, "FrameAddBut")->isEnabled());
        QVERIFY(!control<QLineEdit>(d, "AstroRA")->isEnabled());
        control<QRadioButton>(d, "SunTrackRB")->setChecked(true);
        QVERIFY(control<QLineEdit>(d, "AstroRA")->isEnabled());
        // Astro tracking enables the astro fields and disables frame editing.
        QVERIFY(!control<QPushButton>(d, "FrameAddBut")->isEnabled());
    }

    void scansAndFrames() {
        TMeasDef d;
        control<QRadioButton>(d, "GeneralScanRB")->setChecked(true);
        auto* samples = control<QLineEdit>(d, "SamplesAtAngle");
        for (int i = 1; i <= 3; ++i) {
            samples->setText(QString::number(i));
            // The click handlers are called directly; each new scan takes its samples-per-angle
            // from the entry, giving 1, 2 and 3.
            d.ScanAddButClick();
        }
        auto* scans = control<QListWidget>(d, "ScanLB");
        QCOMPARE(scans->count(), 3);
        QCOMPARE(scans->item(2)->text(), QString("     Scan #3"));
        QCOMPARE(control<QListWidget>(d, "StopScanLB")->item(2)->text(), QString("#3"));
        d.FrameAddButClick();
        // Modal messages are texts joined with '|', and the expected text ends with the dialog
        // title.
        QCOMPARE(messages_.value(0), QString("No start scan selected!| |Selection Error"));
        control<QListWidget>(d, "StartScanLB")->setCurrentRow(0);
        control<QListWidget>(d, "StopScanLB")->setCurrentRow(2);
        control<QLineEdit>(d, "Repetitions")->setText("4");
        d.FrameAddButClick();
        QCOMPARE(control<QListWidget>(d, "FrameLB")->item(0)->text(), QString("     Frame #1"));
        scans->setCurrentRow(1);
        // Deleting the second scan renumbers the rest, so the old scan #3 is now listed as "Scan
        // #2", and samples[1] holding 3 shows its data moved into slot 1.
        d.ScanDelButClick();
        QCOMPARE(scans->count(), 2);
        QCOMPARE(scans->item(1)->text(), QString("     Scan #2"));
        QCOMPARE(d.state().scans.frameStopScan[0], 2);
        QCOMPARE(d.state().scans.samples[1], 3);
        scans->setCurrentRow(1);
        d.ScanLBClick();
        // Selecting a scan fills the scan fields back in with their padded display texts.
        QCOMPARE(samples->text(), QString("   3"));
        QCOMPARE(control<QLineEdit>(d, "ScanStartAng2")->text(), QString("   180.0 DEG"));
        control<QListWidget>(d, "FrameLB")->setCurrentRow(0);
        d.FrameLBClick();
        QCOMPARE(control<QLineEdit>(d, "Repetitions")->text(), QString("   4"));
        QCOMPARE(control<QListWidget>(d, "StartScanLB")->currentRow(), 0);
        // The frame's stop selection is not carried over to another row once its scan has been
        // deleted.
        QVERIFY(control<QListWidget>(d, "StopScanLB")->selectedItems().isEmpty()); // scan 3 is gone
        messages_.clear();
        scans->clearSelection();
        d.ScanEditButClick();
        QCOMPARE(messages_.value(0), QString("No scan selected for EDIT operation!| |Selection Error"));
    }

    void channelsRelabelCalibrationBoxes() {
        TMeasDef d;
        ReceiverChannels channels;
        channels.n = 2;
        channels.frequencies = {23.84f, 31.4f};
        channels.circular = true;
        d.setChannels(channels);
        // Only the first n calibration boxes are shown, each captioned with its frequency to two
        // decimals.
        QVERIFY(!control<QCheckBox>(d, "F1MasterCb")->isHidden());
        QVERIFY(!control<QCheckBox>(d, "F2MasterCb")->isHidden());
        QVERIFY(control<QCheckBox>(d, "F3MasterCb")->isHidden());
        QCOMPARE(control<QCheckBox>(d, "F2MasterCb")->text(), QString(" 31.40 GHz"));
        // Circular polarisation relabels the difference as LC minus RC.
        QCOMPARE(control<QLabel>(d, "PolDiffLabel")->text(), QString("LC-Pol. - RC-Pol."));
        channels.n = 0;
        d.setChannels(channels);
        // With zero channels every box is hidden again.
        QVERIFY(control<QCheckBox>(d, "F1MasterCb")->isHidden());
    }

    void editorRoundTripReproducesStoredFiles() {
        ReceiverChannels six;
        six.n = 6;
        int n = 0;
        for (const MeasurementDefinition& kind : everyKind()) {
            TMeasDef d;
            d.setChannels(six);
            useFile(d);
            const QString in = path(qPrintable(QString("IN%1.MDF").arg(n)));
            // n is incremented inside this expression, so the failure message below reports n - 1,
            // the index of the kind being checked.
            const QString out = path(qPrintable(QString("OUT%1.MDF").arg(n++)));
            writeAll(in, encodeMdf(kind));
            nextFile_ = in;
            d.LoadMDFButClick();
            // After a load the name field shows only the file name, while after a store it shows
            // the full path chosen.
            QCOMPARE(control<QLineEdit>(d, "MDFFileName")->text(), QFileInfo(in).fileName());
            nextFile_ = out;
            d.StoreMDFButClick();
            QCOMPARE(messages_.last(), QString("MDF File successfully stored to disk!| |File Storage"));
            QCOMPARE(control<QLineEdit>(d, "MDFFileName")->text(), out);
            // Byte-for-byte equality: every value of every kind has to survive editor display and
            // re-encoding unchanged.
            QVERIFY2(readAll(in) == readAll(out), qPrintable(QString("kind %1").arg(n - 1)));
        }
    }

    void loadShowsTheFirstScanAndFrame() {
        TMeasDef d;
        writeAll(path("GEN.MDF"), encodeMdf(everyKind()[3]));
        // load_MDF returns 0 on success and shows the first scan and the first frame in the
        // fields.
        QCOMPARE(d.load_MDF(path("GEN.MDF")), 0);
        QVERIFY(control<QRadioButton>(d, "GeneralScanRB")->isChecked());
        QCOMPARE(control<QLineEdit>(d, "ScanStopAng")->text(), QString("-45.5 DEG"));
        QCOMPARE(control<QLineEdit>(d, "SamplesAtAngle")->text(), QString("2"));
        QCOMPARE(control<QLineEdit>(d, "Repetitions")->text(), QString("4"));
        QCOMPARE(control<QListWidget>(d, "StartScanLB")->currentRow(), 1);
        QCOMPARE(control<QListWidget>(d, "StopScanLB")->currentRow(), 0);
        QCOMPARE(control<QListWidget>(d, "FrameLB")->count(), 2);
        QVERIFY(control<QRadioButton>(d, "StartTimeTriggerRB")->isChecked());
        QVERIFY(control<QCheckBox>(d, "IgnoreStartHour")->isChecked());
        QVERIFY(control<QLineEdit>(d, "EditStartDate")->isEnabled());
    }

    void versionConflictAndRefusedFiles() {
        TMeasDef d;
        useFile(d);
        // The first two bytes carry the version that check_MDF_Version reports below as 700.
        writeAll(path("OLD.MDF"), {0xBC, 0x02, 0, 0, 3, 0, 0, 0});
        control<QLineEdit>(d, "MeasFn")->setText("Keep");
        nextFile_ = path("OLD.MDF");
        d.LoadMDFButClick();
        QCOMPARE(messages_.value(0), QString("MDF file (version 7.00) not compatible with current software version 8.02!|"
                                             "Please re-define MDF file with new version.|Version Conflict"));
        // A refused file leaves what the editor already held untouched.
        QCOMPARE(control<QLineEdit>(d, "MeasFn")->text(), QString("Keep"));
        std::vector<uint8_t> cut = encodeMdf(MeasurementDefinition{});
        // Cut to 30 bytes, so decoding runs out of data while reading a field, and the refusal
        // message names that field.
        cut.resize(30);
        writeAll(path("CUT.MDF"), cut);
        nextFile_ = path("CUT.MDF");
        d.LoadMDFButClick();
        QVERIFY(messages_.value(1).startsWith("MDF file 'CUT.MDF' refused!|The file ends inside field 6"));
        QCOMPARE(control<QLineEdit>(d, "MeasFn")->text(), QString("Keep"));
        QCOMPARE(d.check_MDF_Version(path("OLD.MDF")), 700);
    }

    void storedMdfAppearsInTheFileList() {
        QTemporaryDir mdfs;
        TMeasDef d;
        useFile(d);
        d.setMdfDirectory(mdfs.path());
        auto* fileList = control<QListWidget>(d, "BatchFileLB");
        QCOMPARE(fileList->count(), 0);
        nextFile_ = mdfs.filePath("NEW");
        // The chooser returns a name with no extension; ".MDF" is added and the directory list
        // updates without a reload.
        d.StoreMDFButClick();
        QCOMPARE(messages_.last(), QString("MDF File successfully stored to disk!| |File Storage"));
        QCOMPARE(fileList->count(), 1);
        QCOMPARE(fileList->item(0)->text(), QString("NEW.MDF"));
    }

    void batchListDragDropAndTrash() {
        QTemporaryDir mdfs;
        MeasurementDefinition old;
        writeAll(mdfs.filePath("A.MDF"), encodeMdf(old));
        writeAll(mdfs.filePath("B.MDF"), encodeMdf(old));
        writeAll(mdfs.filePath("C.MDF"), encodeMdf(old));
        std::vector<uint8_t> v700 = encodeMdf(old);
        // The same contents with the two version bytes set to the old version, so only the version
        // decides whether OLD.MDF is refused.
        v700[0] = 0xBC;
        v700[1] = 0x02;
        writeAll(mdfs.filePath("OLD.MDF"), v700);
        TMeasDef d;
        d.setMdfDirectory(mdfs.path());
        QCOMPARE(control<QLabel>(d, "DirLabel")->text(), mdfs.path());
        auto* fileList = control<QListWidget>(d, "BatchFileLB");
        QCOMPARE(fileList->count(), 4);
        fileList->selectAll();
        // Position -1 drops the whole selection at the end; each file is checked by version,
        // OLD.MDF is refused with one message, and the other three are added with their full
        // paths.
        d.BatchFileLB2DragDrop(fileList, -1);
        QCOMPARE(messages_, QStringList{"File version of 'OLD.MDF' is not correct!| |File Version"});
        auto* mdfList = control<QListWidget>(d, "BatchFileLB2");
        auto* hidden = control<QListWidget>(d, "InvisibleLB");
        QCOMPARE(mdfList->count(), 3);
        QCOMPARE(mdfList->item(0)->text(), mdfs.filePath("A.MDF"));
        // InvisibleLB mirrors the visible batch list row for row, so every move and removal has to
        // update both.
        QCOMPARE(hidden->item(2)->text(), mdfs.filePath("C.MDF"));
        mdfList->clearSelection();
        mdfList->item(2)->setSelected(true);
        // Dropping the list onto itself at row 0 moves the selected entry to the top.
        d.BatchFileLB2DragDrop(mdfList, 0);
        QCOMPARE(mdfList->item(0)->text(), mdfs.filePath("C.MDF"));
        QCOMPARE(hidden->item(0)->text(), mdfs.filePath("C.MDF"));
        mdfList->clearSelection();
        mdfList->item(1)->setSelected(true);
        // Deleting through the trash removes the selected row from both lists.
        d.TrashDragDrop(mdfList);
        QCOMPARE(mdfList->count(), 2);
        QCOMPARE(hidden->count(), 2);
        QCOMPARE(mdfList->item(1)->text(), mdfs.filePath("B.MDF"));
    }

    void batchStoreAndLoad() {
        TMeasDef d;
        useFile(d);
        nextFile_ = path("NEVER");
        // With an empty batch list nothing is written and no file is created.
        d.SaveBatchButClick();
        QCOMPARE(messages_.value(0), QString("Nothing to save!| |No Entries"));
        QVERIFY(!QFileInfo::exists(path("NEVER.MBF")));
        writeAll(path("A.MDF"), encodeMdf(MeasurementDefinition{}));
        d.setMdfDirectory(dir_.path());
        auto* fileList = control<QListWidget>(d, "BatchFileLB");
        fileList->findItems("A.MDF", Qt::MatchExactly).value(0)->setSelected(true);
        d.BatchFileLB2DragDrop(fileList, -1);
        auto* factor = control<QLineEdit>(d, "BatchRepFac");
        factor->setText("3");
        leave(factor);
        // The typed extension is replaced, so "RUN.x" is saved as RUN.MBF.
        nextFile_ = path("RUN.x");
        d.SaveBatchButClick();
        QCOMPARE(messages_.last(), QString("Batch file successfully stored!| |Success"));
        QVERIFY(QFileInfo::exists(path("RUN.MBF")));

        TMeasDef e;
        useFile(e);
        nextFile_ = path("RUN.MBF");
        e.LoadBatchButClick();
        QCOMPARE(control<QListWidget>(e, "BatchFileLB2")->count(), 1);
        // The repeat factor saved as 3 comes back padded to "  3" in a fresh editor.
        QCOMPARE(control<QLineEdit>(e, "BatchRepFac")->text(), QString("  3"));
        QCOMPARE(control<QLineEdit>(e, "BatchFileName")->text(), QString("RUN.MBF"));
        nextFile_ = path("A.MDF");
        messages_.clear();
        // Loading an MDF as a batch is refused by its content, and the batch list loaded before
        // stays as it was.
        e.LoadBatchButClick();
        QCOMPARE(messages_.value(0), QString("This file is not a Measurement Definition Batch file!| |File Identity"));
        QCOMPARE(control<QListWidget>(e, "BatchFileLB2")->count(), 1);
    }

    void theMeasureDefActionOpensTheEditor() {
        QTemporaryDir work, lock;
        TForm1::Options options;
        options.workingDirectory = work.path().toStdString();
        options.lockDirectory = lock.path().toStdString();
        TForm1 form(options);
        TMeasDef* editor = installMeasDefWindows(form);
        // The editor's directory is compared after QDir::cleanPath, so separators and dots written
        // in the config do not matter.
        QCOMPARE(editor->shownDirectory(), QDir::cleanPath(QString::fromStdString(form.config().mdfDirectory)));
        QVERIFY(form.action(ActionId::MeasureDef)->isEnabled());
        form.action(ActionId::MeasureDef)->trigger();
        QVERIFY(editor->isVisible());
        editor->findChild<QPushButton*>("OKBut")->click();
        QVERIFY(!editor->isVisible());
        // Points the log directory back at the shared temporary directory for the slots that
        // follow this form's construction.
        files().setLogDirectory(dir_.path().toStdString() + "/");
    }

    void asciiReport() {
        TMeasDef d;
        useFile(d);
        nextFile_ = path("REPORT.ASC");
        d.StoreASCIIButClick();
        QCOMPARE(messages_.value(0), QString("MDF.ASC File successfully stored to disk!| |File Storage"));
        const std::vector<uint8_t> bytes = readAll(path("REPORT.ASC"));
        const std::string text(bytes.begin(), bytes.end());
        // The report starts with its own path and CRLF line ends, and its date uses a four-digit
        // year taken from the fixed clock.
        QVERIFY(text.starts_with(path("REPORT.ASC").toStdString() + "\r\n\r\nCurrent Date: 17|05|2024      Current Time: 13:04:09\r\n"));
        // A default editor ends the report with the unlimited termination and a new file every
        // hour.
        QVERIFY(text.ends_with("Termination Mode: UNLIMITED\r\nNew File Every: 1 Hour\r\n"));
    }
};

QTEST_MAIN(MeasDefWindowTest)
#include "measdef_window_test.moc"
