/*
 * Builds the diagnostics window's positioner page: jog buttons, relative and absolute moves, the
 * reference position, the live position readout, the driver parameters and the pointing-model
 * terms. Most buttons pass their control name to TDiag::run. Some first hand it a step that writes
 * goto angles or parameters into the link's command arguments. The pointing model follows the host
 * configuration through the form's configLoaded and collectConfig hooks, and link replies refresh
 * the readouts and driver parameters. Closing can send the positioner back to where it stood when
 * the window opened.
 */
#include "gui/positioner/positioner_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/leading_number.h"
#include "gui/app/tform1.h"
#include "gui/positioner/diag_widgets.h"
#include "gui/positioner/tdiag.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/relative_move.h"

namespace kalto {

namespace {

// One jog button. Its name is both its object name and the control name handed to TDiag::run. Row
// 0 holds the elevation buttons and row 1 the azimuth buttons; column 0 holds the row labels.
struct ManualButton {
    const char* name;
    const char* caption;
    int row;
    int column;
};

// In both rows, columns 1 to 5 run fast, slow, stop, slow, fast. Elevation goes down to up and
// azimuth goes ccw to cw, so the captions line up between the two rows.
constexpr ManualButton kManualButtons[] = {
    {"butPosiElFastDWN", "<<", 0, 1}, {"butPosiElSlowDWN", "<", 0, 2}, {"butPosiElStop", "||", 0, 3},
    {"butPosiElSlowUP", ">", 0, 4},   {"butPosiElFastUP", ">>", 0, 5}, {"butPosAzFastCCW", "<<", 1, 1},
    {"butPosAzSlowCCW", "<", 1, 2},   {"butPosiAzStop", "||", 1, 3},   {"butPosAzSlowCW", ">", 1, 4},
    {"butPosAzFastCW", ">>", 1, 5},
};

// Ties each pointing-model term's object name and row label to its member of HostConfig, so
// showing and storing walk one table in one order.
struct PointingTerm {
    const char* name;
    int32_t HostConfig::*field;
};

// Both show and store index this table by the positions of pmTerms_, so entry i belongs to edit i.
constexpr PointingTerm kPointingTerms[] = {{"AW", &HostConfig::pointingAW},
                                           {"AN", &HostConfig::pointingAN},
                                           {"CA", &HostConfig::pointingCA},
                                           {"IE", &HostConfig::pointingIE},
                                           {"IA", &HostConfig::pointingIA}};

} // namespace

PositionerPage::PositionerPage(TDiag& diag, QWidget* parent) : DiagPage(parent), diag_(diag) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(buildManualControl(), 0, 0, 1, 2);
    grid->addWidget(buildRelativeMove(), 1, 0);
    grid->addWidget(buildAbsolutePosition(), 1, 1);
    grid->addWidget(buildReferencePosition(), 2, 0);
    grid->addWidget(buildMotionStatus(), 2, 1);
    grid->addWidget(buildDriverParameters(), 3, 0);
    grid->addWidget(buildPointingModel(), 3, 1);
    grid->setRowStretch(4, 1);
    // Must follow buildPointingModel, which creates the check box and edits that this call fills.
    showPointingModel(diag_.form().config());
    // A newly loaded configuration refills the fields, and collecting a configuration copies the
    // fields back into it.
    diag_.form().hooks().configLoaded.add([this](const HostConfig& c) { showPointingModel(c); });
    diag_.form().hooks().collectConfig.add([this](HostConfig& c) { storePointingModel(c); });
    // The reply listeners do not check whether the window is visible, so the readouts and
    // parameter edits update whenever those replies arrive.
    listenToReplies();
}

QWidget* PositionerPage::buildManualControl() {
    auto* box = new QGroupBox(QStringLiteral("Manual Control"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Elevation:"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Azimuth:"), box), 1, 0);
    for (const auto& b : kManualButtons) {
        QPushButton* button = namedButton(b.name, QString::fromLatin1(b.caption), box);
        const char* name = b.name;
        // The captured name points into the static table, so it stays valid for as long as the
        // button exists.
        connect(button, &QPushButton::clicked, this, [this, name] { diag_.run(name); });
        grid->addWidget(button, b.row, b.column);
    }
    QPushButton* emergency = namedButton("EmergencyBut", QStringLiteral("&Emergency Stop"), box);
    connect(emergency, &QPushButton::clicked, this, [this] { diag_.run("EmergencyBut"); });
    // The caption is the random move's state: butPosiRandMoveClick derives the next caption and
    // command from it, starting from kStartRandomMove.
    randomMove_ = namedButton("butPosiRandMove", QString::fromLatin1(kStartRandomMove), box);
    connect(randomMove_, &QPushButton::clicked, this, &PositionerPage::butPosiRandMoveClick);
    grid->addWidget(emergency, 0, 6);
    grid->addWidget(randomMove_, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Angular resolution: 0.1 DEG"), box), 2, 0, 1, 4);
    return box;
}

QWidget* PositionerPage::buildRelativeMove() {
    auto* box = new QGroupBox(QStringLiteral("Relative Move"), this);
    auto* grid = new QGridLayout(box);
    // Both step fields start at 10 and are normalised by their field rules when the operator
    // leaves them.
    elevSteps_ = angleEdit(AngleField::ElevSteps, 10, box);
    aziSteps_ = angleEdit(AngleField::AziSteps, 10, box);
    up_ = new QRadioButton(QStringLiteral("up"), box);
    up_->setObjectName(QStringLiteral("UpRB"));
    auto* down = new QRadioButton(QStringLiteral("dow"), box);
    down->setObjectName(QStringLiteral("DownRB"));
    cw_ = new QRadioButton(QStringLiteral("cw"), box);
    cw_->setObjectName(QStringLiteral("CWRB"));
    auto* ccw = new QRadioButton(QStringLiteral("ccw"), box);
    ccw->setObjectName(QStringLiteral("CCWRB"));
    // Up and clockwise are the defaults, so each axis has a direction before the operator picks
    // one.
    up_->setChecked(true);
    cw_->setChecked(true);
    // Each pair sits in its own container, which becomes the buttons' parent once the layout
    // places them. Qt makes radio buttons exclusive per parent, so the elevation and azimuth
    // choices stay independent.
    auto* elevDirection = new QWidget(box);
    auto* elevRow = new QHBoxLayout(elevDirection);
    elevRow->setContentsMargins(0, 0, 0, 0);
    elevRow->addWidget(up_);
    elevRow->addWidget(down);
    auto* aziDirection = new QWidget(box);
    auto* aziRow = new QHBoxLayout(aziDirection);
    aziRow->setContentsMargins(0, 0, 0, 0);
    aziRow->addWidget(cw_);
    aziRow->addWidget(ccw);
    QPushButton* elevMove = namedButton("butPosiElGoto", QStringLiteral("&Move"), box);
    QPushButton* aziMove = namedButton("butPosiAzGoto", QStringLiteral("&Move"), box);
    connect(elevMove, &QPushButton::clicked, this, &PositionerPage::butPosiElGotoClick);
    connect(aziMove, &QPushButton::clicked, this, &PositionerPage::butPosiAzGotoClick);
    grid->addWidget(new QLabel(QStringLiteral("Elevation Steps:"), box), 0, 0);
    grid->addWidget(elevSteps_, 0, 1);
    grid->addWidget(elevDirection, 0, 2);
    grid->addWidget(elevMove, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Azimuth Steps:"), box), 1, 0);
    grid->addWidget(aziSteps_, 1, 1);
    grid->addWidget(aziDirection, 1, 2);
    grid->addWidget(aziMove, 1, 3);
    return box;
}

QWidget* PositionerPage::buildAbsolutePosition() {
    auto* box = new QGroupBox(QStringLiteral("Absolute Position"), this);
    auto* form = new QFormLayout(box);
    // The fields start at elevation 90 and azimuth 0 until a GET_EL_AZ reply copies the reported
    // angles in through showPosition.
    stepElev_ = angleEdit(AngleField::MAStepElev, 90, box);
    stepAzi_ = angleEdit(AngleField::MAStepAzi, 0, box);
    QPushButton* go = namedButton("ButStepGoto", QStringLiteral("&Go To"), box);
    connect(go, &QPushButton::clicked, this, &PositionerPage::ButStepGotoClick);
    form->addRow(QStringLiteral("Elevation Angle:"), stepElev_);
    form->addRow(QStringLiteral("Azimuth Angle:"), stepAzi_);
    form->addRow(go);
    return box;
}

QWidget* PositionerPage::buildReferencePosition() {
    auto* box = new QGroupBox(QStringLiteral("Reference Position"), this);
    auto* form = new QFormLayout(box);
    // The initial reference comes from TDiag's stored positions. windowShown reloads it from the
    // configuration on every opening.
    const ElevationAzimuth& ref = diag_.positions().reference;
    refElev_ = angleEdit(AngleField::RefElev, ref.elevation, box);
    refAzi_ = angleEdit(AngleField::RefAzi, ref.azimuth, box);
    // Qt calls slots in connection order, so angleEdit's normalising slot runs first and
    // takeReference then reads the normalised text. Editing either field stores both angles.
    connect(refElev_, &QLineEdit::editingFinished, this, &PositionerPage::takeReference);
    connect(refAzi_, &QLineEdit::editingFinished, this, &PositionerPage::takeReference);
    gotoReference_ = namedButton("ButMARef", QStringLiteral("&Go To Reference Position"), box);
    connect(gotoReference_, &QPushButton::clicked, this, &PositionerPage::ButMARefClick);
    // Read only by closeStep at the ResetPosition step.
    resetPosition_ = namedCheck("MAResPos", QStringLiteral("Reset Position"), box);
    form->addRow(QStringLiteral("Elevation:"), refElev_);
    form->addRow(QStringLiteral("Azimuth:"), refAzi_);
    form->addRow(gotoReference_);
    form->addRow(resetPosition_);
    return box;
}

QWidget* PositionerPage::buildMotionStatus() {
    auto* box = new QGroupBox(QStringLiteral("Motion Status"), this);
    auto* form = new QFormLayout(box);
    // Read-only readouts that only showPosition fills.
    elevPos_ = namedEdit("ElevPos", QString(), box);
    aziPos_ = namedEdit("AziPos", QString(), box);
    elevPos_->setReadOnly(true);
    aziPos_->setReadOnly(true);
    form->addRow(QStringLiteral("Elevation:"), elevPos_);
    form->addRow(QStringLiteral("Azimuth:"), aziPos_);
    QPushButton* zeroElev = namedButton("butPosiElevZeroOffs", QStringLiteral("&Adjust Elev. Zero"), box);
    QPushButton* zeroAzi = namedButton("butPosiAziZeroOffs", QStringLiteral("&Adjust Azi. Zero"), box);
    connect(zeroElev, &QPushButton::clicked, this, [this] { diag_.run("butPosiElevZeroOffs"); });
    connect(zeroAzi, &QPushButton::clicked, this, [this] { diag_.run("butPosiAziZeroOffs"); });
    form->addRow(zeroElev);
    form->addRow(zeroAzi);
    return box;
}

QWidget* PositionerPage::buildDriverParameters() {
    auto* box = new QGroupBox(QStringLiteral("Driver Parameters"), this);
    auto* form = new QFormLayout(box);
    // One edit per driver-parameter rule, named and captioned by that rule and started at the
    // rule's lower value.
    for (size_t i = 0; i < kDriverParameterCount; ++i) {
        const DriverParameterRule& rule = driverParameterRules()[i];
        QLineEdit* edit = namedEdit(rule.name, fromUtf8(driverParameterText(rule.low)), box);
        // On leaving, the text is read as parameter i by its rule and rewritten from that value,
        // so the edit shows the value the rule took.
        connect(edit, &QLineEdit::editingFinished, edit, [edit, i] {
            edit->setText(fromUtf8(driverParameterText(driverParameterValue(i, edit->text().toStdString()))));
        });
        driver_[i] = edit;
        form->addRow(QString::fromLatin1(rule.caption), edit);
    }
    // Load goes straight through TDiag::run. Store first fills the parameters from the edits (see
    // butStorePosiParsClick).
    QPushButton* load = namedButton("butLoadPosiPars", QStringLiteral("Load Parameters"), box);
    QPushButton* store = namedButton("butStorePosiPars", QStringLiteral("Store Parameters"), box);
    connect(load, &QPushButton::clicked, this, [this] { diag_.run("butLoadPosiPars"); });
    connect(store, &QPushButton::clicked, this, &PositionerPage::butStorePosiParsClick);
    form->addRow(load, store);
    return box;
}

QWidget* PositionerPage::buildPointingModel() {
    auto* box = new QGroupBox(QStringLiteral("Pointing Model"), this);
    auto* form = new QFormLayout(box);
    pmEnable_ = namedCheck("PM_Enable", QStringLiteral("Enable Correction"), box);
    // Toggling the box, or leaving any term, writes the whole model into the form's configuration
    // at once, without waiting for collectConfig.
    connect(pmEnable_, &QCheckBox::toggled, this, [this] { storePointingModel(diag_.form().config()); });
    form->addRow(pmEnable_);
    for (size_t i = 0; i < pmTerms_.size(); ++i) {
        pmTerms_[i] = namedEdit(kPointingTerms[i].name, QString(), box);
        connect(pmTerms_[i], &QLineEdit::editingFinished, this, [this] { storePointingModel(diag_.form().config()); });
        form->addRow(QString::fromLatin1(kPointingTerms[i].name), pmTerms_[i]);
    }
    return box;
}

void PositionerPage::showPointingModel(const HostConfig& config) {
    // Without the blocker, setChecked would fire toggled, which runs storePointingModel before the
    // term edits are refilled. That would write the old term texts into the form's configuration.
    const QSignalBlocker block(pmEnable_);
    // Only the value 1 counts as enabled; any other value unchecks the box.
    pmEnable_->setChecked(config.pointingModelEnabled == 1);
    // Each term is shown with a leading space; for example, 12 becomes " 12".
    for (size_t i = 0; i < pmTerms_.size(); ++i)
        pmTerms_[i]->setText(QStringLiteral(" %1").arg(config.*kPointingTerms[i].field));
}

void PositionerPage::storePointingModel(HostConfig& config) const {
    // Writes 1 or 0, the same encoding that showPointingModel tests.
    config.pointingModelEnabled = pmEnable_->isChecked() ? 1 : 0;
    // Each term is stored as the integer leadingInt reads from its edit's text.
    for (size_t i = 0; i < pmTerms_.size(); ++i)
        config.*kPointingTerms[i].field = leadingInt(pmTerms_[i]->text().toStdString());
}

// Converts both fields to float for TDiag's reference. It also mirrors them into the
// configuration's reference fields, which windowShown reads on the next opening.
void PositionerPage::takeReference() {
    ElevationAzimuth& ref = diag_.positions().reference;
    ref.elevation = static_cast<float>(angleEditValue(AngleField::RefElev, refElev_));
    ref.azimuth = static_cast<float>(angleEditValue(AngleField::RefAzi, refAzi_));
    diag_.form().config().positionerRefElevation = ref.elevation;
    diag_.form().config().positionerRefAzimuth = ref.azimuth;
}

// On every opening, the configuration's reference replaces TDiag's and is shown in the fields'
// formats. This method only enables Go To Reference when connected; otherwise it leaves the button
// as it was.
void PositionerPage::windowShown(bool connected) {
    const HostConfig& config = diag_.form().config();
    diag_.positions().reference = {config.positionerRefElevation, config.positionerRefAzimuth};
    refElev_->setText(fromUtf8(angleFieldText(AngleField::RefElev, config.positionerRefElevation)));
    refAzi_->setText(fromUtf8(angleFieldText(AngleField::RefAzi, config.positionerRefAzimuth)));
    if (connected) gotoReference_->setEnabled(true);
}

void PositionerPage::closeStep(DiagCloseStep step) {
    // Only the ResetPosition step concerns this page. With "Reset Position" unchecked, or with no
    // positioner present, nothing is sent.
    if (step != DiagCloseStep::ResetPosition) return;
    if (!resetPosition_->isChecked() || !diag_.positionerPresent()) return;
    const ElevationAzimuth& at = diag_.positions().atOpening;
    // The opening position is written into the shared goto arguments before POSI_GOTO_ELAZ is
    // queued.
    diag_.link().editArguments([&](CommandArguments& a) {
        a.gotoElevation = at.elevation;
        a.gotoAzimuth = at.azimuth;
    });
    diag_.queue(POSI_GOTO_ELAZ);
}

void PositionerPage::butPosiRandMoveClick() {
    // The caption changes only when the guard lets the command go.
    const RandomMoveStep step = nextRandomMove(randomMove_->text().toStdString());
    if (!diag_.requirePositioner()) return;
    randomMove_->setText(QString::fromLatin1(step.caption));
    diag_.queue(step.command);
}

// Hands TDiag::run a step that writes both target angles into the shared command arguments for the
// named control.
void PositionerPage::gotoTarget(const char* control, float elevation, float azimuth) {
    diag_.run(control, [&] {
        diag_.link().editArguments([&](CommandArguments& a) {
            a.gotoElevation = elevation;
            a.gotoAzimuth = azimuth;
        });
    });
}

// The target comes from the last reported elevation in the link snapshot, the step and the up/down
// choice. Azimuth keeps the goto azimuth already in the arguments, so only the elevation target
// changes.
void PositionerPage::butPosiElGotoClick() {
    const LinkState state = diag_.link().snapshot();
    const float step = static_cast<float>(angleEditValue(AngleField::ElevSteps, elevSteps_));
    const float target = relativeElevationTarget(state.status.elevation, step, up_->isChecked());
    CommandArguments current;
    // editArguments is used here only to copy out the current arguments.
    diag_.link().editArguments([&](CommandArguments& a) { current = a; });
    gotoTarget("butPosiElGoto", target, current.gotoAzimuth);
}

// Mirrors the elevation move. The target comes from the reported azimuth, the step and the cw/ccw
// choice, while elevation keeps the current goto elevation.
void PositionerPage::butPosiAzGotoClick() {
    const LinkState state = diag_.link().snapshot();
    const float step = static_cast<float>(angleEditValue(AngleField::AziSteps, aziSteps_));
    const float target = relativeAzimuthTarget(state.status.azimuth, step, cw_->isChecked());
    CommandArguments current;
    diag_.link().editArguments([&](CommandArguments& a) { current = a; });
    gotoTarget("butPosiAzGoto", current.gotoElevation, target);
}

// Both angles are taken from the absolute fields as their rules read the text.
void PositionerPage::ButStepGotoClick() {
    gotoTarget("ButStepGoto", static_cast<float>(angleEditValue(AngleField::MAStepElev, stepElev_)),
               static_cast<float>(angleEditValue(AngleField::MAStepAzi, stepAzi_)));
}

// Uses TDiag's stored reference, as last set by takeReference or windowShown.
void PositionerPage::ButMARefClick() {
    const ElevationAzimuth& ref = diag_.positions().reference;
    gotoTarget("ButMARef", ref.elevation, ref.azimuth);
}

// Inside the run step, each driver edit is read as an integer, and driverParametersFrom packs them
// into the arguments.
void PositionerPage::butStorePosiParsClick() {
    diag_.run("butStorePosiPars", [this] {
        std::array<int32_t, kDriverParameterCount> values{};
        for (size_t i = 0; i < kDriverParameterCount; ++i) values[i] = leadingInt(driver_[i]->text().toStdString());
        diag_.link().editArguments([&](CommandArguments& a) { a.positionerParameters = driverParametersFrom(values); });
    });
}

// positionText formats both readouts. With intoAbsoluteFields, the same texts go into the Go To
// fields, so a following "Go To" aims at the reported position.
void PositionerPage::showPosition(float elevation, float azimuth, bool intoAbsoluteFields) {
    elevPos_->setText(fromUtf8(positionText(elevation)));
    aziPos_->setText(fromUtf8(positionText(azimuth)));
    if (!intoAbsoluteFields) return;
    stepElev_->setText(elevPos_->text());
    stepAzi_->setText(aziPos_->text());
}

void PositionerPage::listenToReplies() {
    EthernetCom& com = diag_.link();
    // Only the direct angle reply also fills the absolute Go To fields.
    com.addReplyListener(GET_EL_AZ, [this](uint8_t, const Reply& reply) {
        const auto& angles = std::get<ElevationAzimuthReply>(reply);
        showPosition(angles.elevation, angles.azimuth, true);
    });
    // These replies only refresh the readout from the link snapshot's status, and only when that
    // status carries angles.
    for (uint8_t code : {GET_GROUP_INFO, SEND_MEAS_DATA, GET_AZEL_ADJ_DAT}) {
        com.addReplyListener(code, [this](uint8_t, const Reply&) {
            const LinkState state = diag_.link().snapshot();
            if (state.status.hasAngles) showPosition(state.status.elevation, state.status.azimuth, false);
        });
    }
    com.addReplyListener(LOAD_POSI_PARS, [this](uint8_t, const Reply& reply) {
        const auto& pars = std::get<PositionerParametersReply>(reply);
        // A reply whose present flag is 0 leaves the edits unchanged.
        if (pars.present == 0) return;
        // Value i goes to driver_[i], the edit built from rule i.
        const auto values = driverParameterArray(pars.parameters);
        for (size_t i = 0; i < kDriverParameterCount; ++i) driver_[i]->setText(fromUtf8(driverParameterText(values[i])));
    });
}

} // namespace kalto
