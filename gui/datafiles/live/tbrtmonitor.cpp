/*
 * Builds the brightness temperature group box: the chart with a window selector and Zoom Out below
 * it, and beside them a grid of key, name and value labels with one row per ring channel. As a
 * listener it shows the newest sample of each channel and refreshes Zoom Out on every change. When
 * the history's receiver count differs from the labelled one, it fetches names from the model
 * source, if one is set, and labels the rows again. The selector sets the live charts' window
 * span, while Zoom Out and chart drags drive the temperature zoom.
 */
#include "gui/datafiles/live/tbrtmonitor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/cformat.h"
#include "datafiles/live/chart_texts.h"
#include "gui/datafiles/live/live_chart_painting.h"
#include "gui/datafiles/live/tbrtchart.h"

namespace kalto {

TBrtMonitor::TBrtMonitor(LiveCharts& charts, QWidget* parent)
    : QGroupBox(tr("Brightness Temperatures"), parent), charts_(charts), chart_(new TBrtChart(charts, this)),
      selector_(new QComboBox(this)), zoomOut_(new QPushButton(QStringLiteral("Zoom Out"), this)) {
    setObjectName(QStringLiteral("BTMonitor"));
    selector_->setObjectName(QStringLiteral("TimeWindowCB"));
    for (int span : kWindowSpans) selector_->addItem(QString::fromStdString(windowSpanText(span)));
    const auto current = std::find(kWindowSpans.begin(), kWindowSpans.end(), charts_.windowSpan());
    // The entry for the current span is selected, or the first entry when the span is not in the
    // list.
    selector_->setCurrentIndex(current == kWindowSpans.end() ? 0 : static_cast<int>(current - kWindowSpans.begin()));
    zoomOut_->setObjectName(QStringLiteral("ZoomOutBut"));
    // Zoom Out stays disabled until a zoom makes it available.
    zoomOut_->setEnabled(false);

    auto* valuesBox = new QWidget(this);
    auto* grid = new QGridLayout(valuesBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    for (int row = 0; row < kRows; ++row) {
        keys_[row] = new QLabel(valuesBox);
        // The key is a small flat stroke, coloured in label().
        keys_[row]->setFixedSize(14, 4);
        names_[row] = new QLabel(valuesBox);
        values_[row] = new QLabel(valuesBox);
        values_[row]->setFont(mono);
        values_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[row]->setMinimumWidth(values_[row]->fontMetrics().horizontalAdvance(QStringLiteral("0000.0 K")));
        // The two channels of a receiver (and elevation beside azimuth) share a line.
        const int line = row / 2;
        const int column = 3 * (row % 2);
        grid->addWidget(keys_[row], line, column);
        grid->addWidget(names_[row], line, column + 1);
        grid->addWidget(values_[row], line, column + 2);
        keys_[row]->hide();
        names_[row]->hide();
        values_[row]->hide();
    }
    grid->setHorizontalSpacing(6);
    // A stretching row below the last line pushes the label rows to the top.
    grid->setRowStretch(kRows / 2, 1);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Window:"), this));
    controls->addWidget(selector_);
    controls->addStretch(1);
    controls->addWidget(zoomOut_);

    auto* left = new QVBoxLayout;
    left->addWidget(chart_, 1);
    left->addLayout(controls);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(valuesBox);

    connect(selector_, &QComboBox::currentIndexChanged, this, &TBrtMonitor::WindowSelectorChange);
    connect(zoomOut_, &QPushButton::clicked, this, &TBrtMonitor::ZoomOutClick);
    connect(chart_, &TBrtChart::zoomed, this, [this] { zoomOut_->setEnabled(charts_.brtScale().zoomOutEnabled()); });
    charts_.addListener(this);
    // With no receivers every row stays hidden until the first samples arrive.
    setChannelModel(0, nullptr, false);
}

TBrtMonitor::~TBrtMonitor() { charts_.removeListener(this); }

void TBrtMonitor::setChannelModel(int receivers, const float* frequencies, bool circular) {
    // The count is clamped to 0..kMaxLiveReceivers, and only that many frequencies are read from
    // the caller's array.
    modelReceivers_ = std::clamp(receivers, 0, kMaxLiveReceivers);
    modelFrequencies_.fill(0.0f);
    hasFrequencies_ = frequencies != nullptr;
    if (frequencies) std::copy(frequencies, frequencies + modelReceivers_, modelFrequencies_.begin());
    circular_ = circular;
    label(modelReceivers_);
}

void TBrtMonitor::label(int receivers) {
    shownReceivers_ = receivers;
    // Frequencies label the rows only when the labelled count matches the model's; otherwise rows
    // get generic names.
    const bool named = hasFrequencies_ && receivers == modelReceivers_;
    for (int c = 0; c < 2 * receivers; ++c) {
        // Even channels get the first polarisation and odd channels the second: channel 3 of a
        // linear radiometer reads "F2 (v):".
        const char* suffix = circular_ ? (c % 2 ? "rcp" : "lcp") : (c % 2 ? "v" : "h");
        const std::string name = named ? cformat("%6.3f GHz (%s):", modelFrequencies_[c / 2], suffix)
                                       : cformat("F%d (%s):", c / 2 + 1, suffix);
        names_[c]->setText(QString::fromStdString(name));
    }
    // The two rows right after the temperatures name elevation and azimuth, in the order
    // brtCurveColour colours them.
    names_[2 * receivers]->setText(tr("Elevation:"));
    names_[2 * receivers + 1]->setText(tr("Azimuth:"));
    for (int row = 0; row < kRows; ++row) {
        // Rows past the angles are hidden, and so is every row when there are no receivers.
        const bool shown = receivers > 0 && row < 2 * receivers + 2;
        // The key: a stroke in the colour of the row's curve.
        keys_[row]->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(brtCurveColour(row, receivers).name()));
        keys_[row]->setVisible(shown);
        names_[row]->setVisible(shown);
        values_[row]->setVisible(shown);
    }
}

void TBrtMonitor::showNewest() {
    const BrtHistory& brt = charts_.brt();
    const SampleRing& ring = brt.ring();
    if (ring.empty()) return;
    // Labels are rebuilt only when the receiver count changes; the constructor leaves the shown
    // count at 0.
    if (brt.receivers() != shownReceivers_) {
        if (modelSource_) {
            const ChannelNames names = modelSource_();
            setChannelModel(names.receivers, names.frequencies.data(), names.circular);
        }
        // setChannelModel labels for the model's count first; this call then labels for the
        // history's count, with generic names if the two differ.
        label(brt.receivers());
    }
    const int64_t newest = ring.size() - 1;
    for (int c = 0; c < ring.channels(); ++c) {
        const float v = ring.valueAt(c, newest);
        // Temperature channels and angle channels use different text formats.
        const std::string text = c < 2 * brt.receivers() ? brtTemperatureText(v) : brtAngleText(v);
        values_[static_cast<size_t>(c)]->setText(QString::fromStdString(text));
    }
}

// Whole and incremental changes both refresh the values, since the newest sample may have changed
// either way.
void TBrtMonitor::brtChanged(bool) {
    showNewest();
    zoomOut_->setEnabled(charts_.brtScale().zoomOutEnabled());
}

void TBrtMonitor::WindowSelectorChange(int index) {
    // An index of −1 means no item is selected, and the span is then left as it is.
    if (index < 0) return;
    // The span is parsed back from the item's text.
    charts_.setWindowSpan(windowSpanFromText(selector_->itemText(index).toStdString()));
}

void TBrtMonitor::ZoomOutClick() {
    charts_.zoomOutBrt();
    zoomOut_->setEnabled(charts_.brtScale().zoomOutEnabled());
}

} // namespace kalto
