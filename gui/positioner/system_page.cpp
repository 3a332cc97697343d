/*
 * Builds the system page inside one content widget, which windowShown enables only while
 * connected. Most buttons pass their object name to diag_.run, some with a callback that first
 * writes command arguments such as a correction target, the configuration or the azimuth offset.
 * Dicke and noise diode correction buttons stay disabled, and the per-receiver ones hidden, until
 * an IDENTITY reply hands the receiver count to showReceivers. Switching state lives in
 * switching_: ON/OFF toggles it and queues the returned command, while leaving the page or the
 * StopSwitching close step stops it. Reply listeners fill in the recovery status, azimuth offset,
 * correction panels and calibration parameters.
 */
#include "gui/positioner/system_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/cformat.h"
#include "gui/positioner/diag_widgets.h"
#include "gui/positioner/tdiag.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/angle_fields.h"

namespace kalto {

namespace {
// Titles in Panel order: Dicke temperature, Dicke leakage, noise diode.
const char* kPanelTitles[] = {"Dicke Temp. Corr.", "Dicke Leakage", "ND Temperatures"};
}

SystemPage::SystemPage(TDiag& diag, QWidget* parent) : DiagPage(parent), diag_(diag) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All groups live in content_, so windowShown can enable or disable the whole page with one
    // call.
    content_ = new QWidget(this);
    outer->addWidget(content_);
    auto* grid = new QGridLayout(content_);
    grid->addWidget(buildEmbeddedPc(), 0, 0);
    grid->addWidget(buildPowerFailure(), 1, 0);
    grid->addWidget(buildAzimuthOffset(), 2, 0);
    grid->addWidget(buildConfiguration(), 3, 0);
    grid->addWidget(buildDicke(), 0, 1, 2, 1);
    // buildNoiseDiode also disables the Dicke buttons, so it must run after buildDicke, which
    // creates them.
    grid->addWidget(buildNoiseDiode(), 2, 1, 2, 1);
    grid->addWidget(buildSwitching(), 0, 2);
    grid->addWidget(buildCalibrationParameters(), 1, 2);
    // The stretch on the empty row below the groups keeps the groups at the top.
    grid->setRowStretch(4, 1);
    listenToReplies();
}

QWidget* SystemPage::buildEmbeddedPc() {
    auto* box = new QGroupBox(QStringLiteral("Embedded Radiometer PC"), content_);
    auto* layout = new QVBoxLayout(box);
    // Each button's object name also serves as the action name passed to diag_.run.
    for (auto [name, caption] : {std::pair{"butRebootRadPC", "&Reboot Radiometer PC"},
                                 std::pair{"butReloadSW", "&Reload Radiometer SW"}}) {
        QPushButton* b = namedButton(name, QString::fromLatin1(caption), box);
        // The init-capture name = name is needed because a structured binding cannot be captured
        // directly before C++20.
        connect(b, &QPushButton::clicked, this, [this, name = name] { diag_.run(name); });
        layout->addWidget(b);
    }
    return box;
}

QWidget* SystemPage::buildPowerFailure() {
    auto* box = new QGroupBox(QStringLiteral("Power Failure Handling"), content_);
    auto* layout = new QVBoxLayout(box);
    for (auto [name, caption] : {std::pair{"butSetRecov", "Set Recovery Mode"},
                                 std::pair{"butClrRecov", "Clear Recovery Mode"},
                                 std::pair{"butReadRecovStat", "Read Recovery Mode"},
                                 std::pair{"butRemoveMDFs", "Remove MDFs"}}) {
        QPushButton* b = namedButton(name, QString::fromLatin1(caption), box);
        connect(b, &QPushButton::clicked, this, [this, name = name] { diag_.run(name); });
        layout->addWidget(b);
    }
    // Shows the text written by the SET_RECOVERY, CLEAR_RECOVERY and SEND_RECOV_STAT listeners.
    recoveryStatus_ = namedLabel("RecoveryStatus", QString(), box);
    recoveryStatus_->setFrameShape(QFrame::Panel);
    layout->addWidget(recoveryStatus_);
    return box;
}

QWidget* SystemPage::buildConfiguration() {
    auto* box = new QGroupBox(QStringLiteral("Radiometer Configuration"), content_);
    auto* form = new QFormLayout(box);
    // One combo per configuration list, in list order. butStoreConfClick relies on
    // configuration_[i] matching configurationLists()[i].
    for (size_t i = 0; i < kConfigurationListCount; ++i) {
        const ConfigurationList& list = configurationLists()[i];
        auto* combo = new QComboBox(box);
        combo->setObjectName(QString::fromLatin1(list.name));
        for (const std::string& entry : list.entries) combo->addItem(fromUtf8(entry));
        if (std::string_view(list.name) == "NewGPS") {
            // Shows its entry without a selection until the operator picks one.
            combo->setPlaceholderText(fromUtf8(list.entries[list.defaultPosition]));
            // With index -1, an untouched NewGPS combo contributes -1 to the indices read in
            // butStoreConfClick.
            combo->setCurrentIndex(-1);
        } else {
            combo->setCurrentIndex(list.defaultPosition);
        }
        configuration_[i] = combo;
        form->addRow(QString::fromLatin1(list.caption), combo);
    }
    QPushButton* store = namedButton("butStoreConf", QStringLiteral("&Store Config. on Radiometer"), box);
    connect(store, &QPushButton::clicked, this, &SystemPage::butStoreConfClick);
    form->addRow(store);
    return box;
}

QWidget* SystemPage::buildAzimuthOffset() {
    auto* box = new QGroupBox(QStringLiteral("Azimuth Offset"), content_);
    auto* form = new QFormLayout(box);
    // SendAziOffsetButClick reads this field back through angleEditValue with the same AngleField.
    aziOffset_ = angleEdit(AngleField::AziOffset, 0, box);
    aziOffset_->setText(QStringLiteral(" 0.00 \u00B0"));
    form->addRow(QStringLiteral("Offset Angle (-359.99\u00B0 to 359.99\u00B0):"), aziOffset_);
    QPushButton* send = namedButton("SendAziOffsetBut", QStringLiteral("Send Offset Angle"), box);
    QPushButton* load = namedButton("LoadAziOffsetBut", QStringLiteral("Load Offset Angle"), box);
    connect(send, &QPushButton::clicked, this, &SystemPage::SendAziOffsetButClick);
    // The GET_AZI_OFFSET listener writes any reported offset into this field.
    connect(load, &QPushButton::clicked, this, [this] { diag_.run("LoadAziOffsetBut"); });
    form->addRow(send, load);
    return box;
}

// Builds 2 * kMaxCorrectionReceivers caption and value label pairs for one Panel, two channels per
// row. All of them start hidden, and showValues reveals as many as a reply carries.
QWidget* SystemPage::buildPanels(const char* title, Panel which, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    auto* grid = new QGridLayout(box);
    const size_t w = static_cast<size_t>(which);
    for (int c = 0; c < 2 * kMaxCorrectionReceivers; ++c) {
        panelCaptions_[w][c] = new QLabel(fromUtf8(channelPanelLabel(c)), box);
        panels_[w][c] = new QLabel(box);
        panels_[w][c]->setFrameShape(QFrame::Panel);
        panels_[w][c]->setMinimumWidth(90);
        // Channel 3 lands on row 1, with its caption in column 2 and its value in column 3.
        grid->addWidget(panelCaptions_[w][c], c / 2, (c % 2) * 2);
        grid->addWidget(panels_[w][c], c / 2, (c % 2) * 2 + 1);
        panelCaptions_[w][c]->hide();
        panels_[w][c]->hide();
    }
    return box;
}

QWidget* SystemPage::buildDicke() {
    auto* box = new QGroupBox(QStringLiteral("Dicke Switch Corrections"), content_);
    auto* grid = new QGridLayout(box);
    // dickeButtons_ holds the All button at index 0, receivers 1..kMaxCorrectionReceivers next,
    // and the load button at kMaxCorrectionReceivers + 1.
    dickeButtons_[0] = namedButton("DickeCorrAllBut", QStringLiteral("Dicke Correction (All)"), box);
    for (int r = 1; r <= kMaxCorrectionReceivers; ++r) {
        const std::string name = cformat("DickeCorrRec%dBut", r);
        dickeButtons_[r] = namedButton(name.c_str(), QStringLiteral("Dicke Correction (Rec.%1)").arg(r), box);
    }
    dickeButtons_[kMaxCorrectionReceivers + 1] = namedButton("DickeCorrLoadBut", QStringLiteral("Load Corrections"), box);
    // The index is passed on as the receiver, so the All button sends 0.
    for (int i = 0; i <= kMaxCorrectionReceivers; ++i) {
        connect(dickeButtons_[i], &QPushButton::clicked, this, [this, i] { DickeCorrClick(i); });
        grid->addWidget(dickeButtons_[i], i, 0);
    }
    connect(dickeButtons_[kMaxCorrectionReceivers + 1], &QPushButton::clicked, this, [this] { diag_.run("DickeCorrLoadBut"); });
    grid->addWidget(dickeButtons_[kMaxCorrectionReceivers + 1], kMaxCorrectionReceivers + 1, 0);
    // Both panel groups span every button row.
    grid->addWidget(buildPanels(kPanelTitles[0], Panel::DickeTemperature, box), 0, 1, kMaxCorrectionReceivers + 2, 1);
    grid->addWidget(buildPanels(kPanelTitles[1], Panel::DickeLeakage, box), 0, 2, kMaxCorrectionReceivers + 2, 1);
    return box;
}

// Same layout as buildDicke, for the noise diode and with a single panel group.
QWidget* SystemPage::buildNoiseDiode() {
    auto* box = new QGroupBox(QStringLiteral("Noise Diode Corrections"), content_);
    auto* grid = new QGridLayout(box);
    ndButtons_[0] = namedButton("NDAllBut", QStringLiteral("Zero Polarisation Difference (All)"), box);
    for (int r = 1; r <= kMaxCorrectionReceivers; ++r) {
        const std::string name = cformat("NDRec%dBut", r);
        ndButtons_[r] = namedButton(name.c_str(), QStringLiteral("Zero Polarisation Difference (Rec.%1)").arg(r), box);
    }
    ndButtons_[kMaxCorrectionReceivers + 1] = namedButton("NDLoadBut", QStringLiteral("Load Diode Temperatures"), box);
    for (int i = 0; i <= kMaxCorrectionReceivers; ++i) {
        connect(ndButtons_[i], &QPushButton::clicked, this, [this, i] { NDCorrClick(i); });
        grid->addWidget(ndButtons_[i], i, 0);
    }
    connect(ndButtons_[kMaxCorrectionReceivers + 1], &QPushButton::clicked, this, [this] { diag_.run("NDLoadBut"); });
    grid->addWidget(ndButtons_[kMaxCorrectionReceivers + 1], kMaxCorrectionReceivers + 1, 0);
    grid->addWidget(buildPanels(kPanelTitles[2], Panel::NoiseDiode, box), 0, 1, kMaxCorrectionReceivers + 2, 1);
    // Until the connection tells the receivers: the buttons off, the per-receiver ones hidden.
    for (auto* buttons : {&dickeButtons_, &ndButtons_})
        for (int i = 0; i < kMaxCorrectionReceivers + 2; ++i) {
            (*buttons)[i]->setEnabled(false);
            // Only the All and load buttons, at 0 and kMaxCorrectionReceivers + 1, stay visible,
            // and they are disabled too.
            if (i >= 1 && i <= kMaxCorrectionReceivers) (*buttons)[i]->hide();
        }
    return box;
}

// Builds two rows, Dicke switch and noise diode, each with a period combo, an ON/OFF button and a
// status label. The combo and label go into the members for that element, which
// SwitchingOnOffClick and stopSwitching look up.
QWidget* SystemPage::buildSwitching() {
    auto* box = new QGroupBox(QStringLiteral("Switching"), content_);
    auto* grid = new QGridLayout(box);
    struct Row {
        const char* title;
        const char* period;
        const char* button;
        const char* stat;
        SwitchedElement element;
    };
    const Row rows[] = {{"Dicke Switch", "DickePer", "DickeOnOffBut", "DickeStat", SwitchedElement::DickeSwitches},
                        {"Noise Diode", "NoisePer", "NoiseOnOffBut", "NoiseStat", SwitchedElement::NoiseDiodes}};
    int row = 0;
    for (const Row& r : rows) {
        auto* period = new QComboBox(box);
        period->setObjectName(QString::fromLatin1(r.period));
        for (const char* entry : kSwitchingPeriods) period->addItem(QString::fromLatin1(entry));
        QPushButton* onOff = namedButton(r.button, QStringLiteral("ON/OFF"), box);
        QLabel* stat = namedLabel(r.stat, QString::fromLatin1(SwitchingState::stateText(false)), box);
        stat->setFrameShape(QFrame::Panel);
        const SwitchedElement element = r.element;
        connect(onOff, &QPushButton::clicked, this, [this, element] { SwitchingOnOffClick(element); });
        grid->addWidget(new QLabel(QString::fromLatin1(r.title), box), row, 0);
        grid->addWidget(period, row, 1);
        grid->addWidget(onOff, row, 2);
        grid->addWidget(stat, row, 3);
        (element == SwitchedElement::DickeSwitches ? dickePeriod_ : noisePeriod_) = period;
        (element == SwitchedElement::DickeSwitches ? dickeStat_ : noiseStat_) = stat;
        ++row;
    }
    return box;
}

QWidget* SystemPage::buildCalibrationParameters() {
    auto* box = new QGroupBox(QStringLiteral("Calibration Parameters"), content_);
    auto* form = new QFormLayout(box);
    // Both fields start from their default texts. After each edit the text is converted to a value
    // and back, so the field shows the normalised number.
    smoothing_ = namedEdit("SmoothFac", QString::fromLatin1(kDefaultSmoothingFactor), box);
    calibrationPeriod_ = namedEdit("CalibPer", QString::fromLatin1(kDefaultCalibrationPeriod), box);
    for (QLineEdit* e : {smoothing_, calibrationPeriod_})
        connect(e, &QLineEdit::editingFinished, e, [e] {
            e->setText(fromUtf8(calibrationParameterFieldText(calibrationParameterValue(e->text().toStdString()))));
        });
    form->addRow(QStringLiteral("Smoothing Factor:"), smoothing_);
    form->addRow(QStringLiteral("Calibration Period:"), calibrationPeriod_);
    QPushButton* send = namedButton("butSendParams", QStringLiteral("Send Parameters"), box);
    QPushButton* read = namedButton("butReadParams", QStringLiteral("Read Parameters"), box);
    connect(send, &QPushButton::clicked, this, &SystemPage::butSendParamsClick);
    connect(read, &QPushButton::clicked, this, [this] { diag_.run("butReadParams"); });
    form->addRow(send, read);
    return box;
}

// channel must lie in 0..2 * kMaxCorrectionReceivers - 1.
QLabel* SystemPage::panel(Panel which, int channel) const { return panels_[static_cast<size_t>(which)][channel]; }

// Disabling content_ disables every control on the page at once.
void SystemPage::windowShown(bool connected) { content_->setEnabled(connected); }

// The All and load buttons become enabled. Receiver button r is enabled and shown only when r <=
// receivers: with two receivers, Rec.1 and Rec.2 appear and the rest are hidden, and with 0 only
// All and load remain.
void SystemPage::showReceivers(int receivers) {
    for (auto* buttons : {&dickeButtons_, &ndButtons_}) {
        (*buttons)[0]->setEnabled(true);
        (*buttons)[kMaxCorrectionReceivers + 1]->setEnabled(true);
        for (int r = 1; r <= kMaxCorrectionReceivers; ++r) {
            (*buttons)[r]->setEnabled(r <= receivers);
            (*buttons)[r]->setVisible(r <= receivers);
        }
    }
}

void SystemPage::DickeCorrClick(int receiver) {
    diag_.run("DickeCorr", [&] {
        diag_.link().editArguments([&](CommandArguments& a) { a.dickeCorrectionTarget = receiver; });
    });
}

// Like DickeCorrClick, but it sets the noise diode correction target.
void SystemPage::NDCorrClick(int receiver) {
    diag_.run("NDCorr", [&] {
        diag_.link().editArguments([&](CommandArguments& a) { a.noiseDiodeCorrectionTarget = receiver; });
    });
}

// toggle flips the element's state, using the period parsed from its combo, and returns the
// command to queue. START_SWITCHING gets the selector and period; any other command gets only the
// stop selector.
void SystemPage::SwitchingOnOffClick(SwitchedElement element) {
    if (!diag_.requireLink()) return;
    QComboBox* period = element == SwitchedElement::DickeSwitches ? dickePeriod_ : noisePeriod_;
    const SwitchingCommand c = switching_.toggle(element, switchingPeriodMs(period->currentText().toStdString()));
    diag_.link().editArguments([&](CommandArguments& a) {
        if (c.command == START_SWITCHING) {
            a.switchingSelector = static_cast<int32_t>(c.element);
            a.switchingPeriodMs = c.periodMs;
        } else {
            a.stopSwitchingSelector = static_cast<int32_t>(c.element);
        }
    });
    // The command is queued only after its arguments are written.
    diag_.queue(c.command);
    QLabel* stat = element == SwitchedElement::DickeSwitches ? dickeStat_ : noiseStat_;
    // The label shows switching_.on after the toggle, not a state reported by the radiometer.
    stat->setText(QString::fromLatin1(SwitchingState::stateText(switching_.on(element))));
}

void SystemPage::stopSwitching() {
    // While the link is down nothing is sent, and switching_ and the labels are left unchanged.
    if (!diag_.linkUp()) return;
    // Each command returned by stopAll is queued with its stop selector, and its element's label
    // is set to off.
    for (const SwitchingCommand& c : switching_.stopAll()) {
        diag_.link().editArguments([&](CommandArguments& a) { a.stopSwitchingSelector = static_cast<int32_t>(c.element); });
        diag_.queue(c.command);
        QLabel* stat = c.element == SwitchedElement::DickeSwitches ? dickeStat_ : noiseStat_;
        stat->setText(QString::fromLatin1(SwitchingState::stateText(false)));
    }
}

// Leaving the page stops any running switching.
void SystemPage::pageLeft() { stopSwitching(); }

void SystemPage::closeStep(DiagCloseStep step) {
    if (step == DiagCloseStep::StopSwitching) stopSwitching();
}

void SystemPage::butStoreConfClick() {
    std::array<int, kConfigurationListCount> selected{};
    // Combo indices are read before diag_.run; its callback converts them with
    // configurationPositions.
    for (size_t i = 0; i < kConfigurationListCount; ++i) selected[i] = configuration_[i]->currentIndex();
    diag_.run("butStoreConf", [&] {
        diag_.link().editArguments([&](CommandArguments& a) { a.radiometerConfiguration = configurationPositions(selected); });
    });
}

void SystemPage::SendAziOffsetButClick() {
    const float offset = static_cast<float>(angleEditValue(AngleField::AziOffset, aziOffset_));
    diag_.run("SendAziOffsetBut", [&] {
        diag_.link().editArguments([&](CommandArguments& a) { a.azimuthOffset = offset; });
    });
}

void SystemPage::butSendParamsClick() {
    // Both fields are parsed with calibrationParameterValue, the same conversion their edit
    // handlers use.
    const int smoothing = calibrationParameterValue(smoothing_->text().toStdString());
    const int period = calibrationParameterValue(calibrationPeriod_->text().toStdString());
    diag_.run("butSendParams", [&] {
        diag_.link().editArguments([&](CommandArguments& a) {
            a.smoothingFactor = smoothing;
            a.calibrationPeriod = period;
        });
    });
}

void SystemPage::showValues(Panel which, const std::vector<float>& values) {
    const size_t w = static_cast<size_t>(which);
    // At most 2 * kMaxCorrectionReceivers values are shown; extra values are ignored.
    const int channels = std::min<int>(static_cast<int>(values.size()), 2 * kMaxCorrectionReceivers);
    for (int c = 0; c < 2 * kMaxCorrectionReceivers; ++c) {
        // For example, a reply with three values shows channels 0, 1 and 2 and hides the remaining
        // channels.
        const bool shown = c < channels;
        panels_[w][c]->setVisible(shown);
        panelCaptions_[w][c]->setVisible(shown);
        if (!shown) continue;
        const float v = values[c];
        // The formatter follows the panel: leakage text, noise diode text, or the Dicke correction
        // text for DickeTemperature.
        const std::string text = which == Panel::DickeLeakage ? dickeLeakageText(v)
                                 : which == Panel::NoiseDiode ? noiseDiodeText(v)
                                                              : dickeCorrectionText(v);
        panels_[w][c]->setText(fromUtf8(text));
    }
}

// These listeners use std::get, so each reply must hold the expected alternative.
void SystemPage::listenToReplies() {
    EthernetCom& com = diag_.link();
    // The receiver count comes from the link snapshot, not from the IDENTITY reply itself.
    com.addReplyListener(IDENTITY, [this](uint8_t, const Reply&) { showReceivers(diag_.link().snapshot().model.receivers); });
    com.addReplyListener(SET_RECOVERY, [this](uint8_t, const Reply&) { recoveryStatus_->setText(QStringLiteral("ACTIVATED")); });
    com.addReplyListener(CLEAR_RECOVERY, [this](uint8_t, const Reply&) { recoveryStatus_->setText(QStringLiteral("INACTIVE")); });
    com.addReplyListener(SEND_RECOV_STAT, [this](uint8_t, const Reply& reply) {
        // Any non-zero recoveryMode counts as active.
        const bool active = std::get<RecoveryStatusReply>(reply).recoveryMode != 0;
        recoveryStatus_->setText(active ? QStringLiteral("ACTIVATED") : QStringLiteral("INACTIVE"));
    });
    com.addReplyListener(GET_AZI_OFFSET, [this](uint8_t, const Reply& reply) {
        aziOffset_->setText(fromUtf8(positionText(std::get<AzimuthOffsetReply>(reply).offset)));
    });
    // One reply fills both Dicke panel groups.
    com.addReplyListener(LOAD_CAL_CORRS, [this](uint8_t, const Reply& reply) {
        const auto& r = std::get<CalibrationCorrectionsReply>(reply);
        showValues(Panel::DickeTemperature, r.dickeCorrections);
        showValues(Panel::DickeLeakage, r.dickeLeakages);
    });
    com.addReplyListener(LOAD_ND_CORRS, [this](uint8_t, const Reply& reply) {
        showValues(Panel::NoiseDiode, std::get<NoiseDiodeTemperaturesReply>(reply).temperatures);
    });
    com.addReplyListener(READ_CAL_PARS, [this](uint8_t, const Reply& reply) {
        const auto& r = std::get<CalibrationParametersReply>(reply);
        smoothing_->setText(fromUtf8(calibrationParameterReplyText(r.smoothing)));
        calibrationPeriod_->setText(fromUtf8(calibrationParameterReplyText(r.period)));
    });
}

} // namespace kalto
