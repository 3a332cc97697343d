/*
 * Shows the polarisation difference of each receiver, both as curves and as a panel of newest
 * values. TPolDiffChart draws, for its current source, the second minus the first of the channel
 * slots 2r and 2r + 1 of each receiver r. It draws all samples in paintWhole, or through addNewest
 * only those stored last. TPolDiff owns the chart, a combo box that picks BRT or TRK, six value
 * labels and the time, date and sample-number labels. As a LiveCharts listener, its polDiffChanged
 * updates the chart and panels for the shown source, and switches source only when beganFile
 * reports that the other kind has just started.
 */
#include "gui/datafiles/live/tpoldiff.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "datafiles/live/chart_texts.h"
#include "datafiles/live/pol_diff_monitor.h"

namespace kalto {

TPolDiffChart::TPolDiffChart(LiveCharts& charts, QWidget* parent) : ChartCanvas(parent), charts_(charts) {
    setObjectName(QStringLiteral("PDChart"));
    setMinimumSize(200, 80);
}

// The axis comes from the current source, so after setSource the scale follows the new source.
VerticalScale TPolDiffChart::valueScale() const {
    const PolDiffAxis axis = charts_.polDiff(source_).axis();
    return liveVerticalScale(axis.bottom, axis.top, plotRect());
}

void TPolDiffChart::paintWhole(QPainter& painter, QSize size) {
    const QRectF plot = livePlotRect(size);
    const PolDiffAxis axis = charts_.polDiff(source_).axis();
    const VerticalScale scale = liveVerticalScale(axis.bottom, axis.top, plot);
    // Tick values span bottom to top. Each label is formatted as a float by polDiffTickLabel.
    const LinearTicks ticks = linearTicks(axis.bottom, axis.top);
    std::vector<QString> labels;
    for (double v : ticks.values) labels.push_back(QString::fromStdString(polDiffTickLabel(static_cast<float>(v))));
    drawValueAxis(painter, ticks.values, labels, scale, plot, QString());
    const TimeWindow& window = charts_.polDiffWindow(source_);
    drawTimeAxis(painter, window, size, plot);
    drawPlotFrame(painter, plot);

    const SampleRing& ring = charts_.polDiffRing(source_);
    if (ring.empty()) return;
    painter.save();
    painter.setClipRect(plot);
    drawer_.prepare(ring, window, size.width());
    // Receiver r uses channels 2r and 2r + 1. For example, r = 1 reads slots 2 and 3 and is drawn
    // in channelColour(2).
    for (int r = 0; r < charts_.polDiffReceivers(source_); ++r)
    {
        const float* first = ring.channelSlots(2 * r);
        const float* second = ring.channelSlots(2 * r + 1);
        drawer_.draw(
            painter, [this, first, second](int64_t i) { const int s = drawer_.slot(i); return second[s] - first[s]; },
            scale, curvePen(channelColour(2 * r), painter));
    }
    painter.restore();
}

void TPolDiffChart::paintTitles(QPainter& painter, QSize size) {
    drawPlotTitle(painter, livePlotRect(size), QString::fromLatin1(kPolDiffAxisTitle), Qt::AlignLeft, 3);
}

void TPolDiffChart::addNewest() {
    paintIncrement([this](QPainter& painter) {
        const SampleRing& ring = charts_.polDiffRing(source_);
        if (ring.empty()) return;
        painter.setClipRect(plotRect());
        const int64_t newest = ring.size() - 1;
        // One TRK block stores kTrkSubSamplesPerBlock sub-samples at once, so drawing starts that
        // many samples back, minus one. A BRT update adds a single sample, so only the newest is
        // drawn. For example, with 10 per block and 25 stored, drawing runs from 15 to 24.
        const int64_t from = source_ == PolDiffSource::Trk ? newest - kTrkSubSamplesPerBlock + 1 : newest;
        const VerticalScale scale = valueScale();
        // std::max keeps the start at 0 while the ring holds fewer samples than one block.
        for (int r = 0; r < charts_.polDiffReceivers(source_); ++r)
            drawNewestSamples(
                painter, ring, std::max<int64_t>(from, 0), [&ring, r](int64_t i) { return polDiff(ring, r, i); },
                charts_.polDiffWindow(source_), width(), scale, curvePen(channelColour(2 * r), painter));
    });
}

namespace {
// A value box is never narrower than the longest text its format can produce.
void fitText(QLabel* label, const QString& widest) {
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 8);
}
} // namespace

TPolDiff::TPolDiff(LiveCharts& charts, QWidget* parent)
    : QGroupBox(QStringLiteral("Polarisation Difference (PD)"), parent), charts_(charts),
      chart_(new TPolDiffChart(charts, this)), selector_(new QComboBox(this)), time_(new QLabel(this)),
      date_(new QLabel(this)), sample_(new QLabel(this)) {
    setObjectName(QStringLiteral("PolDiff"));
    selector_->setObjectName(QStringLiteral("PDSourceCB"));
    selector_->addItem(tr("BRT samples"));
    selector_->addItem(tr("TRK sub-samples"));

    // The six values in two columns of three, so the panel needs few rows of height.
    auto* panelBox = new QGridLayout;
    panelBox->setVerticalSpacing(1);
    // With six panels there are three rows. Panel i goes to row i % 3, with its label in column 2
    // * (i / 3). For example, i = 4 lands in row 1, columns 2 and 3.
    constexpr int kPanelRows = kPanels / 2;
    for (int i = 0; i < kPanels; ++i) {
        frqLabels_[i] = new QLabel(QStringLiteral("Frq%1:").arg(i + 1), this);
        // Each label in its curve's colour: the key of the chart.
        QPalette key = frqLabels_[i]->palette();
        // The label takes the colour of its receiver's curve in the chart.
        key.setColor(QPalette::WindowText, channelColour(2 * i));
        frqLabels_[i]->setPalette(key);
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("F%1PD").arg(i + 1));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fitText(panels_[i], QStringLiteral("-000.0 K"));
        panelBox->addWidget(frqLabels_[i], i % kPanelRows, 2 * (i / kPanelRows));
        panelBox->addWidget(panels_[i], i % kPanelRows, 2 * (i / kPanelRows) + 1);
        // All panels start hidden; showPanels shows as many as the source has receivers.
        frqLabels_[i]->hide();
        panels_[i]->hide();
    }
    time_->setObjectName(QStringLiteral("LWPMonTime"));
    date_->setObjectName(QStringLiteral("LWPMonDate"));
    sample_->setObjectName(QStringLiteral("LWPMonSamp"));
    for (QLabel* l : {time_, date_, sample_}) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fitText(time_, QStringLiteral("00:00:00"));
    fitText(date_, QStringLiteral("00.00.0000"));
    fitText(sample_, QStringLiteral("0000000000"));
    // The time, date and sample rows follow the panel rows: rows 3, 4 and 5 for three panel rows.
    // The stretch on the next row pushes them to the top.
    panelBox->addWidget(new QLabel(QStringLiteral("Time / Date:"), this), kPanelRows, 0, 1, 2);
    panelBox->addWidget(time_, kPanelRows + 1, 0, 1, 2);
    panelBox->addWidget(date_, kPanelRows + 1, 2, 1, 2);
    panelBox->addWidget(new QLabel(QStringLiteral("#:"), this), kPanelRows + 2, 0);
    panelBox->addWidget(sample_, kPanelRows + 2, 1, 1, 3);
    panelBox->setRowStretch(kPanelRows + 3, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(chart_, 1);
    left->addWidget(selector_, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(panelBox);

    // Index 1 selects TRK; any other index selects BRT.
    connect(selector_, &QComboBox::currentIndexChanged, this,
            [this](int index) { showSource(index == 1 ? PolDiffSource::Trk : PolDiffSource::Brt); });
    charts_.addListener(this);
}

TPolDiff::~TPolDiff() { charts_.removeListener(this); }

void TPolDiff::showSource(PolDiffSource source) {
    // Blocking the combo box's signals keeps setCurrentIndex from calling showSource again through
    // the connection above.
    const QSignalBlocker block(selector_);
    selector_->setCurrentIndex(source == PolDiffSource::Trk ? 1 : 0);
    // A null picture means the chart was never drawn, so the first call still draws even when the
    // source is unchanged.
    if (source == chart_->source() && !chart_->picture().isNull()) return;
    chart_->setSource(source);
    chart_->redrawWhole();
    showPanels();
}

// A new file has begun when the BRT ring's counter is 0, or when TRK holds exactly one block.
bool TPolDiff::beganFile(PolDiffSource source) const {
    return source == PolDiffSource::Brt ? charts_.brt().ring().counter() == 0 : charts_.trk().blocks() == 1;
}

void TPolDiff::polDiffChanged(PolDiffSource source, bool whole) {
    // Updates for the source not shown are dropped, except the one that starts a new file, which
    // switches the view to that source.
    if (source != chart_->source()) {
        if (beganFile(source)) showSource(source);
        return;
    }
    if (whole) chart_->redrawWhole();
    else chart_->addNewest();
    showPanels();
}

// Values are taken from the newest sample of the shown source. With an empty ring, the receiver
// panels keep their old text and the time, date and sample labels are cleared.
void TPolDiff::showPanels() {
    const PolDiffSource source = chart_->source();
    const SampleRing& ring = charts_.polDiffRing(source);
    const int receivers = charts_.polDiffReceivers(source);
    for (int i = 0; i < kPanels; ++i) {
        const bool shown = i < receivers;
        frqLabels_[i]->setVisible(shown);
        panels_[i]->setVisible(shown);
        if (shown && !ring.empty())
            panels_[i]->setText(QString::fromStdString(polDiffValueText(polDiff(ring, i, ring.size() - 1))));
    }
    if (ring.empty()) {
        for (QLabel* l : {time_, date_, sample_}) l->clear();
        return;
    }
    const bool trk = source == PolDiffSource::Trk;
    // TRK shows the time and index of the last block, so after the first block the number is 0.
    // BRT shows the ring's newest time and its counter.
    const double time = trk ? charts_.trk().lastBlockTime() : ring.newestTime();
    const int64_t number = trk ? charts_.trk().blocks() - 1 : ring.counter();
    time_->setText(QString::fromStdString(chartTimeText(time)));
    date_->setText(QString::fromStdString(chartDateText(time)));
    sample_->setText(QString::number(number));
}

} // namespace kalto
