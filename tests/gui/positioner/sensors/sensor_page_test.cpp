// The "Sensor Calibration" page on the offscreen platform: reference fields, two-point
// calibration from the replies, live values, the radiometer's coefficients and SCL files.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "../voltages/fake_diag_services.h"
#include "common/byte_writer.h"
#include "fileio/files.h"
#include "gui/positioner/sensors/tsensor_page.h"
#include "link/command_codes.h"

using namespace kalto;

namespace {

// qFatal stops the run on a misspelt control name rather than returning null.
template <class T> T* control(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// setText does not emit editingFinished, and the page rewrites and stores a field only on that
// signal.
void type(QLineEdit* field, const QString& text) {
    field->setText(text);
    emit field->editingFinished();
}

class SensorPageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // services is declared before page so that it is built first; the page keeps a reference to
    // it. Two model frequencies give two receivers, which is why R2's group shows and R3's does
    // not.
    struct Page {
        FakeDiagServices services;
        TSensorPage page{services};
        Page() {
            services.setModel({22.235f, 31.4f});
            services.com.setLinkUp(true);
            page.show();
            page.windowShown(true);
        }
        // Looks for a label first and falls back to a line edit; qFatal if neither has the name.
        QString text(const char* name) {
            if (auto* l = page.findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
            return control<QLineEdit>(page, name)->text();
        }
        // The measurement reply is delivered straight through the fake link's listeners right
        // after the click, with no network involved.
        void measure(int point, const char* field, const QString& reference, float volts) {
            type(control<QLineEdit>(page, field), reference);
            page.measureClick(point);
            services.com.notifyListeners(ACQU_SENS_DAT, SensorVoltageReply{volts});
        }
    };

private slots:
    // Set once for the whole run, so any log the page writes goes under the temporary directory.
    void initTestCase() { files().setLogDirectory(dir_.path().toStdString() + "/"); }

    void onlyTheGroupsOfExistingReceiversShow() {
        Page p;
        QVERIFY(control<QLineEdit>(p.page, "MATempR2T1")->isVisible());
        QVERIFY(!control<QLineEdit>(p.page, "MATempR3T1")->isVisible());
        QVERIFY(!control<QLineEdit>(p.page, "R6A")->isVisible());
        QVERIFY(control<QLineEdit>(p.page, "EnvA")->isVisible());
        QCOMPARE(p.text("MATempR1T1"), QString("   in °C"));
        QCOMPARE(p.text("MAPresP2"), QString("  in mbar"));
        QCOMPARE(control<QPushButton>(p.page, "ButMAAquP1")->text(), QString("Get P&1"));
    }

    // Temperatures are shown to one decimal with a unit; a negative pressure of -5 shows as 0 hPa.
    void referenceFieldsAreRewritten() {
        Page p;
        type(control<QLineEdit>(p.page, "MATempR1T1"), "20");
        QCOMPARE(p.text("MATempR1T1"), QString(" 20.0°C"));
        type(control<QLineEdit>(p.page, "MAPresP1"), "-5");
        QCOMPARE(p.text("MAPresP1"), QString("0 hPa"));
    }

    // Worked numbers: 20°C at 1.000 V and 40°C at 1.100 V give a gain of 20/0.1 = 200, and 1.050
    // V, halfway between, reads 30.0°C. Both orders yield the same result. After the first point
    // alone, the status still reads UNCAL.
    void twoPointsCalibrateTheSensorInEitherOrder() {
        for (bool reversed : {false, true}) {
            Page p;
            if (reversed) {
                p.measure(1, "MATempR1T2", "40", 1.100f);
                p.measure(0, "MATempR1T1", "20", 1.000f);
            } else {
                p.measure(0, "MATempR1T1", "20", 1.000f);
                QCOMPARE(p.text("MADiagTR1CalStat"), QString("UNCAL."));
                p.measure(1, "MATempR1T2", "40", 1.100f);
            }
            QCOMPARE(p.text("R1A"), QString(" 0.466 V"));
            QCOMPARE(p.text("R1G"), QString(" 200.0"));
            QCOMPARE(p.text("MADiagTR1CalStat"), QString("CALIB."));
            QVERIFY(control<QCheckBox>(p.page, "CBRec1T")->isChecked());
            p.services.com.notifyListeners(GET_SENS_VOLTS, SensorVoltagesReply{{1.050f, 1.0f, 2.9f, 4.0f}});
            QCOMPARE(p.text("R1TV"), QString(" 1.050 V"));
            QCOMPARE(p.text("R1TRes"), QString(" 30.0°C"));
            QCOMPARE(p.text("R2TRes"), QString("")); // not calibrated: the result keeps its text
        }
    }

    // Equal references of 950 are refused with a message, the status stays UNCAL, and the pressure
    // gain keeps its uncalibrated 1.0.
    void equalReferencesAreAConflict() {
        Page p;
        p.measure(14, "MAPresP1", "950", 3.8f);
        p.measure(15, "MAPresP2", "950", 4.0f);
        QCOMPARE(p.services.messages.value(0), QString("P1 and P2 are identical.|This is not allowed!|Calibration Conflict"));
        QCOMPARE(p.text("MADiagPCalStat"), QString("UNCAL."));
        QCOMPARE(p.page.coefficients().pressureGain, 1.0f);
    }

    // The load click queues one command. The reply's first flag marks receiver 1 calibrated and
    // the second leaves receiver 2 uncalibrated, and gains show to one decimal.
    void coefficientsFromAndToTheRadiometer() {
        Page p;
        SensorCalibrationReply loaded;
        loaded.calibrated = {1, 0, 0, 0, 0, 0, 1, 1};
        loaded.receivers = 2;
        loaded.offsets = {0.25f, 0.5f};
        loaded.gains = {101.5f, 99.0f};
        loaded.environmentOffset = 0.125f;
        loaded.environmentGain = 100.0f;
        loaded.pressureOffset = 0.0f;
        loaded.pressureGain = 250.0f;
        p.page.LoadCalibRadClick();
        QCOMPARE(p.services.com.pendingCommands(), size_t(1));
        p.services.com.notifyListeners(LOAD_SENS_CAL, loaded);
        QCOMPARE(p.services.messages.value(0), QString("Sensor data loaded from radiometer PC!| |Data Loaded"));
        QCOMPARE(p.text("MADiagFileDisp"), QString("Radiometer File"));
        QCOMPARE(p.text("R1A"), QString(" 0.250 V"));
        QCOMPARE(p.text("R1G"), QString(" 101.5"));
        QCOMPARE(p.text("MADiagTR2CalStat"), QString("UNCAL."));
        QVERIFY(!control<QCheckBox>(p.page, "CBRec2T")->isChecked());
        QCOMPARE(p.text("PG"), QString(" 250.0"));

        // Edited fields go into the coefficients; the box sets the flag.
        type(control<QLineEdit>(p.page, "R2G"), "98.5");
        // gain() takes the receiver number from 1, while calibrated is indexed from 0: receiver 2
        // is calibrated[1].
        QCOMPARE(p.page.coefficients().gain(2), 98.5f);
        control<QCheckBox>(p.page, "CBRec2T")->click();
        QCOMPARE(p.page.coefficients().calibrated[1], 1);
        QCOMPARE(p.text("MADiagTR2CalStat"), QString("CALIB."));

        p.services.passwordAccepted = false;
        p.page.StoreCalibRadClick();
        QCOMPARE(p.services.messages.value(1), QString("Password not correct!| |Password"));
        QCOMPARE(p.services.passwordLevels, std::vector<int>{2});
        p.services.passwordAccepted = true;
        p.page.StoreCalibRadClick();
        // The load command is still counted as pending, so 2 means the store was queued only after
        // the password was accepted.
        QCOMPARE(p.services.com.pendingCommands(), size_t(2));
    }

    // The 500 ms voltage timer starts only when the page is activated and stops at the
    // StopSensorTimer close step.
    void theLiveTimerRunsWhileThePageIsActive() {
        Page p;
        QVERIFY(!p.page.voltageTimer()->isActive());
        p.page.pageActivated();
        QCOMPARE(p.page.voltageTimer()->interval(), 500);
        QVERIFY(p.page.voltageTimer()->isActive());
        p.page.closeStep(DiagCloseStep::StopSensorTimer);
        QVERIFY(!p.page.voltageTimer()->isActive());
    }

    void sclFilesAreLoadedByTheirMagicAndStoredInPlace() {
        Page p;
        const QString good = dir_.filePath("ENV.SCL");
        ByteWriter w;
        // The first word is what tells a calibration file apart: the wrong file differs only there
        // and is refused. Read back, the second word sets CBEnviT, the third CBPress, and the next
        // four floats are the environment offset and gain and the pressure offset and gain.
        w.i32(0x2834D9FB).i32(1).i32(0).f32(0.5f).f32(100.0f).f32(0.0f).f32(250.0f).u32(0xDEADBEEF);
        std::ofstream(good.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(w.bytes().data()), static_cast<std::streamsize>(w.size()));
        const QString wrong = dir_.filePath("WRONG.SCL");
        ByteWriter x;
        x.i32(0x2834D9FA).i32(0);
        std::ofstream(wrong.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(x.bytes().data()), static_cast<std::streamsize>(x.size()));

        // Saving before anything is loaded only gives a message; the chooser answers only the open
        // dialog's title.
        p.page.MADiagSaveClick();
        QCOMPARE(p.services.messages.value(0), QString("No calibration file loaded!"));
        QString next = good;
        p.page.setFileChooser([&](const QString& title, const QString&, bool) {
            return title == "Open Existing Calibration File" ? next : QString();
        });
        p.page.MADiagLoadClick();
        QCOMPARE(p.text("MADiagFileDisp"), QString("ENV.SCL"));
        QVERIFY(control<QCheckBox>(p.page, "CBEnviT")->isChecked());
        QVERIFY(!control<QCheckBox>(p.page, "CBPress")->isChecked());
        QCOMPARE(p.text("EnviA"), QString(" 0.500 V"));
        QCOMPARE(p.text("PressG"), QString(" 250.00"));
        next = wrong;
        p.page.MADiagLoadClick();
        QCOMPARE(p.services.messages.value(1), QString("Specified File is not a Sensor Calibration File!| |File Identity"));
        QCOMPARE(p.text("MADiagFileDisp"), QString("ENV.SCL"));

        control<QCheckBox>(p.page, "CBPress")->setChecked(true);
        type(control<QLineEdit>(p.page, "PressA"), "0.25");
        p.page.MADiagSaveClick();
        QCOMPARE(p.services.messages.value(2), QString("Calibration file successfully stored to disk!| |Save File"));
        const SclLoad back = loadScl(files(), good.toStdString());
        QCOMPARE(back.contents.pressureFlag, 1);
        QCOMPARE(back.contents.pressureOffset, 0.25f);
        QCOMPARE(back.contents.environmentOffset, 0.5f);
        // The save writes back into the loaded file. Its last four bytes, which no field shows,
        // survive, so the file keeps its 32 bytes.
        QCOMPARE(QFileInfo(good).size(), qint64(32)); // the bytes behind the fields stay
    }
};

} // namespace

QTEST_MAIN(SensorPageTest)
#include "sensor_page_test.moc"
