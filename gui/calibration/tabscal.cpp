/*
 * Runs the absolute-calibration dialog. Each receiver gets a grid of H and V value panels, and the
 * window adds side panels for temperatures, angles and integration time, fields for pressure and a
 * goto position, and start, continue, cancel and quit buttons. The calibration's state is kept in
 * run_: each button or reply handler first updates run_ and then calls showView, which copies
 * run_.view() into the panels and button states. Link and program access goes through hooks_, each
 * checked before use, so an unset hook only skips its step. The operating mode is taken when a
 * calibration starts and given back when a close is allowed.
 */
#include "gui/calibration/tabscal.h"
#include "gui/link/window_room.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/operating_mode.h"
#include "calibration/abscal_fields.h"
#include "calibration/cal_messages.h"
#include "link/command_codes.h"

namespace kalto {

namespace {

// Row captions of a receiver's panels, in quantity order.
constexpr std::array<const char*, kAbsCalQuantities> kQuantityCaptions{
    "Ambient", "  Amb.2", "Cold Tar", "Amb.+N", "Tsys", "Noise D.", "Gain", "BT", "Dicke Co.", "Leakage"};

// Example: 45.5 and 180 give " 45.50° / 180.00°", each number padded to six characters with two
// decimals.
QString anglesText(double elevation, double azimuth) {
    return QString::asprintf("%6.2f\u00B0 / %6.2f\u00B0", elevation, azimuth);
}

// A sunken framed label with the given object name, used for every value panel.
QLabel* valuePanel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(80);
    return label;
}

// The caption goes in column 0, parented like the panel, and the panel goes in column 1; the panel
// is returned so the call can be assigned.
QLabel* captioned(QGridLayout* grid, int row, const char* caption, QLabel* panel) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption), panel->parentWidget()), row, 0);
    grid->addWidget(panel, row, 1);
    return panel;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// build must run before showView, which writes into the widgets that build creates.
TAbsCal::TAbsCal(Hooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("AbsCal"));
    setWindowTitle(QStringLiteral("Absolute Calibration"));
    setModal(false);
    build();
    showView();
}

// receiver counts from 1, while panels_ is indexed from 0. Row 0 holds the polarisation headers,
// so quantity q sits on row q + 1, and polarisation p (0 for H, 1 for V) sits in column p + 1.
QGroupBox* TAbsCal::buildReceiver(int receiver) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GBRec%1").arg(receiver));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("H-Pol."), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("V-Pol."), box), 0, 2);
    for (int q = 0; q < kAbsCalQuantities; ++q) {
        grid->addWidget(new QLabel(QString::fromLatin1(kQuantityCaptions[static_cast<size_t>(q)]), box), q + 1, 0);
        for (int p = 0; p < 2; ++p) {
            const auto quantity = static_cast<AbsCalQuantity>(q);
            QLabel* panel = valuePanel(box, text(absCalPanelName(receiver, p, quantity)));
            // Kept so that panel() and showView reach each label without a lookup by name.
            panels_[static_cast<size_t>(receiver - 1)][static_cast<size_t>(p)][static_cast<size_t>(q)] = panel;
            grid->addWidget(panel, q + 1, p + 1);
        }
    }
    return box;
}

void TAbsCal::build() {
    auto* receivers = new QGridLayout;
    auto* selection = new QHBoxLayout;
    for (int r = 1; r <= kAbsCalReceivers; ++r) {
        groups_[static_cast<size_t>(r - 1)] = buildReceiver(r);
        // Three boxes per row: receiver 4 lands on row (4 - 1) / 3 = 1, column (4 - 1) % 3 = 0.
        receivers->addWidget(groups_[static_cast<size_t>(r - 1)], (r - 1) / 3, (r - 1) % 3);
        auto* button = new QRadioButton(this);
        button->setObjectName(QStringLiteral("SelR%1").arg(r));
        select_[static_cast<size_t>(r - 1)] = button;
        selection->addWidget(button);
        // r is captured by value, so each button reports its own receiver.
        connect(button, &QRadioButton::clicked, this, [this, r] { SelRClick(r); });
    }
    // The first receiver starts selected.
    select_[0]->setChecked(true);
    selection->addStretch();

    auto* values = new QGridLayout;
    nitrogen_ = captioned(values, 0, "LN-Temp.", valuePanel(this, QStringLiteral("MAACLNTemp")));
    ambient_ = captioned(values, 1, "Dicke Temp.", valuePanel(this, QStringLiteral("MAACAmbTemp")));
    environment_ = captioned(values, 2, "Env. Temp.", valuePanel(this, QStringLiteral("ACEnvTemp")));
    angles_ = captioned(values, 3, "Elevation / Azimuth Angle", valuePanel(this, QStringLiteral("MAACElAng")));
    // Wide enough for the widest pair of angles the panel can show.
    angles_->setMinimumWidth(angles_->fontMetrics().horizontalAdvance(anglesText(-90.0, 359.99)) +
                             2 * angles_->frameWidth() + 2 * angles_->margin() + angles_->fontMetrics().averageCharWidth());
    timeOnLoad_ = captioned(values, 4, "Integration Ti.", valuePanel(this, QStringLiteral("MAACTimeOnLoad")));
    intTime_ = valuePanel(this, QStringLiteral("MAACIntTime"));
    // The integration-time value sits under the "Integration Ti." panel in column 1, without a
    // caption of its own.
    values->addWidget(intTime_, 5, 1);

    intTimeList_ = new QListWidget(this);
    intTimeList_->setObjectName(QStringLiteral("MAACIntTimeLB"));
    for (const char* item : kIntegrationItems) intTimeList_->addItem(QString::fromLatin1(item));
    intTimeList_->setMaximumHeight(110);
    // The clicked item's row is passed on, and MAACIntTimeLBClick maps it back to the item's text.
    connect(intTimeList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { MAACIntTimeLBClick(intTimeList_->row(item)); });

    autoPress_ = new QRadioButton(QStringLiteral("Automatic"), this);
    autoPress_->setObjectName(QStringLiteral("AutoPress"));
    autoPress_->setChecked(true);
    manualPress_ = new QRadioButton(QStringLiteral("Use P Value"), this);
    manualPress_->setObjectName(QStringLiteral("ManualPress"));
    pressureValue_ = new QLineEdit(QString::fromLatin1(kInitialPressureText), this);
    pressureValue_->setObjectName(QStringLiteral("PressureValue"));
    // editingFinished fires on Return or when the field loses focus, so leaving the field applies
    // the value.
    connect(pressureValue_, &QLineEdit::editingFinished, this, &TAbsCal::PressureValueExit);
    auto* pressure = new QHBoxLayout;
    pressure->addWidget(autoPress_);
    pressure->addWidget(manualPress_);
    pressure->addWidget(pressureValue_);

    elevation_ = new QLineEdit(this);
    elevation_->setObjectName(QStringLiteral("AbsCalElev"));
    azimuth_ = new QLineEdit(this);
    azimuth_->setObjectName(QStringLiteral("AbsCalAzi"));
    goto_ = new QPushButton(QStringLiteral("Go"), this);
    goto_->setObjectName(QStringLiteral("butAbsCalGoto"));
    connect(elevation_, &QLineEdit::editingFinished, this, &TAbsCal::AbsCalElevExit);
    connect(azimuth_, &QLineEdit::editingFinished, this, &TAbsCal::AbsCalAziExit);
    connect(goto_, &QPushButton::clicked, this, &TAbsCal::butAbsCalGotoClick);
    auto* position = new QHBoxLayout;
    position->addWidget(new QLabel(QStringLiteral("Calibration El. / Az.:"), this));
    position->addWidget(elevation_);
    position->addWidget(azimuth_);
    position->addWidget(goto_);

    calibrated_ = new QListWidget(this);
    calibrated_->setObjectName(QStringLiteral("MAACFrqLB"));
    // Sorted, so the modules appear in order whatever order the view lists them in.
    calibrated_->setSortingEnabled(true);
    calibrated_->setMaximumHeight(110);

    message_ = valuePanel(this, QStringLiteral("MAACMess"));
    start_ = new QPushButton(QStringLiteral("&Start Calibration"), this);
    start_->setObjectName(QStringLiteral("MAACStartBut"));
    proceed_ = new QPushButton(QStringLiteral("&Continue"), this);
    proceed_->setObjectName(QStringLiteral("MAACContBut2"));
    cancel_ = new QPushButton(QStringLiteral("Ca&ncel Calib."), this);
    cancel_->setObjectName(QStringLiteral("MAACCancelBut"));
    quit_ = new QPushButton(QStringLiteral("&Quit"), this);
    quit_->setObjectName(QStringLiteral("butQuit"));
    connect(start_, &QPushButton::clicked, this, &TAbsCal::MAACStartButClick);
    connect(proceed_, &QPushButton::clicked, this, &TAbsCal::MAACContBut2Click);
    connect(cancel_, &QPushButton::clicked, this, &TAbsCal::MAACCancelButClick);
    connect(quit_, &QPushButton::clicked, this, &QDialog::close);

    auto* side = new QVBoxLayout;
    side->addLayout(values);
    side->addWidget(intTimeList_);
    side->addWidget(new QLabel(QStringLiteral("Calibrated Modules"), this));
    side->addWidget(calibrated_);
    auto* top = new QHBoxLayout;
    top->addLayout(receivers, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {start_, proceed_, cancel_, quit_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addLayout(top);
    layout->addLayout(pressure);
    layout->addLayout(position);
    layout->addWidget(message_);
    layout->addLayout(buttons);
}

// receiver counts from 1 and polarisation is 0 or 1. Nothing checks the range, so callers must
// stay within the built panels.
QLabel* TAbsCal::panel(int receiver, int polarisation, AbsCalQuantity quantity) const {
    return panels_[static_cast<size_t>(receiver - 1)][static_cast<size_t>(polarisation)][static_cast<size_t>(quantity)];
}

// False when no linkUp hook is installed.
bool TAbsCal::connected() const { return hooks_.linkUp && hooks_.linkUp(); }

// Without a model hook, a default-built model is used.
ChannelModel TAbsCal::channelModel() const { return hooks_.model ? hooks_.model() : ChannelModel{}; }

std::vector<float> TAbsCal::frequencies() const {
    std::vector<float> list;
    const ChannelModel model = channelModel();
    // Bounded by both counts, so a model reporting more receivers than there are panel groups
    // yields only the first kAbsCalReceivers frequencies.
    for (int r = 0; r < model.receivers && r < kAbsCalReceivers; ++r) list.push_back(model.frequencies[size_t(r)]);
    return list;
}

void TAbsCal::showReceivers() {
    const ChannelModel model = channelModel();
    // Circular polarisation labels the pairs lcp/rcp; linear polarisation labels them h/v.
    const QString h = model.circular ? QStringLiteral("lcp") : QStringLiteral("h");
    const QString v = model.circular ? QStringLiteral("rcp") : QStringLiteral("v");
    for (int r = 0; r < kAbsCalReceivers; ++r) {
        const bool present = r < model.receivers;
        // Receivers beyond the model's count get an empty caption and are hidden along with their
        // radio buttons.
        const QString ghz = present ? text(frequencyText(model.frequencies[size_t(r)])).trimmed() + " GHz" : QString();
        groups_[size_t(r)]->setVisible(present);
        groups_[size_t(r)]->setTitle(QStringLiteral("%1 (%2 / %3)").arg(ghz, h, v));
        select_[size_t(r)]->setVisible(present);
        select_[size_t(r)]->setText(ghz);
    }
}

void TAbsCal::showView() {
    const AbsCalView& v = run_.view();
    // Every panel is written, including those of hidden receivers.
    for (size_t r = 0; r < panels_.size(); ++r)
        for (size_t p = 0; p < 2; ++p)
            for (size_t q = 0; q < size_t(kAbsCalQuantities); ++q) panels_[r][p][q]->setText(text(v.panels[r][p][q]));
    nitrogen_->setText(text(v.nitrogen));
    ambient_->setText(text(v.ambient));
    environment_->setText(text(v.environment));
    timeOnLoad_->setText(text(v.timeOnLoad));
    message_->setText(text(v.message));
    start_->setEnabled(v.start);
    proceed_->setEnabled(v.proceed);
    cancel_->setEnabled(v.cancel);
    quit_->setEnabled(v.quit);
    for (QRadioButton* b : select_) b->setEnabled(v.receivers);
    // Rebuilt on each call, so the list matches the view's modules exactly.
    calibrated_->clear();
    for (const auto& module : v.calibratedModules) calibrated_->addItem(text(module));
}

bool TAbsCal::connectedOrSay() {
    if (connected()) return true;
    if (hooks_.message) hooks_.message(QString::fromLatin1(kCalNotConnectedMessage));
    return false;
}

void TAbsCal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the owner at every show: the offset moves this rect's centre onto the centre of
    // the owner's geometry.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TAbsCal::FormShow() {
    showReceivers();
    const int item = integrationItemIndex(run_.integrationSeconds());
    intTimeList_->setCurrentRow(item);
    // integrationItemIndex must return a valid row, because the item is dereferenced without a
    // check.
    intTime_->setText(intTimeList_->item(item)->text());
    run_.show();
    // The angle panel stays blank until a reply brings angles.
    angles_->clear();
    // The fields are refilled from the stored configuration values.
    if (hooks_.elevation) elevation_->setText(text(absCalAngleText(hooks_.elevation())));
    if (hooks_.azimuth) azimuth_->setText(text(absCalAngleText(hooks_.azimuth())));
    showView();
}

void TAbsCal::MAACIntTimeLBClick(int row) {
    QListWidgetItem* item = intTimeList_->item(row);
    // A row without an item is ignored.
    if (!item) return;
    run_.setIntegrationSeconds(integrationSecondsOf(item->text().toStdString()));
    intTime_->setText(item->text());
}

void TAbsCal::SelRClick(int receiver) {
    run_.selectReceiver(receiver);
    select_[static_cast<size_t>(receiver - 1)]->setChecked(true);
}

void TAbsCal::PressureValueExit() {
    // The field text is replaced by the text the helper returns, so the shown value and pressure_
    // stay in step.
    const AbsCalFieldValue v = leaveAbsCalField(kPressureField, pressureValue_->text().toStdString(), pressure_);
    pressure_ = v.value;
    pressureValue_->setText(text(v.text));
}

void TAbsCal::AbsCalElevExit() {
    if (!hooks_.elevation) return;
    // A reference into the stored configuration, so assigning kept updates the configuration
    // directly.
    float& kept = hooks_.elevation();
    const AbsCalFieldValue v = leaveAbsCalField(kElevationField, elevation_->text().toStdString(), kept);
    kept = v.value;
    elevation_->setText(text(v.text));
}

void TAbsCal::AbsCalAziExit() {
    if (!hooks_.azimuth) return;
    float& kept = hooks_.azimuth();
    const AbsCalFieldValue v = leaveAbsCalField(kAzimuthField, azimuth_->text().toStdString(), kept);
    kept = v.value;
    azimuth_->setText(text(v.text));
}

void TAbsCal::MAACStartButClick() {
    if (!connectedOrSay()) return;
    // The pressure sent is the number the field shows, even when it was not left yet.
    const float pressure = static_cast<float>(
        leaveAbsCalField(kPressureField, pressureValue_->text().toStdString(), pressure_).value);
    const AbsoluteCalibrationRequest request = run_.start(manualPress_->isChecked(), pressure);
    showView();
    // The request is stored in the link's arguments before SEND_ABSCAL_INFO is queued.
    if (hooks_.setRequest) hooks_.setRequest(request);
    if (hooks_.queue) hooks_.queue(SEND_ABSCAL_INFO);
    // The poll switches to absolute calibration only after the request and the command are queued.
    if (hooks_.setOperatingMode) hooks_.setOperatingMode(kModeAbsoluteCalibration);
    // Set even when the setOperatingMode hook is missing, because mayClose checks both.
    modeTaken_ = true;
}

void TAbsCal::MAACContBut2Click() {
    if (!connectedOrSay()) return;
    if (hooks_.queue) hooks_.queue(ABSCAL_CONT);
    run_.proceeded();
    showView();
}

void TAbsCal::MAACCancelButClick() {
    if (!connectedOrSay()) return;
    if (hooks_.queue) hooks_.queue(ABSCAL_CANCEL);
    run_.cancelled();
    showView();
}

void TAbsCal::butAbsCalGotoClick() {
    if (!connectedOrSay()) return;
    const ChannelModel model = channelModel();
    // Without a positioner, the operator gets a message and nothing is queued.
    if (model.positionerPresent == 0) {
        if (hooks_.message) hooks_.message(QString::fromLatin1(kCalNoPositionerMessage));
        return;
    }
    // The target comes from the stored configuration values, that is, the field values as they
    // were last left, not the text being edited.
    if (hooks_.setGotoTarget && hooks_.elevation && hooks_.azimuth)
        hooks_.setGotoTarget(hooks_.elevation(), hooks_.azimuth());
    if (hooks_.queue) hooks_.queue(POSI_GOTO_ELAZ);
}

void TAbsCal::takeNitrogen(const LiquidNitrogenReply& reply) {
    run_.takeNitrogen(reply);
    showView();
}

void TAbsCal::takeStatus(const AbsoluteCalibrationStatusReply& reply) {
    // When run_.takeStatus returns false, nothing is redrawn.
    if (!run_.takeStatus(reply)) return;
    run_.display(frequencies());
    showView();
}

void TAbsCal::takeResults(const AbsoluteCalibrationResultReply& reply) {
    run_.takeResults(reply);
    // Results are always redrawn with the current frequency list.
    run_.display(frequencies());
    showView();
}

bool TAbsCal::mayClose() {
    // While run_ forbids closing, the operator is told to answer first and the window stays open.
    if (!run_.closeAllowed()) {
        if (hooks_.message) hooks_.message(QString::fromLatin1(kAnswerFirstMessage));
        return false;
    }
    // Only a window that took the poll gives it back: closing it unused must not end the
    // poll of a measurement that runs meanwhile.
    if (modeTaken_ && hooks_.setOperatingMode) hooks_.setOperatingMode(kModeStandby);
    // Cleared so that a later close without a new start does not set standby again.
    modeTaken_ = false;
    return true;
}

// Escape goes through reject, so it is held by the same check as closing the window.
void TAbsCal::reject() {
    if (mayClose()) QDialog::reject();
}

void TAbsCal::showAngles(float elevation, float azimuth) {
    angles_->setText(anglesText(elevation, azimuth));
}

void TAbsCal::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kalto
