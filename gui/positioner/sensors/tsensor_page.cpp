/*
 * Builds the sensor calibration page for up to kSensorCount sensors, numbered from 1, each with
 * two reference fields, measure buttons, a status label and an offset A and gain G editor. A
 * measure click records a pending point and queues ACQU_SENS_DAT. The reply reaches pointMeasured,
 * which passes the stored points and coefficients_ to acquirePoint and refreshes the editor once
 * the sensor is calibrated. While the page is active a timer queues GET_SENS_VOLTS, and each reply
 * shows the live voltages and, for calibrated sensors, converted values. Coefficients can also be
 * fetched from or sent to the radiometer, and a file group loads a calibration file, edits it and
 * stores it back.
 */
#include "gui/positioner/sensors/tsensor_page.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "common/leading_number.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/sensors/sensor_texts.h"

namespace kalto {

namespace {
// Interval of the live voltage poll in milliseconds: one GET_SENS_VOLTS request every half second
// while the timer runs.
constexpr int kLiveVoltageMs = 500;
// Filter list for the open dialog. The default chooser preselects its first entry, the text before
// the first ";;".
constexpr const char* kOpenFilter =
    "Sensor Calibration File (*.SCL);;Detector Voltage File (*.VLT);;Receiver Calibration File (*.CAL)";

// The names of each sensor's controls.
struct SensorNames {
    // Each string becomes the object name or caption of one widget built in buildControls.
    const char* referenceCaption;
    const char* editorCaption;
    const char* reference1;
    const char* reference2;
    const char* button1;
    const char* button2;
    const char* status;
    const char* offset;
    const char* gain;
    const char* check;
    const char* volts;
    const char* result;
};

// One entry per sensor, in sensor order: six receivers, then the environment sensor, then the
// pressure sensor. Sensor s uses index s - 1.
constexpr std::array<SensorNames, kSensorCount> kNames{{
    {"Freq 1", "Receiver 1", "MATempR1T1", "MATempR1T2", "ButMAAquT1", "ButMAAquT2", "MADiagTR1CalStat", "R1A", "R1G",
     "CBRec1T", "R1TV", "R1TRes"},
    {"Freq 2", "Receiver 2", "MATempR2T1", "MATempR2T2", "ButMAAquT3", "ButMAAquT4", "MADiagTR2CalStat", "R2A", "R2G",
     "CBRec2T", "R2TV", "R2TRes"},
    {"Freq 3", "Receiver 3", "MATempR3T1", "MATempR3T2", "ButMAAquT5", "ButMAAquT6", "MADiagTR3CalStat", "R3A", "R3G",
     "CBRec3T", "R3TV", "R3TRes"},
    {"Freq 4", "Receiver 4", "MATempR4T1", "MATempR4T2", "ButMAAquT7", "ButMAAquT8", "MADiagTR4CalStat", "R4A", "R4G",
     "CBRec4T", "R4TV", "R4TRes"},
    {"Freq 5", "Receiver 5", "MATempR5T1", "MATempR5T2", "ButMAAquT9", "ButMAAquT10", "MADiagTR5CalStat", "R5A", "R5G",
     "CBRec5T", "R5TV", "R5TRes"},
    {"Freq 6", "Receiver 6", "MATempR6T1", "MATempR6T2", "ButMAAquT11", "ButMAAquT12", "MADiagTR6CalStat", "R6A",
     "R6G", "CBRec6T", "R6TV", "R6TRes"},
    {"Environmental Temperature", "Environment Temperature", "MATempEnvT1", "MATempEnvT2", "ButMAAquT13", "ButMAAquT14",
     "MADiagTEnvCalStat", "EnvA", "EnvG", "CBEnvT", "EnTV", "EnTRes"},
    {"Pressure Sensor", "Pressure", "MAPresP1", "MAPresP2", "ButMAAquP1", "ButMAAquP2", "MADiagPCalStat", "PA", "PG",
     "CBP", "PV", "PRes"},
}};

// Creates a W from the given arguments followed by the parent, then sets its Latin-1 object name.
// For example, named<QLineEdit>("R1A", group, text) builds QLineEdit(text, group).
template <class W, class... Args>
W* named(const char* name, QWidget* parent, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Converts with the string's explicit size, so an embedded zero byte does not cut the text short.
QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Reads a field as a float through leadingFloat on its text. Every coefficient editor and every
// file field is read this way.
float fieldValue(const QLineEdit* e) { return static_cast<float>(leadingFloat(e->text().toStdString())); }
// Every sensor except kPressureSensor counts as a temperature sensor. This choice drives the
// prompts, the captions, the default gain and how results are formatted.
bool isTemperature(int sensor) { return sensor != kPressureSensor; }
} // namespace

TSensorPage::TSensorPage(DiagServices& services, QWidget* parent) : DiagPage(parent), services_(services) {
    // By default a Qt file dialog opens with the first filter entry selected. A cancelled dialog
    // returns an empty string, which the callers treat as no choice. setFileChooser can replace
    // this chooser.
    chooseFile_ = [this](const QString& title, const QString& filter, bool save) {
        QString selected = filter.section(QStringLiteral(";;"), 0, 0);
        return save ? QFileDialog::getSaveFileName(this, title, {}, filter, &selected)
                    : QFileDialog::getOpenFileName(this, title, {}, filter, &selected);
    };
    // The timer is only created and wired here. pageActivated starts it; pageLeft and the
    // StopSensorTimer close step stop it.
    voltageTimer_ = new QTimer(this);
    voltageTimer_->setInterval(kLiveVoltageMs);
    connect(voltageTimer_, &QTimer::timeout, this, [this] {
        // No poll is queued while the link is down.
        if (services_.linkUp()) services_.link().Queue_Command(GET_SENS_VOLTS);
    });
    buildControls();
    // Listeners are registered after the widgets exist, because every reply handler writes into
    // them.
    listenToReplies();
}

void TSensorPage::buildControls() {
    auto* layout = new QGridLayout(this);
    auto* references = new QGridLayout;
    auto* editors = new QGridLayout;
    // Sensors are numbered from 1 to match the numbering of coefficients_. The arrays are indexed
    // with s - 1.
    for (int s = 1; s <= kSensorCount; ++s) {
        const SensorNames& n = kNames[static_cast<size_t>(s - 1)];
        SensorControls& c = sensors_[static_cast<size_t>(s - 1)];
        const bool temperature = isTemperature(s);
        const QString prompt = QString::fromUtf8(temperature ? kTemperatureReferencePrompt : kPressureReferencePrompt);

        c.referenceGroup = new QGroupBox(QString::fromLatin1(n.referenceCaption), this);
        auto* rg = new QGridLayout(c.referenceGroup);
        const char* buttons[2] = {n.button1, n.button2};
        const QString captions[2] = {temperature ? QStringLiteral("Measure T1") : QStringLiteral("Get P&1"),
                                     temperature ? QStringLiteral("Measure T2") : QStringLiteral("Get &P2")};
        for (int k = 0; k < 2; ++k) {
            // Each reference field starts out holding the prompt for its kind of sensor.
            QLineEdit* field = named<QLineEdit>(k == 0 ? n.reference1 : n.reference2, c.referenceGroup, prompt);
            c.references[static_cast<size_t>(k)] = field;
            // When editing finishes, the field is replaced by normalisedReference of its text,
            // under the temperature or the pressure rules.
            connect(field, &QLineEdit::editingFinished, this, [field, temperature] {
                field->setText(text(normalisedReference(field->text().toStdString(), temperature)));
            });
            auto* button = named<QPushButton>(buttons[k], c.referenceGroup, captions[k]);
            // Points are numbered two per sensor. Sensor 3's second point is 2 * 2 + 1 = 5;
            // measureClick recovers sensor index 5 / 2 = 2 and field 5 % 2 = 1.
            const int point = 2 * (s - 1) + k;
            connect(button, &QPushButton::clicked, this, [this, point] { measureClick(point); });
            rg->addWidget(field, k, 0);
            rg->addWidget(button, k, 1);
        }
        c.status = named<QLabel>(n.status, c.referenceGroup, QString::fromLatin1(kUncalibratedText));
        // The status label spans both reference rows in the third column.
        rg->addWidget(c.status, 0, 2, 2, 1);
        // Reference groups sit two per row, so sensor 5 goes to row 2, column 0.
        references->addWidget(c.referenceGroup, (s - 1) / 2, (s - 1) % 2);

        c.editorGroup = new QGroupBox(QString::fromLatin1(n.editorCaption), this);
        auto* eg = new QGridLayout(c.editorGroup);
        c.offset = named<QLineEdit>(n.offset, c.editorGroup, text(offsetText(0)));
        // The default gain is 100 for temperature sensors and 1 for pressure. The same values are
        // stored into coefficients_ at the end of this loop.
        c.gain = named<QLineEdit>(n.gain, c.editorGroup, text(gainText(temperature ? 100 : 1)));
        c.calibrated = named<QCheckBox>(n.check, c.editorGroup, QStringLiteral("Calibrated"));
        c.volts = named<QLabel>(n.volts, c.editorGroup);
        c.result = named<QLabel>(n.result, c.editorGroup);
        eg->addWidget(new QLabel(QStringLiteral("A:"), c.editorGroup), 0, 0);
        eg->addWidget(c.offset, 0, 1);
        eg->addWidget(new QLabel(QStringLiteral("G:"), c.editorGroup), 1, 0);
        eg->addWidget(c.gain, 1, 1);
        eg->addWidget(c.calibrated, 2, 0, 1, 2);
        eg->addWidget(c.volts, 0, 2);
        eg->addWidget(c.result, 1, 2);
        eg->addWidget(new QLabel(temperature ? QStringLiteral("Equ.: T=(A+V)*G, V=Voltage")
                                             : QStringLiteral("Equ.: P=(A+V)*G, V=Voltage"),
                                 c.editorGroup),
                      3, 0, 1, 3);
        // Editor groups sit four per row, so sensor 6 goes to row 1, column 1.
        editors->addWidget(c.editorGroup, (s - 1) / 4, (s - 1) % 4);

        // Each edit replaces one coefficient and keeps the other from coefficients_. The lambdas
        // hold a reference to an element of sensors_, which lives as long as the page.
        connect(c.offset, &QLineEdit::editingFinished, this,
                [this, s, &c] { coefficients_.set(s, fieldValue(c.offset), coefficients_.gain(s)); });
        connect(c.gain, &QLineEdit::editingFinished, this,
                [this, s, &c] { coefficients_.set(s, coefficients_.offset(s), fieldValue(c.gain)); });
        // Toggling the box writes this sensor's calibrated flag directly and updates the status
        // label. The offset and gain stay unchanged.
        connect(c.calibrated, &QCheckBox::clicked, this, [this, s, &c](bool on) {
            coefficients_.calibrated[static_cast<size_t>(s - 1)] = on ? 1 : 0;
            c.status->setText(QString::fromLatin1(statusText(on)));
        });
        // Seeds coefficients_ with offset 0 and the default gain shown in the fields, so the model
        // and the editors agree before any measurement.
        coefficients_.set(s, 0.0f, temperature ? 100.0f : 1.0f);
    }
    auto* load = named<QPushButton>("LoadCalibRad", this, QStringLiteral("Load Parameters from Radiometer"));
    auto* send = named<QPushButton>("StoreCalibRad", this, QStringLiteral("Send Parameters to Radiometer"));
    connect(load, &QPushButton::clicked, this, &TSensorPage::LoadCalibRadClick);
    connect(send, &QPushButton::clicked, this, &TSensorPage::StoreCalibRadClick);
    auto* radiometer = new QGridLayout;
    radiometer->addWidget(load, 0, 0);
    radiometer->addWidget(send, 0, 1);

    layout->addLayout(references, 0, 0);
    layout->addWidget(buildFileGroup(), 0, 1);
    layout->addLayout(editors, 1, 0, 1, 2);
    layout->addLayout(radiometer, 2, 0, 1, 2);
}

// Holds one receiver flag with its offset and gain, and flags, offsets and gains for the
// environment and pressure sensors. The kind of the loaded file decides which of these get filled.
QWidget* TSensorPage::buildFileGroup() {
    auto* group = new QGroupBox(QStringLiteral("Calibration Files"), this);
    auto* g = new QGridLayout(group);
    auto* load = named<QPushButton>("MADiagLoad", group, QStringLiteral("&Load Calibration File"));
    auto* save = named<QPushButton>("MADiagSave", group, QStringLiteral("Store &Calibration File"));
    fileName_ = named<QLabel>("MADiagFileDisp", group);
    recFlag_ = named<QCheckBox>("CBRecT", group, QStringLiteral("Receiver calibrated"));
    recOffset_ = named<QLineEdit>("RecA", group);
    recGain_ = named<QLineEdit>("RecG", group);
    envFlag_ = named<QCheckBox>("CBEnviT", group, QStringLiteral("Environment calibrated"));
    pressFlag_ = named<QCheckBox>("CBPress", group, QStringLiteral("Pressure calibrated"));
    envOffset_ = named<QLineEdit>("EnviA", group);
    envGain_ = named<QLineEdit>("EnviG", group);
    pressOffset_ = named<QLineEdit>("PressA", group);
    pressGain_ = named<QLineEdit>("PressG", group);
    g->addWidget(load, 0, 0);
    g->addWidget(save, 0, 1);
    g->addWidget(fileName_, 1, 0, 1, 2);
    // Rows fill downward from row 2, below the buttons and the file name. A null right entry
    // leaves the second column empty.
    const std::pair<QWidget*, QWidget*> rows[] = {{recFlag_, nullptr}, {recOffset_, recGain_}, {envFlag_, pressFlag_},
                                                  {envOffset_, envGain_}, {pressOffset_, pressGain_}};
    int row = 2;
    for (const auto& [left, right] : rows) {
        g->addWidget(left, row, 0);
        if (right) g->addWidget(right, row, 1);
        ++row;
    }
    connect(load, &QPushButton::clicked, this, &TSensorPage::MADiagLoadClick);
    connect(save, &QPushButton::clicked, this, &TSensorPage::MADiagSaveClick);
    return group;
}

// Each listener holds a QPointer, which becomes null once the page is destroyed, so later replies
// are dropped. get_if also skips any reply that holds a different alternative.
void TSensorPage::listenToReplies() {
    EthernetCom& com = services_.link();
    const QPointer<TSensorPage> page(this);
    com.addReplyListener(ACQU_SENS_DAT, [page](uint8_t, const Reply& reply) {
        if (const auto* r = std::get_if<SensorVoltageReply>(&reply); page && r) page->pointMeasured(r->volts);
    });
    com.addReplyListener(GET_SENS_VOLTS, [page](uint8_t, const Reply& reply) {
        if (const auto* r = std::get_if<SensorVoltagesReply>(&reply); page && r) page->showLiveVoltages(r->volts);
    });
    com.addReplyListener(LOAD_SENS_CAL, [page](uint8_t, const Reply& reply) {
        if (const auto* r = std::get_if<SensorCalibrationReply>(&reply); page && r) page->coefficientsLoaded(*r);
    });
}

void TSensorPage::windowShown(bool) {
    // The count from the link snapshot is clamped to 0..kEnvironmentSensor - 1, so it never
    // reaches the environment or pressure slots.
    receivers_ = std::clamp(services_.link().snapshot().model.receivers, 0, kEnvironmentSensor - 1);
    // Only receiver groups are shown or hidden here; the environment and pressure groups keep
    // their current visibility.
    for (int s = 1; s < kEnvironmentSensor; ++s) {
        SensorControls& c = sensors_[static_cast<size_t>(s - 1)];
        c.referenceGroup->setVisible(s <= receivers_);
        c.editorGroup->setVisible(s <= receivers_);
    }
}

void TSensorPage::pageActivated() { voltageTimer_->start(); }
void TSensorPage::pageLeft() { voltageTimer_->stop(); }

void TSensorPage::closeStep(DiagCloseStep step) {
    if (step == DiagCloseStep::StopSensorTimer) voltageTimer_->stop();
}

// point equals 2 * (sensor - 1) + field, as numbered in buildControls.
void TSensorPage::measureClick(int point) {
    // If requireLink refuses, nothing is recorded and pending_ keeps its previous point.
    if (!services_.requireLink()) return;
    const SensorControls& c = sensors_[static_cast<size_t>(point / 2)];
    // pending_ is replaced before the request goes out, and pointMeasured always uses the latest
    // pending_. A second click before the first reply therefore takes over.
    pending_ = notePoint(point, referenceValue(c.references[static_cast<size_t>(point % 2)]->text().toStdString()));
    // The sensor is captured by value, so the argument edit no longer depends on pending_.
    services_.link().editArguments([sensor = pending_.sensor](CommandArguments& a) { a.sensorNumber = sensor; });
    services_.link().Queue_Command(ACQU_SENS_DAT);
}

void TSensorPage::pointMeasured(float volts) {
    // acquirePoint combines the stored points, coefficients_, the pending point and the measured
    // voltage into an outcome.
    const PointResult r = acquirePoint(points_, coefficients_, pending_, volts);
    // On a conflict the user sees the temperature or the pressure message, and the editors stay
    // unchanged.
    if (r.outcome == PointOutcome::Conflict) {
        services_.message(QString::fromLatin1(r.temperature ? kTemperatureConflictMessage : kPressureConflictMessage));
        return;
    }
    // Any outcome other than Calibrated leaves the editors as they are.
    if (r.outcome != PointOutcome::Calibrated) return;
    showCoefficients(r.sensor);
}

// Copies one sensor's offset, gain and calibrated flag from coefficients_ into its editor,
// checkbox and status label.
void TSensorPage::showCoefficients(int sensor) {
    SensorControls& c = sensors_[static_cast<size_t>(sensor - 1)];
    const bool on = coefficients_.calibrated[static_cast<size_t>(sensor - 1)] != 0;
    c.offset->setText(text(offsetText(coefficients_.offset(sensor))));
    c.gain->setText(text(gainText(coefficients_.gain(sensor))));
    c.calibrated->setChecked(on);
    c.status->setText(QString::fromLatin1(statusText(on)));
}

void TSensorPage::showLiveVoltages(const std::vector<float>& volts) {
    // n receiver sensors, then the environment and the pressure sensor.
    const int n = static_cast<int>(volts.size()) - 2;
    for (int i = 0; i < static_cast<int>(volts.size()); ++i) {
        // With six values, n is 4: indices 0 to 3 go to sensors 1 to 4, index 4 to
        // kEnvironmentSensor and index 5 to kEnvironmentSensor + 1.
        const int sensor = i < n ? i + 1 : kEnvironmentSensor + (i - n);
        // A value is skipped if it would map beyond kSensorCount, or if a receiver index would
        // reach the environment slot.
        if (sensor > kSensorCount || (i < n && sensor >= kEnvironmentSensor)) continue;
        SensorControls& c = sensors_[static_cast<size_t>(sensor - 1)];
        c.volts->setText(text(voltageText(volts[static_cast<size_t>(i)])));
        // A converted value appears only for sensors whose Calibrated box is checked; otherwise
        // result keeps its last text.
        if (c.calibrated->isChecked())
            c.result->setText(text(resultText(coefficients_.convert(sensor, volts[static_cast<size_t>(i)]),
                                              isTemperature(sensor))));
    }
}

// applyLoaded writes the reply into coefficients_, and the file label then names the radiometer as
// the source.
void TSensorPage::coefficientsLoaded(const SensorCalibrationReply& reply) {
    applyLoaded(coefficients_, reply);
    fileName_->setText(QString::fromLatin1(kRadiometerFileText));
    for (int s = 1; s <= kSensorCount; ++s)
        if (s <= receivers_ || s >= kEnvironmentSensor) showCoefficients(s);
    services_.message(QString::fromLatin1(kSensorsLoadedMessage));
}

void TSensorPage::LoadCalibRadClick() {
    if (!services_.requireLink()) return;
    services_.link().Queue_Command(LOAD_SENS_CAL);
}

void TSensorPage::StoreCalibRadClick() {
    if (!services_.requireLink()) return;
    // Sending requires checkPassword(2) to pass. If it fails, a message is shown and nothing is
    // queued.
    if (!services_.checkPassword(2)) {
        services_.message(QStringLiteral("Password not correct!| |Password"));
        return;
    }
    // uploadOf runs once and its result is captured by value, so the arguments hold the
    // coefficients as they were at the click.
    services_.link().editArguments([upload = uploadOf(coefficients_)](CommandArguments& a) {
        a.sensorCalibration = upload;
    });
    services_.link().Queue_Command(SEND_SENS_CAL);
}

// Nothing happens when the chooser returns an empty name, as it does when the dialog is cancelled.
void TSensorPage::MADiagLoadClick() {
    const QString chosen =
        chooseFile_(QStringLiteral("Open Existing Calibration File"), QString::fromLatin1(kOpenFilter), false);
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    // Any result other than Loaded shows the not-a-calibration-file message and leaves the fields
    // and the remembered file untouched.
    const SclLoad load = loadScl(files(), path);
    if (load.result != SclRead::Loaded) {
        services_.message(QString::fromLatin1(kNotSclMessage));
        return;
    }
    const SclContents& c = load.contents;
    // A receiver file fills only the receiver fields. Any other kind fills the environment and
    // pressure fields, and the other group keeps its values.
    if (c.kind == SclKind::Receiver) {
        recFlag_->setChecked(c.receiverFlag != 0);
        recOffset_->setText(text(offsetText(c.receiverOffset)));
        recGain_->setText(text(fileGainText(c.receiverGain)));
    } else {
        envFlag_->setChecked(c.environmentFlag != 0);
        pressFlag_->setChecked(c.pressureFlag != 0);
        envOffset_->setText(text(offsetText(c.environmentOffset)));
        envGain_->setText(text(fileGainText(c.environmentGain)));
        pressOffset_->setText(text(offsetText(c.pressureOffset)));
        pressGain_->setText(text(fileGainText(c.pressureGain)));
    }
    // The path and kind are kept for MADiagSaveClick, which writes back to the same file.
    sclPath_ = path;
    sclKind_ = c.kind;
    sclLoaded_ = true;
    fileName_->setText(text(shownFileName(path)));
}

// Collects every field of the file group, for both kinds, and tags the result with the kind of the
// last loaded file.
SclContents TSensorPage::fileFields() const {
    SclContents c;
    c.kind = sclKind_;
    c.receiverFlag = recFlag_->isChecked() ? 1 : 0;
    c.receiverOffset = fieldValue(recOffset_);
    c.receiverGain = fieldValue(recGain_);
    c.environmentFlag = envFlag_->isChecked() ? 1 : 0;
    c.pressureFlag = pressFlag_->isChecked() ? 1 : 0;
    c.environmentOffset = fieldValue(envOffset_);
    c.environmentGain = fieldValue(envGain_);
    c.pressureOffset = fieldValue(pressOffset_);
    c.pressureGain = fieldValue(pressGain_);
    return c;
}

void TSensorPage::MADiagSaveClick() {
    // Saving is refused until a file has loaded, since until then there is no path to write to.
    if (!sclLoaded_) {
        services_.message(QString::fromLatin1(kNoSclLoadedMessage));
        return;
    }
    // The stored message appears only when storeScl returns true; a failed store shows nothing
    // here.
    if (storeScl(files(), sclPath_, fileFields())) services_.message(QString::fromLatin1(kSclStoredMessage));
}

} // namespace kalto
