/*
 * Builds and drives the brightness temperature viewer window: a button row, the file panels, a
 * channel legend, cursor readouts and two ViewerChart widgets, temperatures above and angles
 * below. LoadFile hands the path to the BtViewer, then refreshes panels, legend and resolution box
 * and redraws. Redraw renders both chart images from the viewer's current view and the charts'
 * geometry, and puts them up only when neither render reports a changed file. Presses, moves and
 * releases on the temperature chart go through the ChartMouse state, whose actions show a rubber
 * band or a shift, or on release ask the viewer to zoom or move and then redraw. Resizes restart a
 * single-shot timer so that one redraw follows a burst of them, and an open polarisation
 * difference window is kept on the same file and time range.
 */
#include "gui/viewers/tbtdisp.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/cformat.h"
#include "gui/viewers/chart_painting.h"
#include "gui/viewers/tpoldifffile.h"
#include "gui/viewers/viewer_chart.h"
#include "gui/viewers/viewer_chart_images.h"
#include "gui/viewers/viewer_panels.h"
#include "gui/viewers/viewer_png.h"

namespace kalto {

namespace {
// Each start of the single-shot timer restarts it, so only the last resize in a burst redraws;
// e.g. three resizes 40 ms apart give one Redraw 100 ms after the third.
constexpr int kResizeDelayMs = 100;
constexpr int kChartBottomMargin = 30;

// Converts between Qt points and the core's PixelPoint, which the mouse state and the viewer take.
PixelPoint pixel(QPoint p) { return {p.x(), p.y()}; }
QPoint qpoint(PixelPoint p) { return {p.x, p.y}; }

// Holds the busy cursor for the life of a scope; the destructor restores it also when the guarded
// call throws, so each override is matched by one restore.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

// The controls are built first because the timer connections below need the chart pointers; the
// charts' resized signals and the window's own resizeEvent all start the same timer, whose timeout
// calls Redraw.
TBTDisp::TBTDisp(Files& files, QWidget* parent) : QWidget(parent, Qt::Window), files_(files), viewer_(files) {
    setObjectName(QStringLiteral("BTDisp"));
    setWindowTitle(QString::fromLatin1(kBtWindowTitle));
    buildControls();
    resizeTimer_ = new QTimer(this);
    resizeTimer_->setSingleShot(true);
    resizeTimer_->setInterval(kResizeDelayMs);
    connect(resizeTimer_, &QTimer::timeout, this, &TBTDisp::Redraw);
    for (ViewerChart* chart : {temperatureChart_, angleChart_})
        connect(chart, &ViewerChart::resized, resizeTimer_, qOverload<>(&QTimer::start));
    // updateButtons sets zoom out, resolution and polarisation from the viewer's state before any
    // file is loaded.
    resize(900, 700);
    updateButtons();
}

void TBTDisp::buildControls() {
    load_ = new QPushButton(QStringLiteral("&Load BT File"), this);
    zoomOut_ = new QPushButton(QStringLiteral("Zoom &Out"), this);
    polarisation_ = new QPushButton(QStringLiteral("&Polarisation Difference"), this);
    resolution_ = new QComboBox(this);
    // The entries follow trackResolutions() in order, so a combo index is used directly as an
    // index into that list, in ResolutionChange and showViewInPolDiff.
    for (const TrackResolution& r : trackResolutions()) resolution_->addItem(QString::fromLatin1(r.text));
    resolution_->setCurrentIndex(int(kDefaultTrackResolution));
    load_->setObjectName(QStringLiteral("LoadBT"));
    zoomOut_->setObjectName(QStringLiteral("ZoomOut"));
    polarisation_->setObjectName(QStringLiteral("PolDiff"));
    resolution_->setObjectName(QStringLiteral("TimeResolution"));
    connect(load_, &QPushButton::clicked, this, &TBTDisp::LoadBTButClick);
    connect(zoomOut_, &QPushButton::clicked, this, &TBTDisp::ZoomOutButClick);
    // currentIndexChanged also fires when code sets the index; showFile blocks it while it sets
    // the file's resolution.
    connect(resolution_, &QComboBox::currentIndexChanged, this, &TBTDisp::ResolutionChange);
    connect(polarisation_, &QPushButton::clicked, this, &TBTDisp::PolDiffButClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load_);
    buttons->addWidget(zoomOut_);
    buttons->addWidget(polarisation_);
    buttons->addSpacing(16);
    buttons->addWidget(new QLabel(QStringLiteral("TRK Resolution:"), this));
    buttons->addWidget(resolution_);
    buttons->addStretch();

    panels_ = new FilePanelsBox(this);

    auto* legend = new QGridLayout;
    for (size_t i = 0; i < channelLabels_.size(); ++i) {
        channelLabels_[i] = new QLabel(this);
        channelLabels_[i]->setObjectName(QStringLiteral("Ch%1").arg(i + 1));
        channelLabels_[i]->hide();
        // Label i goes to row i % 2, column i / 2, so the channels fill two rows column by column;
        // e.g. label 5 goes to row 1, column 2. They stay hidden until showFile gives them a
        // channel.
        legend->addWidget(channelLabels_[i], int(i % 2), int(i / 2));
    }
    auto* elevation = new QLabel(this);
    auto* azimuth = new QLabel(this);
    setLegend(elevation, toQColor(kElevationColour), QStringLiteral("Elevation"));
    setLegend(azimuth, toQColor(kAzimuthColour), QStringLiteral("Azimuth"));
    // The channel array holds 2 * kLabelledFrequencies labels in two rows, so column
    // kLabelledFrequencies is the first free one after them.
    legend->addWidget(elevation, 0, int(kLabelledFrequencies));
    legend->addWidget(azimuth, 1, int(kLabelledFrequencies));

    temperatureReadout_ = new QLabel(this);
    angleReadout_ = new QLabel(this);
    temperatureReadout_->setObjectName(QStringLiteral("TempReadout"));
    angleReadout_->setObjectName(QStringLiteral("AngleReadout"));
    auto* readouts = new QHBoxLayout;
    readouts->addWidget(new QLabel(QStringLiteral("Cursor:"), this));
    readouts->addWidget(temperatureReadout_);
    readouts->addWidget(angleReadout_);
    readouts->addStretch();

    temperatureChart_ = new ViewerChart(kChartBottomMargin, this);
    angleChart_ = new ViewerChart(kChartBottomMargin, this);
    temperatureChart_->setObjectName(QStringLiteral("TempChart"));
    angleChart_->setObjectName(QStringLiteral("AngleChart"));
    // The press is judged against the plot rectangle of the chart's geometry at that moment; the
    // ChartMouse turns it into an action that TempChartMouse carries out.
    connect(temperatureChart_, &ViewerChart::pressed, this, [this](QPoint p, bool doubleClick) {
        const ChartGeometry g = temperatureChart_->chartGeometry();
        TempChartMouse(mouse_.press(pixel(p), doubleClick, g.insidePlot(pixel(p))));
    });
    // Moves go through TempChartMouseMove, which updates the readouts before passing the move on.
    connect(temperatureChart_, &ViewerChart::moved, this, &TBTDisp::TempChartMouseMove);
    connect(temperatureChart_, &ViewerChart::released, this,
            [this](QPoint p) { TempChartMouse(mouse_.release(pixel(p))); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(panels_);
    layout->addLayout(legend);
    layout->addLayout(readouts);
    // Both charts get stretch 3, so they share extra height equally.
    layout->addWidget(temperatureChart_, 3);
    layout->addWidget(angleChart_, 3);
    png_ = addPngButton(*this, *buttons, 3, *legend, *angleChart_, QStringLiteral("BRT.png"));
}

bool TBTDisp::LoadFile(const QString& path) {
    // Drops any band or drag begun on the previous file before the viewer's contents change.
    mouse_.cancel();
    DisplayOutcome outcome;
    {
        // The wait cursor scope closes before any message box appears.
        WaitCursor wait;
        outcome = viewer_.load(path.toStdString());
    }
    // Buttons are refreshed before the outcome is judged, so they match the viewer's state
    // whatever load returned.
    updateButtons();
    switch (outcome) {
    case DisplayOutcome::NotValid: showViewerMessage(kBtNotValidMessage, this); return false;
    case DisplayOutcome::Inconsistent: showViewerMessage(kBtInconsistentMessage, this); return false;
    case DisplayOutcome::Shown: break;
    }
    // shownPath_ changes only here, after a successful load, so the polarisation window is handed
    // only files the viewer showed.
    shownPath_ = path;
    // An open polarisation difference window goes on with the file now shown.
    if (polDiff_ && polDiff_->isVisible()) polDiff_->showFile(shownPath_);
    showFile();
    Redraw();
    return true;
}

void TBTDisp::showFile() {
    panels_->show(viewer_.panels());
    const auto& labels = viewer_.info().channelLabels;
    for (size_t i = 0; i < channelLabels_.size(); ++i) {
        const bool shown = i < labels.size();
        if (shown) setLegend(channelLabels_[i], btCurveColour(int(i)), QString::fromStdString(labels[i]));
        channelLabels_[i]->setVisible(shown);
    }
    // Without the blocker, setCurrentIndex would call ResolutionChange and redraw ahead of
    // LoadFile's own Redraw.
    const QSignalBlocker quiet(resolution_);
    resolution_->setCurrentIndex(int(viewer_.resolution()));
}

void TBTDisp::updateButtons() {
    zoomOut_->setEnabled(viewer_.canZoomOut());
    // The resolution box is usable only for a TRK file on display; the polarisation button for any
    // displayed file.
    resolution_->setEnabled(viewer_.fileDisplayed() && viewer_.isTrack());
    polarisation_->setEnabled(viewer_.fileDisplayed());
}

void TBTDisp::Redraw() {
    // Both images are rendered before either is shown, so a file change seen by either render
    // leaves both charts on their previous pictures instead of mixing one new and one old.
    ChartImage temperatures, angles;
    {
        WaitCursor wait;
        temperatures = renderBtTemperatures(viewer_, temperatureChart_->chartGeometry());
        angles = renderBtAngles(viewer_, angleChart_->chartGeometry());
    }
    if (temperatures.outcome == DrawOutcome::FileChanged || angles.outcome == DrawOutcome::FileChanged) {
        // The file is no longer what was opened: keep the last picture.
        updateButtons();
        showViewerMessage(kBtInconsistentMessage, this);
        return;
    }
    temperatureChart_->setImage(temperatures.image);
    angleChart_->setImage(angles.image);
    // Zoom, move, zoom out and resolution change all end in this Redraw, so the polarisation
    // window follows each of them here.
    showViewInPolDiff();
}

void TBTDisp::showViewInPolDiff() {
    // Nothing is sent while that window is unmade or hidden; PolDiffButClick calls this again
    // after showing it, so a reopened window catches up.
    if (!polDiff_ || !polDiff_->isVisible() || !viewer_.fileDisplayed()) return;
    const BtView& view = viewer_.view();
    // The viewer's resolution index picks subSampleStep from the same list that fills the combo
    // box.
    polDiff_->followView(view.start, view.end, trackResolutions()[viewer_.resolution()].subSampleStep);
}

void TBTDisp::PolDiffButClick() {
    if (!viewer_.fileDisplayed()) return;
    const bool first = !polDiff_;
    // The window is made once and reused; each click reloads the shown file into it, which resets
    // it to the whole file until showViewInPolDiff below narrows it to the viewer's view.
    if (first) polDiff_ = new TPolDiffFile(files_, this);
    polDiff_->showFile(shownPath_);
    polDiff_->show();
    // Centred on the viewer's screen, not below the viewer, where it would leave the screen.
    const QScreen* s = screen();
    // Only the first showing is placed, so later clicks leave the window where the user put it.
    if (first && s) polDiff_->move(s->availableGeometry().center() - polDiff_->rect().center());
    polDiff_->raise();
    polDiff_->activateWindow();
    showViewInPolDiff();
}

void TBTDisp::LoadBTButClick() {
    const QString path = QFileDialog::getOpenFileName(this, QString::fromLatin1(kBtLoadCaption), dataDirectory_,
                                                      qtFileFilter(kBtLoadFilter));
    // An empty path means the dialog was cancelled, and nothing changes.
    if (!path.isEmpty()) LoadFile(path);
}

void TBTDisp::ZoomOutButClick() {
    // Redraws only when the viewer reports a changed view; the button is refreshed either way,
    // since zooming out may leave nothing more to undo.
    if (viewer_.zoomOut()) Redraw();
    updateButtons();
}

void TBTDisp::ResolutionChange(int index) {
    // The combo box reports -1 when it has no current item, which names no resolution.
    if (index < 0) return;
    viewer_.setResolution(size_t(index));
    // With no file displayed only the viewer's setting changes and nothing is drawn.
    if (viewer_.fileDisplayed()) Redraw();
}

void TBTDisp::TempChartMouse(const ChartMouseAction& a) {
    // Read once so that zoom and move map the action's endpoints with the chart's current size.
    const ChartGeometry g = temperatureChart_->chartGeometry();
    switch (a.kind) {
    case ChartMouseAction::None: return;
    case ChartMouseAction::BandStarted:
    // The band is drawn from the press point to the current point, in chart pixels.
    case ChartMouseAction::BandChanged: temperatureChart_->setBand(QRect(qpoint(a.from), qpoint(a.to))); return;
    case ChartMouseAction::BandFinished:
        temperatureChart_->setBand(std::nullopt);
        // Only a true result from the viewer redraws; the band is cleared in both cases.
        if (viewer_.zoom(g, a.from, a.to)) Redraw();
        updateButtons();
        return;
    // A pick-up only changes the cursor; the view itself moves at put-down.
    case ChartMouseAction::PickedUp: temperatureChart_->setCursor(Qt::ClosedHandCursor); return;
    case ChartMouseAction::Following:
        // The temperature image follows the pointer in both directions, the angle image only
        // sideways so both keep the same time under the same x; e.g. a drag from (100,50) to
        // (130,70) shifts them by (30,20) and (30,0).
        temperatureChart_->setShift(qpoint(a.to) - qpoint(a.from));
        angleChart_->setShift(QPoint(a.to.x - a.from.x, 0));
        return;
    case ChartMouseAction::PutDown:
        // Shifts are cleared before the move, so the charts show unshifted images whether or not a
        // redraw follows.
        temperatureChart_->unsetCursor();
        temperatureChart_->setShift({});
        angleChart_->setShift({});
        if (viewer_.move(g, a.from, a.to)) Redraw();
        updateButtons();
        return;
    }
}

// Both readouts take the temperature chart's y: the temperature from the current view's range, the
// angle from the geometry alone; the mouse state gets the move afterwards.
void TBTDisp::TempChartMouseMove(QPoint position) {
    const ChartGeometry g = temperatureChart_->chartGeometry();
    temperatureReadout_->setText(
        QString::fromStdString(cformat(kBtTemperatureReadout, btTemperatureAt(viewer_.view(), g, position.y()))));
    angleReadout_->setText(QString::fromStdString(cformat(kBtAngleReadout, btAngleAt(g, position.y()))));
    TempChartMouse(mouse_.move(pixel(position)));
}

QString TBTDisp::temperatureReadout() const { return temperatureReadout_->text(); }
QString TBTDisp::angleReadout() const { return angleReadout_->text(); }

void TBTDisp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Window resizes share the timer with the charts' resized signals.
    resizeTimer_->start();
}

void TBTDisp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show redraws at the current sizes, also when the window is shown again after being
    // hidden.
    Redraw();
}

} // namespace kalto
