/*
 * Runs the Adjust Azimuth window: it shows the station location, refreshes once a second the
 * positions of the sun, moon, planets and one typed star, and drives an adjustment scan on the
 * radiometer whose points are plotted and evaluated into a misalignment. While the window is
 * shown, the timer polls the link. With a GPS fix the station position and the host clock come
 * from the radiometer and the location fields are locked; without one the typed or archived
 * location is used. A scan starts with START_AZEL_ADJ after a refusal check, collects points from
 * adjustment data replies until the last one, and is then evaluated for the chosen receiver. The
 * toggle switches between azimuth and elevation scans and their texts.
 */
#include "gui/positioner/astronomy/tazimuthadjustment.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/host_config.h"
#include "app/operating_mode.h"
#include "common/cformat.h"
#include "common/leading_number.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/positioner/astronomy/tscanplot.h"
#include "gui/link/window_room.h"
#include "link/channel_model.h"
#include "link/command_codes.h"
#include "positioner/astronomy/location_fields.h"
#include "positioner/astronomy/sky_positions.h"

namespace kalto {

namespace {

// Period of the position refresh while the window is shown.
constexpr int kPositionIntervalMs = 1000;
// Both tables are indexed by body in the order skyPositions returns; index 0 must be the sun,
// because sunElevation_ is read from positions[0].
constexpr const char* kPanelNames[astro::kBodyCount] = {"SolarPos",   "MoonPos",    "MercuryPos", "VenusPos",
                                                         "MarsPos",    "JupiterPos", "SaturnPos",  "UranusPos",
                                                         "NeptunePos", "FixedStarPos"};
constexpr const char* kPanelLabels[astro::kBodyCount] = {"Sun:",     "Moon:",   "Mercury:", "Venus:",
                                                          "Mars:",    "Jupiter:", "Saturn:",  "Uranus:",
                                                          "Neptune:", "Star:"};

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string text(const QLineEdit* e) { return e->text().toStdString(); }

template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* field(const char* name, int width) {
    auto* e = named(new QLineEdit, name);
    e->setFixedWidth(width);
    return e;
}

// A fix needs all four: link up, a GPS receiver reported, a nonzero last fix and a position in the
// status.
bool gpsFix(const LinkState& s) {
    return s.linkUp && s.status.gpsPresent != 0 && s.status.lastGpsFix != 0 && s.status.hasPosition;
}

} // namespace

TAzimuthAdjustment::TAzimuthAdjustment(Services services, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), archive_(s_.files, s_.configDirectory) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("AzimuthAdjustment"));
    timer_ = new QTimer(this);
    timer_->setInterval(kPositionIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { LocTimerTimer(); });
    auto* layout = new QGridLayout(this);
    // The build functions must run before the lookups below, which find the group boxes by object
    // name; a missing box would hand a null pointer to addWidget.
    buildLocation();
    buildPositions();
    buildScan();
    layout->addWidget(findChild<QGroupBox*>(QStringLiteral("LocationBox")), 0, 0);
    layout->addWidget(findChild<QGroupBox*>(QStringLiteral("PositionBox")), 1, 0);
    layout->addWidget(findChild<QGroupBox*>(QStringLiteral("ScanBox")), 0, 1, 2, 1);
    // takeConfig needs the location fields from buildLocation, and applyModeTexts needs the labels
    // and toggle from buildScan, so both come last.
    takeConfig();
    applyModeTexts();
}

void TAzimuthAdjustment::buildLocation() {
    auto* box = named(new QGroupBox(tr("Station Location"), this), "LocationBox");
    auto* grid = new QGridLayout(box);
    const char* latNames[3] = {"LatDeg", "LatMin", "LatSec"};
    const char* lonNames[3] = {"LongDeg", "LongMin", "LongSec"};
    grid->addWidget(new QLabel(tr("Latitude:")), 0, 0);
    grid->addWidget(new QLabel(tr("Longitude:")), 1, 0);
    for (int i = 0; i < 3; ++i) {
        lat_[i] = field(latNames[i], 48);
        lon_[i] = field(lonNames[i], 48);
        grid->addWidget(lat_[i], 0, 1 + i);
        grid->addWidget(lon_[i], 1, 1 + i);
        // Leaving any degree, minute or second field re-reads all six fields and both letters, not
        // just that field.
        connect(lat_[i], &QLineEdit::editingFinished, this, [this] { LocationFieldExit(); });
        connect(lon_[i], &QLineEdit::editingFinished, this, [this] { LocationFieldExit(); });
    }
    latNS_ = field("LatNS", 28);
    lonEW_ = field("LongEW", 28);
    grid->addWidget(latNS_, 0, 4);
    grid->addWidget(lonEW_, 1, 4);
    connect(latNS_, &QLineEdit::editingFinished, this, [this] { HemisphereExit(); });
    connect(lonEW_, &QLineEdit::editingFinished, this, [this] { HemisphereExit(); });
    grid->addWidget(new QLabel(tr("Location:")), 2, 0);
    location_ = named(new QLineEdit, "Location");
    location_->setMaxLength(static_cast<int>(astro::kLocationNameField - 1));
    grid->addWidget(location_, 2, 1, 1, 4);
    connect(location_, &QLineEdit::editingFinished, this, [this] { LocationNameExit(); });
    archiveList_ = named(new QListWidget, "LocArchive");
    grid->addWidget(archiveList_, 3, 0, 1, 5);
    // currentRowChanged reports -1 when the list is emptied, and that is skipped; a double click
    // selects again the row that is already current.
    connect(archiveList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) LocArchiveSelect(row);
    });
    connect(archiveList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { LocArchiveSelect(archiveList_->row(item)); });
    addBut_ = named(new QPushButton(tr("&Add to Archive")), "AddToArchiveBut");
    overwriteBut_ = named(new QPushButton(tr("&Overwrite Entry")), "OverwriteEntryBut");
    deleteBut_ = named(new QPushButton(tr("&Delete From Archive")), "DelFromArchiveBut");
    auto* buttons = new QHBoxLayout;
    for (auto* b : {addBut_, overwriteBut_, deleteBut_}) buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 5);
    connect(addBut_, &QPushButton::clicked, this, [this] { AddToArchiveButClick(); });
    connect(overwriteBut_, &QPushButton::clicked, this, [this] { OverwriteEntryButClick(); });
    connect(deleteBut_, &QPushButton::clicked, this, [this] { DelFromArchiveButClick(); });
}

void TAzimuthAdjustment::buildPositions() {
    auto* box = named(new QGroupBox(tr("Positions (Elevation / Azimuth)"), this), "PositionBox");
    auto* grid = new QGridLayout(box);
    for (int b = 0; b < astro::kBodyCount; ++b) {
        grid->addWidget(new QLabel(QString::fromLatin1(kPanelLabels[b])), b, 0);
        panels_[b] = named(new QLabel, kPanelNames[b]);
        panels_[b]->setFrameShape(QFrame::Panel);
        panels_[b]->setFrameShadow(QFrame::Sunken);
        grid->addWidget(panels_[b], b, 1);
    }
    ra_ = field("AstroRA", 64);
    dec_ = field("AstroDecl", 64);
    // Default star coordinates; they are parsed again on every tick, so an edit changes the Star
    // panel from the next tick on.
    ra_->setText(QString::fromUtf8(" 100.0\u00b0"));
    dec_->setText(QString::fromUtf8(" 50.0\u00b0"));
    auto* star = new QHBoxLayout;
    star->addWidget(new QLabel(tr("RA:")));
    star->addWidget(ra_);
    star->addWidget(new QLabel(tr("Decl.:")));
    star->addWidget(dec_);
    grid->addLayout(star, astro::kBodyCount, 0, 1, 2);
    date_ = named(new QLabel, "Date");
    time_ = named(new QLabel, "Time");
    grid->addWidget(date_, astro::kBodyCount + 1, 0);
    grid->addWidget(time_, astro::kBodyCount + 1, 1);
    grid->addWidget(new QLabel(tr("Azimuth counted CW:")), astro::kBodyCount + 2, 0, 1, 2);
    grid->addWidget(new QLabel(tr("0\u00b0: North, 90\u00b0: East")), astro::kBodyCount + 3, 0, 1, 2);
    grid->addWidget(new QLabel(tr("180\u00b0: South, 270\u00b0: West")), astro::kBodyCount + 4, 0, 1, 2);
}

void TAzimuthAdjustment::buildScan() {
    auto* box = named(new QGroupBox(tr("Sun Scan"), this), "ScanBox");
    auto* grid = new QGridLayout(box);
    spanLabel_ = named(new QLabel, "SpanLabel");
    span_ = named(new QComboBox, "AziScanSpan");
    for (auto item : astro::spanItems()) span_->addItem(QString::fromUtf8(item.data(), int(item.size())));
    // Index 3 is the initial span; it selects something only if spanItems has at least four
    // entries.
    span_->setCurrentIndex(3);
    receiver_ = named(new QComboBox, "Rec");
    // A receiver change replots and, after a finished scan, evaluates again for that receiver.
    connect(receiver_, &QComboBox::currentIndexChanged, this, [this] { RecChange(); });
    start_ = named(new QPushButton(tr("Start Scan")), "butStartScan");
    terminate_ = named(new QPushButton(tr("Terminate Scan")), "butTermScan");
    // Enabled only while a scan runs; setScanControls keeps it opposite to the start controls.
    terminate_->setEnabled(false);
    toggle_ = named(new QPushButton, "ElAzToggleBut");
    connect(start_, &QPushButton::clicked, this, [this] { butStartScanClick(); });
    connect(terminate_, &QPushButton::clicked, this, [this] { butTermScanClick(); });
    connect(toggle_, &QPushButton::clicked, this, [this] { ElAzToggleButClick(); });
    misAlign_ = named(new QLabel, "MisAlign");
    misAlign_->setFrameShape(QFrame::Panel);
    misAlign_->setFrameShadow(QFrame::Sunken);
    misAlignLabel_ = named(new QLabel, "MisAlignLabel");
    elev_ = named(new QLabel, "Elev");
    azi_ = named(new QLabel, "Azi");
    plot_ = new TScanPlot;
    grid->addWidget(spanLabel_, 0, 0);
    grid->addWidget(span_, 0, 1);
    grid->addWidget(new QLabel(tr("Receiver:")), 1, 0);
    grid->addWidget(receiver_, 1, 1);
    grid->addWidget(start_, 2, 0);
    grid->addWidget(terminate_, 2, 1);
    grid->addWidget(toggle_, 3, 0, 1, 2);
    grid->addWidget(new QLabel(tr("Elevation:")), 4, 0);
    grid->addWidget(elev_, 4, 1);
    grid->addWidget(new QLabel(tr("Azimuth:")), 5, 0);
    grid->addWidget(azi_, 5, 1);
    grid->addWidget(plot_, 6, 0, 1, 2);
    grid->addWidget(misAlignLabel_, 7, 0, 1, 2);
    grid->addWidget(misAlign_, 8, 0, 1, 2);
}

void TAzimuthAdjustment::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each show reloads the archive list and shows the configured location unpadded; the immediate
    // tick then replaces the fields with the station position, padded.
    Load_Location_Archive();
    showLocation(latitude_, longitude_, false);
    // The first tick runs at once so the panels are filled without waiting a second.
    LocTimerTimer();
    timer_->start();
}

void TAzimuthAdjustment::hideEvent(QHideEvent* event) {
    timer_->stop(); // a running scan goes on on the radiometer
    QDialog::hideEvent(event);
}

// Runs at construction and on each configuration load; the station position falls back to the
// configured one until a tick finds a GPS fix.
void TAzimuthAdjustment::takeConfig() {
    latitude_ = s_.config.latitude;
    longitude_ = s_.config.longitude;
    stationLatitude_ = latitude_;
    stationLongitude_ = longitude_;
    location_->setText(QString::fromLatin1(s_.config.stationLocation.c_str()));
    showLocation(latitude_, longitude_, false);
}

// --- position display ---

void TAzimuthAdjustment::LocTimerTimer() {
    const LinkState link = s_.link();
    const bool fix = gpsFix(link);
    if (fix) {
        // With a fix the host clock is set from the radiometer's time on each tick, before utcNow
        // is read below, so the positions use that time.
        s_.setClock(decodeTimestamp(link.status.radiometerTime));
        stationLatitude_ = link.status.latitude;
        stationLongitude_ = link.status.longitude;
    } else {
        stationLatitude_ = latitude_;
        stationLongitude_ = longitude_;
    }
    // The location cannot be typed or archived while GPS supplies it.
    setLocationEditable(!fix);
    // Checked on every tick, but fillReceivers rebuilds the list only when the receiver count
    // changes.
    fillReceivers(link.model);
    showLocation(stationLatitude_, stationLongitude_, true);

    const CalendarTime now = s_.clock.utcNow();
    const astro::StarCoordinates star{leadingFloat(text(ra_)), leadingFloat(text(dec_))};
    const auto positions = astro::skyPositions(now, station(), star);
    for (int b = 0; b < astro::kBodyCount; ++b) panels_[b]->setText(qs(astro::panelText(positions[b])));
    // Kept for the start refusal check, which therefore judges the sun position from the last
    // tick.
    sunElevation_ = positions[0].elevation;
    time_->setText(qs(cformat("%02d|%02d|%02d", now.hour, now.minute, now.second)));
    date_->setText(qs(cformat("%02d|%02d|%d", now.day, now.month, now.year)));
}

void TAzimuthAdjustment::showLocation(double latitude, double longitude, bool padded) {
    using namespace astro;
    const Dms lat = toDms(latitude), lon = toDms(longitude);
    const int latValues[3] = {lat.degrees, lat.minutes, lat.seconds};
    const int lonValues[3] = {lon.degrees, lon.minutes, lon.seconds};
    // One formatter per field, in degree, minute and second order, matching latValues and
    // lonValues.
    std::string (*const formats[3])(int, bool) = {degreesText, minutesText, secondsText};
    // A field being typed in is left alone until it is left.
    auto put = [](QLineEdit* e, const std::string& t) {
        if (!e->hasFocus()) e->setText(QString::fromStdString(t));
    };
    for (int i = 0; i < 3; ++i) {
        put(lat_[i], formats[i](latValues[i], padded));
        put(lon_[i], formats[i](lonValues[i], padded));
    }
    put(latNS_, hemisphereLetter(Axis::Latitude, lat));
    put(lonEW_, hemisphereLetter(Axis::Longitude, lon));
}

void TAzimuthAdjustment::setLocationEditable(bool on) {
    for (auto* e : {lat_[0], lat_[1], lat_[2], lon_[0], lon_[1], lon_[2], latNS_, lonEW_, location_})
        e->setEnabled(on);
    for (auto* b : {addBut_, overwriteBut_, deleteBut_}) b->setEnabled(on);
}

void TAzimuthAdjustment::fillReceivers(const ChannelModel& model) {
    // The same count means no rebuild, even if the frequencies changed; the current choice is
    // kept.
    if (receiver_->count() == model.receivers) return;
    // Signals are blocked so that clearing and refilling the list does not call RecChange while it
    // is being rebuilt.
    const QSignalBlocker quiet(receiver_);
    receiver_->clear();
    for (int r = 0; r < model.receivers; ++r)
        receiver_->addItem(qs(frequencyText(model.frequencies[r])).trimmed() + QStringLiteral(" GHz"));
    // The first receiver is selected after a rebuild, or none when the model has no receivers.
    receiver_->setCurrentIndex(model.receivers > 0 ? 0 : -1);
}

// --- location entry ---

void TAzimuthAdjustment::LocationFieldExit() {
    using namespace astro;
    // The hemisphere letters are read with the numbers, so a hemisphere change also takes effect
    // here.
    const Dms lat = readDms(Axis::Latitude, text(lat_[0]), text(lat_[1]), text(lat_[2]), text(latNS_));
    const Dms lon = readDms(Axis::Longitude, text(lon_[0]), text(lon_[1]), text(lon_[2]), text(lonEW_));
    latitude_ = decimalDegrees(lat);
    longitude_ = decimalDegrees(lon);
    // The typed location goes straight into the configuration, narrowed to float.
    s_.config.latitude = static_cast<float>(latitude_);
    s_.config.longitude = static_cast<float>(longitude_);
    const int latValues[3] = {lat.degrees, lat.minutes, lat.seconds};
    const int lonValues[3] = {lon.degrees, lon.minutes, lon.seconds};
    std::string (*const formats[3])(int, bool) = {degreesText, minutesText, secondsText};
    // All six fields are rewritten, unpadded, from the values read back, so they show what was
    // stored rather than what was typed.
    for (int i = 0; i < 3; ++i) {
        lat_[i]->setText(qs(formats[i](latValues[i], false)));
        lon_[i]->setText(qs(formats[i](lonValues[i], false)));
    }
}

void TAzimuthAdjustment::HemisphereExit() {
    // Both letters are normalised by astro::hemisphere, then the whole location is read again.
    latNS_->setText(qs(astro::hemisphere(astro::Axis::Latitude, text(latNS_))));
    lonEW_->setText(qs(astro::hemisphere(astro::Axis::Longitude, text(lonEW_))));
    LocationFieldExit();
}

void TAzimuthAdjustment::LocationNameExit() {
    // Stored as Latin-1; toLatin1 replaces characters it cannot represent.
    s_.config.stationLocation = location_->text().toLatin1().toStdString();
}

// --- location archive ---

void TAzimuthAdjustment::Load_Location_Archive() {
    // Signals are blocked so that refilling the list does not select an entry and overwrite the
    // location.
    const QSignalBlocker quiet(archiveList_);
    archiveList_->clear();
    for (const auto& e : archive_.entries()) archiveList_->addItem(QString::fromLatin1(e.name.c_str()));
}

void TAzimuthAdjustment::LocArchiveSelect(int index) {
    // An index the archive has no entry for is ignored.
    const auto e = archive_.entry(index);
    if (!e) return;
    location_->setText(QString::fromLatin1(e->name.c_str()));
    latitude_ = e->latitude;
    longitude_ = e->longitude;
    s_.config.stationLocation = e->name;
    s_.config.latitude = e->latitude;
    s_.config.longitude = e->longitude;
    showLocation(latitude_, longitude_, false);
    // The main window's GPSPosition label is given the chosen station.
    s_.showStation(qs(astro::stationText(latitude_, longitude_)));
}

void TAzimuthAdjustment::AddToArchiveButClick() {
    // The entry takes its coordinates from latitude_ and longitude_, which the last field exit or
    // archive selection set.
    const astro::LocationEntry e{location_->text().toLatin1().toStdString(), static_cast<float>(latitude_),
                                 static_cast<float>(longitude_)};
    // A refused add shows no message.
    if (!archive_.add(e)) return;
    Load_Location_Archive();
    TOKMess::PMess(QStringLiteral("New location entry added to archive.| |Location Archive"), this);
}

void TAzimuthAdjustment::OverwriteEntryButClick() {
    const int index = archiveList_->currentRow();
    if (index < 0) return;
    if (!TYesNoDialog::decide(QStringLiteral("Are you sure to overwrite the current location entry?| |Overwrite"), this))
        return;
    const astro::LocationEntry e{location_->text().toLatin1().toStdString(), static_cast<float>(latitude_),
                                 static_cast<float>(longitude_)};
    if (!archive_.overwrite(index, e)) return;
    Load_Location_Archive();
    // Reloading clears the selection, so the overwritten row is selected again.
    archiveList_->setCurrentRow(index);
    TOKMess::PMess(QStringLiteral("Location entry has been overwritten successfully!| |Location Archive"), this);
}

void TAzimuthAdjustment::DelFromArchiveButClick() {
    const int index = archiveList_->currentRow();
    if (index < 0) return;
    if (!TYesNoDialog::decide(QStringLiteral("Are you sure to delete the current location entry?| |Delete"), this))
        return;
    // After deleting, the reloaded list has no row selected.
    archive_.remove(index);
    Load_Location_Archive();
}

// --- scan ---

void TAzimuthAdjustment::setScanControls(bool scanning) {
    // While scanning, the span, start and mode toggle are locked so the scan's geometry and mode
    // cannot change during it.
    span_->setEnabled(!scanning);
    start_->setEnabled(!scanning);
    toggle_->setEnabled(!scanning);
    terminate_->setEnabled(scanning);
}

void TAzimuthAdjustment::butStartScanClick() {
    // An empty refusal means astro::scanRefusal accepts the link state, the sun elevation from the
    // last tick and the positioner's presence.
    const std::string refusal = astro::scanRefusal(s_.link().linkUp, sunElevation_, s_.positionerPresent());
    if (!refusal.empty()) {
        TOKMess::PMess(qs(refusal), this);
        return;
    }
    setScanControls(true);
    // The span comes from the number at the start of the chosen item's text, e.g. an item starting
    // with 10 gives scanGeometry a span of 10.
    const auto geometry = astro::scanGeometry(static_cast<float>(leadingFloat(span_->currentText().toStdString())));
    misAlign_->clear();
    // The scan state is reset with the current mode before replot, so the plot is emptied for the
    // new scan.
    scan_.start(mode_, geometry);
    replot();
    scanning_ = true;
    finished_ = false;
    // The mode and the scan request are set before START_AZEL_ADJ is queued, so the queued command
    // finds the request in the arguments.
    s_.mode.set(kModeAdjustmentScan);
    s_.setScanRequest({static_cast<uint8_t>(mode_), geometry.points, geometry.span});
    s_.queue(START_AZEL_ADJ);
}

void TAzimuthAdjustment::showAngles(float elevation, float azimuth) {
    elev_->setText(qs(cformat(" %6.2f\u00b0", elevation)));
    azi_->setText(qs(cformat(" %6.2f\u00b0", azimuth)));
}

// The angles are shown from every reply, even outside a scan.
void TAzimuthAdjustment::adjustmentDataArrived(const AdjustmentDataReply& reply) {
    showAngles(reply.elevation, reply.azimuth);
    if (!reply.newPoint || !scanning_) return;
    // A point the scan refuses ends the handling; it is not plotted.
    if (!scan_.takePoint(reply.pointIndex, reply.pointAngle, reply.channels)) return;
    replot();
    if (!scan_.isLast(reply.pointIndex)) return;
    // The mode goes back to standby only if it is still the adjustment scan, so a mode changed
    // elsewhere in the meantime is kept.
    if (s_.mode.get() == kModeAdjustmentScan) s_.mode.set(kModeStandby);
    scanning_ = false;
    evaluate();
}

void TAzimuthAdjustment::evaluate() {
    // Evaluated for the chosen receiver; when there is no result the panel is left empty.
    const auto m = scan_.misalignment(receiver_->currentIndex());
    misAlign_->setText(m ? qs(astro::misalignmentText(mode_, *m)) : QString());
    setScanControls(false);
    finished_ = true;
}

// With no receiver selected (index -1), channel 0 is plotted.
void TAzimuthAdjustment::replot() { plot_->setPoints(scan_.plot(std::max(0, receiver_->currentIndex()))); }

void TAzimuthAdjustment::RecChange() {
    replot();
    // finished_ is set only by evaluate after a full scan, so changing the receiver during a scan
    // or after a termination only replots.
    if (finished_) evaluate();
}

void TAzimuthAdjustment::butTermScanClick() {
    // Without a link the scan is left as it is, with controls and flags unchanged.
    if (!s_.link().linkUp) {
        TOKMess::PMess(QStringLiteral("Not connected to radiometer!| |No Connection"), this);
        return;
    }
    if (!TYesNoDialog::decide(QStringLiteral("Are you sure to terminate the scan?| |Terminate"), this)) return;
    setScanControls(false);
    scanning_ = false;
    // A terminated scan is not evaluated, and the mode is not reset here; that waits for the
    // TERM_ADJ_SCAN reply, which calls scanTerminated.
    finished_ = false;
    s_.queue(TERM_ADJ_SCAN);
}

// The radiometer has ended the scan: the poll goes back to the status of standby.
void TAzimuthAdjustment::scanTerminated() {
    // Any other mode is left alone, as in adjustmentDataArrived.
    if (s_.mode.get() == kModeAdjustmentScan) s_.mode.set(kModeStandby);
}

void TAzimuthAdjustment::ElAzToggleButClick() {
    // Only mode_ and the texts change; the last scan's plot and result stay until the next start,
    // and the toggle is locked during a scan.
    mode_ = mode_ == astro::ScanMode::Azimuth ? astro::ScanMode::Elevation : astro::ScanMode::Azimuth;
    applyModeTexts();
}

void TAzimuthAdjustment::applyModeTexts() {
    // The mode texts are Latin-1 constants.
    const auto& t = astro::scanModeTexts(mode_);
    setWindowTitle(QString::fromLatin1(t.caption));
    spanLabel_->setText(QString::fromLatin1(t.spanLabel));
    misAlignLabel_->setText(QString::fromLatin1(t.resultLabel));
    toggle_->setText(QString::fromLatin1(t.toggle));
}

} // namespace kalto
