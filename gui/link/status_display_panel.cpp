/*
 * Builds the main window's status panel as five group boxes of named value labels and fills them
 * from link state. Labels are found again by object name through field, so the names given in the
 * constructor are the keys that showStatus writes to. showConnection first shows or hides the
 * receiver rows for the channel model and then calls showStatus. showStatus stores the state,
 * re-enables the groups greyed by showLinkDown and writes the formatted texts. Because the last
 * state is kept, a change of temperature unit redraws the values at once.
 */
#include "gui/link/status_display_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>

#include "common/program_version.h"
#include "link/channel_model.h"
#include "link/status_report.h"

namespace kalto {

namespace {
QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// Yellow, and any value not matched in the switch, falls through to yellow.
const char* colourName(StabilityColour c) {
    switch (c) {
    case StabilityColour::Red: return "red";
    case StabilityColour::Green: return "green";
    case StabilityColour::Yellow: break;
    }
    return "yellow";
}

// The widest texts the status formats produce, digits at their widest.
constexpr const char* kTimeSample = "00:00:00  00.00.0000";
constexpr const char* kTemperatureSample = "-000.0\u00B0F";
constexpr const char* kAngleSample = " -000.00\u00B0";

// A value field is never narrower than the longest text its format can produce.
void fitText(QLabel* label, const char* widest) {
    // The minimum width is the sample's width in the label's own font plus a 6-pixel margin, so a
    // field does not resize as digits change.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromUtf8(widest)) + 6);
}

// A field keeps its text where the display leaves it unchanged.
void setIfGiven(QLabel* label, const std::string& text) {
    if (!text.empty()) label->setText(qs(text));
}
}

StatusDisplayPanel::StatusDisplayPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("StatusDisplayPanel"));
    // Three columns, the small groups stacked, so that the panel leaves room for the
    // measurement panel beside it from 1280 pixels on.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* radiometer = new QGroupBox(tr("Radiometer"), this);
    // The fourth argument is the object name the field is later looked up by; the last is only a
    // width sample and is never shown as text.
    addField(radiometer, 0, tr("Time:"), "RadClock", kTimeSample);
    addField(radiometer, 1, tr("Main Controller:"), "MainController", "no response");
    // An empty caption makes the value span both grid columns, because the version text carries
    // its own caption.
    addField(radiometer, 2, QString(), "SoftwareVersion", "Software Version: 00.00");
    addField(radiometer, 3, tr("Disk Space:"), "DiskSpace", "0000000 MB");

    auto* gps = new QGroupBox(tr("GPS"), this);
    addField(gps, 0, tr("Status:"), "GPSStatus", "No GPS-Receiver!");
    addField(gps, 1, tr("Position:"), "GPSPosition", "00\u00B000'00\" S, 000\u00B000'00\" W");
    addField(gps, 2, tr("Pos. Update:"), "GPSPositionUpdate", kTimeSample);
    addField(gps, 3, tr("Time Update:"), "GPSTimeUpdate", kTimeSample);

    auto* environment = new QGroupBox(tr("Environment"), this);
    addField(environment, 0, tr("Rain:"), "Rain", "NO RAIN");
    addField(environment, 1, tr("Temperature:"), "EnvTemperature", kTemperatureSample);
    addField(environment, 2, tr("Pressure:"), "Pressure", "0000.0 hPa");

    auto* positioner = new QGroupBox(tr("Positioner"), this);
    addField(positioner, 0, tr("State:"), "Positioner", "no response");
    // Elevation and azimuth start with the no-angle text, because setIfGiven leaves them untouched
    // until a status provides angle texts.
    addField(positioner, 1, tr("Elevation:"), "Elevation", kAngleSample)->setText(QString::fromLatin1(kNoAngleText));
    addField(positioner, 2, tr("Azimuth:"), "Azimuth", kAngleSample)->setText(QString::fromLatin1(kNoAngleText));

    auto* receivers = new QGroupBox(tr("Receivers"), this);
    auto* grid = new QGridLayout(receivers);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(tr("Frequency"), receivers), 0, 0);
    grid->addWidget(new QLabel(tr("Temperature"), receivers), 0, 1);
    grid->addWidget(new QLabel(tr("Stability"), receivers), 0, 2, 1, 2);
    // Each receiver row starts hidden with a yellow indicator; relabel later shows only the rows
    // the channel model has.
    for (int i = 0; i < kShownReceivers; ++i) {
        ReceiverRow& r = receivers_[i];
        r.frequency = new QLabel(receivers);
        r.temperature = new QLabel(receivers);
        r.indicator = new QLabel(receivers);
        r.stability = new QLabel(receivers);
        r.frequency->setObjectName(QStringLiteral("Receiver%1Frequency").arg(i + 1));
        r.temperature->setObjectName(QStringLiteral("Receiver%1Temperature").arg(i + 1));
        r.indicator->setObjectName(QStringLiteral("Receiver%1Indicator").arg(i + 1));
        r.stability->setObjectName(QStringLiteral("Receiver%1Stability").arg(i + 1));
        fitText(r.temperature, kTemperatureSample);
        fitText(r.stability, "00.000 K");
        r.indicator->setFixedSize(14, 14);
        // The colour property mirrors the style sheet, so stabilityColourName can read the colour
        // back without parsing the style.
        r.indicator->setProperty("colour", QStringLiteral("yellow"));
        r.indicator->setStyleSheet(QStringLiteral("background-color: yellow; border: 1px solid gray;"));
        grid->addWidget(r.frequency, i + 1, 0);
        grid->addWidget(r.temperature, i + 1, 1);
        grid->addWidget(r.indicator, i + 1, 2);
        grid->addWidget(r.stability, i + 1, 3);
        for (QLabel* l : {r.frequency, r.temperature, r.indicator, r.stability}) l->setVisible(false);
    }

    layout->addWidget(radiometer, 0, 0);
    layout->addWidget(gps, 1, 0);
    layout->addWidget(environment, 0, 1);
    layout->addWidget(positioner, 1, 1);
    // The receivers group spans both rows of the third column.
    layout->addWidget(receivers, 0, 2, 2, 1);
    // groups_ is the list that showLinkDown disables and showStatus re-enables; a group left out
    // would stay active while the values are stale.
    for (QGroupBox* g : {radiometer, gps, environment, positioner, receivers}) groups_.push_back(g);
}

QLabel* StatusDisplayPanel::addField(QGroupBox* group, int row, const QString& caption, const char* name,
                                     const char* widest) {
    // A group's grid is created with its first field and reused for later fields; each field goes
    // into the row index it is given.
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    if (!grid) {
        grid = new QGridLayout(group);
        grid->setVerticalSpacing(2);
    }
    auto* value = new QLabel(group);
    value->setObjectName(QString::fromLatin1(name));
    fitText(value, widest);
    if (caption.isEmpty()) {
        grid->addWidget(value, row, 0, 1, 2);
        return value;
    }
    grid->addWidget(new QLabel(caption, group), row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

// The lookup searches all descendants by object name and returns null for an unknown name; the
// callers in this file pass only names created in the constructor.
QLabel* StatusDisplayPanel::field(const char* name) const { return findChild<QLabel*>(QString::fromLatin1(name)); }

// isHidden is used rather than isVisible, so the answer reflects the row even while the panel
// itself is not on screen.
bool StatusDisplayPanel::receiverShown(int index) const { return !receivers_[index].frequency->isHidden(); }

QString StatusDisplayPanel::receiverLabel(int index) const { return receivers_[index].frequency->text(); }

QString StatusDisplayPanel::stabilityColourName(int index) const {
    return receivers_[index].indicator->property("colour").toString();
}

void StatusDisplayPanel::setTemperatureUnit(TemperatureUnit unit) {
    unit_ = unit;
    // The panel redraws from the stored state only once a status has arrived; before that the unit
    // is only remembered.
    if (haveState_) showStatus(last_);
}

void StatusDisplayPanel::relabel(const ChannelModel& model) {
    for (int i = 0; i < kShownReceivers; ++i) {
        // Example: a model with 4 receivers shows rows 0 to 3 and hides rows 4 and 5; a count of 6
        // or more shows all six.
        const bool shown = i < model.receivers;
        ReceiverRow& r = receivers_[i];
        for (QLabel* l : {r.frequency, r.temperature, r.indicator, r.stability}) l->setVisible(shown);
        if (shown) r.frequency->setText(qs(mainFrequencyLabel(model.frequencies[i])));
    }
}

void StatusDisplayPanel::showConnection(const LinkState& state) {
    relabel(state.model);
    field("MainController")->setText(state.model.mainControllerResponding ? tr("responding") : tr("no response"));
    // The version shown is the program's own constant with two decimals, not a value from the
    // radiometer.
    field("SoftwareVersion")->setText(QString::asprintf("Software Version: %4.2f", kProgramVersion));
    showStatus(state);
}

void StatusDisplayPanel::showLinkDown() {
    // Repeated calls while already stale return at once, so the groups are disabled and given
    // tooltips only once.
    if (stale_) return;
    stale_ = true;
    for (QGroupBox* g : groups_) {
        g->setEnabled(false);
        g->setToolTip(tr("No link to the radiometer: the values are those of the last status reply"));
    }
}

void StatusDisplayPanel::showStatus(const LinkState& state) {
    last_ = state;
    haveState_ = true;
    // std::exchange clears stale_ and returns its old value, so the groups are re-enabled and
    // their tooltips cleared only on the first status after a link-down.
    if (std::exchange(stale_, false))
        for (QGroupBox* g : groups_) {
            g->setEnabled(true);
            g->setToolTip(QString());
        }
    const StatusTexts t = formatStatus(state.status, unit_);
    field("RadClock")->setText(qs(t.clock));
    field("GPSStatus")->setText(qs(t.gpsStatus));
    field("GPSPosition")->setText(qs(t.position));
    setIfGiven(field("GPSPositionUpdate"), t.positionUpdate);
    setIfGiven(field("GPSTimeUpdate"), t.timeUpdate);
    field("Rain")->setText(qs(t.rain));
    field("Positioner")->setText(qs(t.positioner));
    setIfGiven(field("Elevation"), t.elevation);
    setIfGiven(field("Azimuth"), t.azimuth);
    // Rows are written only up to the smaller of six and the formatted receiver count; rows beyond
    // that keep their earlier texts.
    for (int i = 0; i < kShownReceivers && i < t.receivers; ++i) {
        ReceiverRow& r = receivers_[i];
        r.temperature->setText(qs(t.receiverTemperature[i]));
        r.stability->setText(qs(t.receiverStability[i]));
        const QString colour = QString::fromLatin1(colourName(t.stabilityColours[i]));
        r.indicator->setProperty("colour", colour);
        r.indicator->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour));
    }
    field("EnvTemperature")->setText(qs(t.environment));
    field("Pressure")->setText(qs(t.pressure));
    field("DiskSpace")->setText(qs(t.diskSpace));
}

} // namespace kalto
