/*
 * Shows the polarisation difference of a brightness temperature file in its own window, as a chart
 * drawn with the live charts' axis, frame and curve helpers. TPolDiffFile loads the path into its
 * PolDiffFile, rebuilds the frequency legend and hands a time range to its TPolDiffFileChart,
 * which rounds that range out to whole seconds and redraws. Each whole repaint asks the file for a
 * picture of that range at the chart's width and keeps it; the window's state label is then filled
 * from the picture the chart last drew.
 */
#include "gui/viewers/tpoldifffile.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "datafiles/live/chart_texts.h"
#include "gui/datafiles/live/live_chart_painting.h"
#include "gui/viewers/viewer_panels.h"
#include "gui/viewers/viewer_png.h"

namespace kalto {

namespace {
constexpr const char* kWindowTitle = "Polarisation Difference Data";
// Which difference is drawn; the file does not record whether its pairs are linear or
// circular.
constexpr const char* kDifferenceNote = "PD = second polarisation - first: V - H, or RCP - LCP";

// Receiver r takes the colour of channel 2r, e.g. receiver 1 that of channel 2; the curves and the
// legend both use this.
QColor pdColour(int receiver) { return channelColour(2 * receiver); }
} // namespace

TPolDiffFileChart::TPolDiffFileChart(const PolDiffFile& file, QWidget* parent) : ChartCanvas(parent), file_(file) {
    setObjectName(QStringLiteral("PDFileChart"));
    setMinimumSize(300, 160);
}

// The live charts place samples by whole-second windows; the viewer's range, which a
// zoom may leave between seconds, is taken to the seconds around it so that the time
// axis and the curves share one mapping.
void TPolDiffFileChart::setRange(double start, double end, uint32_t subSampleStep) {
    start_ = int64_t(std::floor(start));
    // end is at least one second past start, so a short or inverted range still has width; e.g.
    // 10.4 to 10.6 gives 10 to 11, and 5 to 5 gives 5 to 6.
    end_ = std::max(int64_t(std::ceil(end)), start_ + 1);
    subSampleStep_ = subSampleStep;
    redrawWhole();
}

void TPolDiffFileChart::paintWhole(QPainter& painter, QSize size) {
    const QRectF plot = livePlotRect(size);
    // The picture is computed for the current width with the left margin, so its x values are used
    // as pixel x directly; it is kept as shown_ for shownPicture and showState.
    shown_ = file_.picture(PolDiffFrame{double(start_), double(end_), size.width(), kChartLeftMargin}, subSampleStep_);
    // The value axis takes its bottom and top from the picture, so the scale fits what this range
    // holds.
    const VerticalScale scale = liveVerticalScale(shown_.axis.bottom, shown_.axis.top, plot);
    const LinearTicks ticks = linearTicks(shown_.axis.bottom, shown_.axis.top);
    std::vector<QString> labels;
    for (double v : ticks.values) labels.push_back(QString::fromStdString(polDiffTickLabel(float(v))));
    drawValueAxis(painter, ticks.values, labels, scale, plot, QString());
    // The span is capped at the largest int32 so the int32_t cast cannot wrap; the time window
    // then ends at start_ + span.
    const int64_t span = std::min<int64_t>(end_ - start_, std::numeric_limits<int32_t>::max());
    drawTimeAxis(painter, TimeWindow{int32_t(span), start_, start_ + span}, size, plot);
    drawPlotFrame(painter, plot);

    // save and restore keep the plot clip and the curve pens from reaching what is painted after
    // the curves.
    painter.save();
    painter.setClipRect(plot);
    std::vector<QPointF> points;
    for (size_t r = 0; r < shown_.curves.size(); ++r) {
        painter.setPen(curvePen(pdColour(int(r)), painter));
        // Each run is stroked as its own polyline, so the space between runs stays empty.
        for (const PolDiffRun& run : shown_.curves[r]) {
            // The point buffer is reused across runs and receivers.
            points.clear();
            for (const CurvePoint& p : run) points.emplace_back(p.x, scale.yOf(p.value));
            strokePolyline(painter, points.data(), int(points.size()));
        }
    }
    painter.restore();
    const std::string text = polDiffStateText(shown_.state);
    // The picture's state text, when there is any, is written wrapped over the middle of the plot.
    if (!text.empty()) {
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(text));
    }
}

void TPolDiffFileChart::paintTitles(QPainter& painter, QSize size) {
    drawPlotTitle(painter, livePlotRect(size), QString::fromLatin1(kPolDiffAxisTitle), Qt::AlignLeft, 3);
}

TPolDiffFile::TPolDiffFile(Files& files, QWidget* parent) : QWidget(parent, Qt::Window), files_(files) {
    setObjectName(QStringLiteral("PolDiffFile"));
    setWindowTitle(QString::fromLatin1(kWindowTitle));

    fileName_ = new QLabel(this);
    fileName_->setObjectName(QStringLiteral("PDFileName"));
    fileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("PDFileState"));
    state_->hide();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("File:"), this));
    buttons->addWidget(fileName_, 1);
    buttons->addWidget(close);

    legend_ = new QGridLayout;
    // The note spans the whole first row (column span -1); showLegend fills rows 1 and 2 below it.
    legend_->addWidget(new QLabel(QString::fromLatin1(kDifferenceNote), this), 0, 0, 1, -1);

    // The chart reads the member file_, so it draws whatever the last showFile loaded into it.
    chart_ = new TPolDiffFileChart(file_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(legend_);
    layout->addWidget(state_);
    layout->addWidget(chart_, 1);
    png_ = addPngButton(*this, *buttons, 2, *legend_, *chart_, QStringLiteral("PD.png"));
    resize(900, 450);
}

bool TPolDiffFile::showFile(const QString& path) {
    const bool loaded = file_.load(files_, path.toStdString());
    // On failure the file name is blanked, but the legend and the chart are still redone from
    // file_.info().
    if (!loaded) showViewerMessage(kBtInconsistentMessage, this);
    fileName_->setText(loaded ? QFileInfo(path).fileName() : QString());
    showLegend();
    const BtFileInfo& info = file_.info();
    // The whole file at step 1; TBTDisp narrows this to its own view after handing the file over.
    followView(info.firstTime, info.lastTime, 1);
    return loaded;
}

void TPolDiffFile::followView(double start, double end, uint32_t subSampleStep) {
    chart_->setRange(start, end, subSampleStep);
    showState();
}

void TPolDiffFile::showLegend() {
    // Deleting the old labels also takes them out of the grid, so a file with fewer frequencies
    // leaves no stale entries.
    for (QLabel* label : legendLabels_) delete label;
    legendLabels_.clear();
    legendTexts_.clear();
    const auto& frequencies = file_.info().frequencyLabels;
    // Two rows under the note, as the viewer lays out its channels.
    for (size_t r = 0; r < frequencies.size(); ++r) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("PDLegend%1").arg(r + 1));
        legendTexts_ << QStringLiteral("Frq%1: %2").arg(r + 1).arg(QString::fromStdString(frequencies[r]));
        setLegend(label, pdColour(int(r)), legendTexts_.back());
        // Entry r goes to row 1 + r % 2, column r / 2; e.g. the third frequency (r = 2) lands at
        // row 1, column 1.
        legend_->addWidget(label, 1 + int(r % 2), int(r / 2));
        legendLabels_.push_back(label);
    }
}

void TPolDiffFile::showState() {
    const QString text = QString::fromStdString(polDiffStateText(chart_->shownPicture().state));
    state_->setText(text);
    // Hidden when empty, and stateText then reports an empty string.
    state_->setVisible(!text.isEmpty());
}

QString TPolDiffFile::stateText() const { return state_->isVisible() ? state_->text() : QString(); }

} // namespace kalto
