/*
 * Builds and drives the housekeeping viewer window: pressure, temperature and stability charts
 * stacked over one time axis, a rain strip above the stability chart, a per-receiver legend and
 * cursor readouts. LoadFile hands the path to the HkViewer and refreshes panels and legend; Redraw
 * renders all three charts and the strip and shows them only if none reports a changed file. Each
 * chart has its own ChartMouse in mice_, indexed like charts_ by HkChart, and only rubber-band
 * zooms are acted on. Resizes of the window, the charts or the strip restart one single-shot
 * timer, so a burst of them ends in one redraw.
 */
#include "gui/viewers/tsensdisp.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/cformat.h"
#include "gui/viewers/chart_painting.h"
#include "gui/viewers/viewer_chart.h"
#include "gui/viewers/viewer_chart_images.h"
#include "gui/viewers/viewer_panels.h"
#include "gui/viewers/viewer_png.h"

namespace kalto {

namespace {
// Each start restarts the single-shot timer; e.g. resizes 40 ms apart redraw once, 100 ms after
// the last.
constexpr int kResizeDelayMs = 100;
// Pressure and temperature share the time axis drawn under the stability chart.
constexpr int kUpperChartMargin = 6;
// Only the stability chart, the bottom one, gets this margin for the time labels.
constexpr int kTimeAxisMargin = 30;
// The rain strip keeps this fixed height and takes no share of extra space.
constexpr int kRainStripHeight = 14;

// Converts between Qt points and the core's PixelPoint used by the mouse states and the viewer.
PixelPoint pixel(QPoint p) { return {p.x(), p.y()}; }
QPoint qpoint(PixelPoint p) { return {p.x, p.y}; }

// Holds the busy cursor for a scope; the destructor restores it also when the guarded call throws.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Order in which charts are built, laid out top to bottom, rendered and set.
constexpr HkChart kCharts[] = {HkChart::Pressure, HkChart::Temperature, HkChart::Stability};
} // namespace

// The controls are built before the timer so the chart and strip pointers exist for its
// connections.
TSENSDisp::TSENSDisp(Files& files, QWidget* parent) : QWidget(parent, Qt::Window), viewer_(files) {
    setObjectName(QStringLiteral("SENSDisp"));
    setWindowTitle(QString::fromLatin1(kHkWindowTitle));
    buildControls();
    resizeTimer_ = new QTimer(this);
    resizeTimer_->setSingleShot(true);
    resizeTimer_->setInterval(kResizeDelayMs);
    connect(resizeTimer_, &QTimer::timeout, this, &TSENSDisp::Redraw);
    for (ViewerChart* c : charts_) connect(c, &ViewerChart::resized, resizeTimer_, qOverload<>(&QTimer::start));
    // The rain strip is not in charts_, so its resize is connected on its own.
    connect(rain_, &ViewerChart::resized, resizeTimer_, qOverload<>(&QTimer::start));
    resize(900, 760);
    // Starts disabled since no file is loaded yet.
    zoomOut_->setEnabled(false);
}

void TSENSDisp::buildControls() {
    load_ = new QPushButton(QStringLiteral("&Load HKD Chart"), this);
    zoomOut_ = new QPushButton(QStringLiteral("Zoom &Out"), this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    load_->setObjectName(QStringLiteral("LoadHKD"));
    zoomOut_->setObjectName(QStringLiteral("ZoomOut"));
    close_->setObjectName(QStringLiteral("Close"));
    connect(load_, &QPushButton::clicked, this, &TSENSDisp::LoadHKDButClick);
    connect(zoomOut_, &QPushButton::clicked, this, &TSENSDisp::ZoomOutButClick);
    connect(close_, &QPushButton::clicked, this, &TSENSDisp::CloseButClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load_);
    buttons->addWidget(zoomOut_);
    buttons->addStretch();
    buttons->addWidget(close_);

    panels_ = new FilePanelsBox(this);

    auto* legend = new QGridLayout;
    auto* environment = new QLabel(this);
    // Row 0 lists temperatures with the environment entry in column 1, row 1 stabilities; receiver
    // k takes column k + 2 in both rows, e.g. receiver 0 column 2.
    setLegend(environment, toQColor(kEnvironmentColour), QStringLiteral("Environment"));
    legend->addWidget(new QLabel(QStringLiteral("Temperatures:"), this), 0, 0);
    legend->addWidget(new QLabel(QStringLiteral("Stabilities:"), this), 1, 0);
    legend->addWidget(environment, 0, 1);
    for (size_t k = 0; k < kLabelledFrequencies; ++k) {
        temperatureLabels_[k] = new QLabel(this);
        stabilityLabels_[k] = new QLabel(this);
        temperatureLabels_[k]->setObjectName(QStringLiteral("TRec%1").arg(k + 1));
        stabilityLabels_[k]->setObjectName(QStringLiteral("SRec%1").arg(k + 1));
        temperatureLabels_[k]->hide();
        stabilityLabels_[k]->hide();
        legend->addWidget(temperatureLabels_[k], 0, int(k) + 2);
        legend->addWidget(stabilityLabels_[k], 1, int(k) + 2);
    }

    valueReadout_ = new QLabel(this);
    timeReadout_ = new QLabel(this);
    dateReadout_ = new QLabel(this);
    valueReadout_->setObjectName(QStringLiteral("ValueReadout"));
    timeReadout_->setObjectName(QStringLiteral("TimeReadout"));
    dateReadout_->setObjectName(QStringLiteral("DateReadout"));
    auto* readouts = new QHBoxLayout;
    readouts->addWidget(new QLabel(QStringLiteral("Cursor:"), this));
    readouts->addWidget(valueReadout_);
    readouts->addWidget(new QLabel(QStringLiteral("Time:"), this));
    readouts->addWidget(timeReadout_);
    readouts->addWidget(new QLabel(QStringLiteral("Date:"), this));
    readouts->addWidget(dateReadout_);
    readouts->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(panels_);
    layout->addLayout(legend);
    layout->addLayout(readouts);
    const char* names[] = {"PressChart", "TempChart", "StabChart"};
    for (HkChart c : kCharts) {
        auto* chart = new ViewerChart(c == HkChart::Stability ? kTimeAxisMargin : kUpperChartMargin, this);
        chart->setObjectName(QString::fromLatin1(names[size_t(c)]));
        charts_[size_t(c)] = chart;
        // The lambdas capture the chart's HkChart, so one handler serves all three charts, each
        // through its own mice_ entry; a press is judged against that chart's plot at the moment
        // of the press.
        connect(chart, &ViewerChart::pressed, this, [this, c, chart](QPoint p, bool doubleClick) {
            ChartMouseEvent(c, mice_[size_t(c)].press(pixel(p), doubleClick, chart->chartGeometry().insidePlot(pixel(p))));
        });
        connect(chart, &ViewerChart::moved, this, [this, c](QPoint p) { ChartMouseMove(c, p); });
        connect(chart, &ViewerChart::released, this,
                [this, c](QPoint p) { ChartMouseEvent(c, mice_[size_t(c)].release(pixel(p))); });
        if (c == HkChart::Stability) {
            // Added just before the stability chart, so it sits between the temperature and
            // stability charts.
            rain_ = new ViewerChart(0, this);
            rain_->setObjectName(QStringLiteral("RainStrip"));
            rain_->setMinimumHeight(kRainStripHeight);
            rain_->setFixedHeight(kRainStripHeight);
            layout->addWidget(rain_);
        }
        // Stretches 2, 2 and 3 share extra height between pressure, temperature and stability in
        // that ratio.
        layout->addWidget(chart, c == HkChart::Stability ? 3 : 2);
    }
    png_ = addPngButton(*this, *buttons, 2, *legend, *charts_[size_t(HkChart::Stability)], QStringLiteral("HKD.png"));
}

bool TSENSDisp::LoadFile(const QString& path) {
    // All three mouse states are cancelled, so no band begun on any chart carries over to the new
    // file.
    for (auto& m : mice_) m.cancel();
    DisplayOutcome outcome;
    {
        WaitCursor wait;
        outcome = viewer_.load(path.toStdString());
    }
    // Set before the outcome is judged, so the button matches the viewer whatever load returned.
    zoomOut_->setEnabled(viewer_.canZoomOut());
    switch (outcome) {
    case DisplayOutcome::NotValid: showViewerMessage(kHkNotValidMessage, this); return false;
    case DisplayOutcome::Inconsistent: showViewerMessage(kHkInconsistentMessage, this); return false;
    case DisplayOutcome::Shown: break;
    }
    showFile();
    Redraw();
    return true;
}

void TSENSDisp::showFile() {
    panels_->show(viewer_.panels());
    const auto& labels = viewer_.info().frequencyLabels;
    // Only the first kLabelledFrequencies labels get legend entries; receiver k is coloured with
    // receiverColour(k + 1), as that function counts from 1 while k counts from 0.
    for (size_t k = 0; k < kLabelledFrequencies; ++k) {
        const bool shown = k < labels.size();
        if (shown) {
            const QString text = QString::fromStdString(labels[k]);
            setLegend(temperatureLabels_[k], toQColor(receiverColour(uint32_t(k + 1))), text);
            setLegend(stabilityLabels_[k], toQColor(receiverColour(uint32_t(k + 1))), text);
        }
        temperatureLabels_[k]->setVisible(shown);
        stabilityLabels_[k]->setVisible(shown);
    }
}

void TSENSDisp::Redraw() {
    // All images are rendered before any is set, and changed collects FileChanged from each
    // render, so one changed render leaves every chart and the strip on their previous pictures.
    std::array<ChartImage, kHkChartCount> images;
    ChartImage rain;
    bool changed = false;
    {
        WaitCursor wait;
        for (HkChart c : kCharts) {
            images[size_t(c)] = renderHkChart(viewer_, c, charts_[size_t(c)]->chartGeometry());
            changed = changed || images[size_t(c)].outcome == DrawOutcome::FileChanged;
        }
        rain = renderHkRain(viewer_, rain_->chartGeometry());
        changed = changed || rain.outcome == DrawOutcome::FileChanged;
    }
    if (changed) {
        // Zoom out is the only control here that depends on the viewer's state.
        zoomOut_->setEnabled(viewer_.canZoomOut());
        showViewerMessage(kHkInconsistentMessage, this);
        return;
    }
    for (HkChart c : kCharts) charts_[size_t(c)]->setImage(images[size_t(c)].image);
    rain_->setImage(rain.image);
}

void TSENSDisp::LoadHKDButClick() {
    const QString path = QFileDialog::getOpenFileName(this, QString::fromLatin1(kHkLoadCaption), dataDirectory_,
                                                      qtFileFilter(kHkLoadFilter));
    if (!path.isEmpty()) LoadFile(path);
}

void TSENSDisp::ZoomOutButClick() {
    if (viewer_.zoomOut()) Redraw();
    // Refreshed either way, since zooming out may leave nothing more to undo.
    zoomOut_->setEnabled(viewer_.canZoomOut());
}

void TSENSDisp::CloseButClick() { close(); }

void TSENSDisp::ChartMouseEvent(HkChart which, const ChartMouseAction& a) {
    // A band is drawn on the chart it began on, and the viewer gets that chart's identity and
    // geometry to map the band's corners.
    ViewerChart* chart = charts_[size_t(which)];
    switch (a.kind) {
    case ChartMouseAction::BandStarted:
    case ChartMouseAction::BandChanged: chart->setBand(QRect(qpoint(a.from), qpoint(a.to))); return;
    case ChartMouseAction::BandFinished:
        chart->setBand(std::nullopt);
        // Only a true result from the viewer redraws; the band is cleared in both cases.
        if (viewer_.zoom(which, chart->chartGeometry(), a.from, a.to)) Redraw();
        zoomOut_->setEnabled(viewer_.canZoomOut());
        return;
    default: return; // this viewer carries no views
    }
}

void TSENSDisp::ChartMouseMove(HkChart which, QPoint position) {
    // The value readout uses that chart's own readout format and the current view's range at y;
    // time and date map x through the view's time range and this chart's geometry.
    const ChartGeometry g = charts_[size_t(which)]->chartGeometry();
    const HkView& v = viewer_.view();
    valueReadout_->setText(QString::fromStdString(
        cformat(hkChartRule(which).readoutFormat, hkValueAt(v, which, g, position.y()))));
    const double t = TimeScale{v.time.start, v.time.end, g}.timeAt(position.x());
    timeReadout_->setText(readoutTime(t));
    dateReadout_->setText(readoutDate(t));
    // The mouse state gets the move after the readouts are updated.
    ChartMouseEvent(which, mice_[size_t(which)].move(pixel(position)));
}

QString TSENSDisp::valueReadout() const { return valueReadout_->text(); }
QString TSENSDisp::timeReadout() const { return timeReadout_->text(); }
QString TSENSDisp::dateReadout() const { return dateReadout_->text(); }

void TSENSDisp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Window resizes share the timer with the charts' and strip's resized signals.
    resizeTimer_->start();
}

void TSENSDisp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show redraws at the current sizes, also when the window is shown again after being
    // hidden.
    Redraw();
}

} // namespace kalto
