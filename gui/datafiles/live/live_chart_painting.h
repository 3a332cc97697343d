#pragma once
// Drawing shared by the live charts: plot geometry, axes, and curves drawn from the
// history rings through the per-column reduction.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <iterator>
#include <vector>

#include "datafiles/live/column_reduction.h"
#include "datafiles/live/live_history.h"
#include "datafiles/live/recording_gap.h"
#include "datafiles/live/sample_ring.h"
#include "datafiles/live/time_window.h"
#include "datafiles/live/vertical_scale.h"

namespace kalto {

// The plot of a live chart of `size`: right of the 50-pixel label band, above the band of
// time labels.
constexpr int kLivePlotTop = 6;
constexpr int kLiveTimeBand = 18;
QRectF livePlotRect(QSize size);
VerticalScale liveVerticalScale(double bottom, double top, const QRectF& plot);

QColor channelColour(int index);
// Colour of a curve of the brightness temperature chart: the channels, then the
// elevation and the azimuth; the key beside the chart shows the same.
QColor brtCurveColour(int channel, int receivers);
// Curves are drawn with cosmetic pens one device pixel wide: Qt's raster engine draws
// those on a fast path, while any wider pen goes through its stroker, which is about
// twenty times slower for curves of thousands of points. On HiDPI surfaces a curve is
// drawn a second time one device pixel down and right, so it stays two pixels strong.
QPen curvePen(const QColor& colour, const QPainter& painter);
void strokePolyline(QPainter& painter, const QPointF* points, int count);

void drawPlotFrame(QPainter& painter, const QRectF& plot);
// Time ticks with "%02d:%02d:%02d" labels below the plot.
void drawTimeAxis(QPainter& painter, const TimeWindow& window, QSize size, const QRectF& plot);
// A chart's title in a top corner of its plot, `inset` pixels from the side.
void drawPlotTitle(QPainter& painter, const QRectF& plot, const QString& title, Qt::Alignment side, double inset);
// Horizontal grid lines and labels in the left band; `title` goes top left in the plot.
void drawValueAxis(QPainter& painter, const std::vector<double>& ticks, const std::vector<QString>& labels,
                   const VerticalScale& scale, const QRectF& plot, const QString& title);

// Draws curves of the samples inside a time window. The samples' positions and pixel
// columns are worked out once per picture and shared by every curve; buffers are kept
// between pictures. Pens should be cosmetic: wider pens go through the stroker, which is
// many times slower for curves of thousands of points.
class CurveDrawer {
public:
    // Samples in the window, and the one before it so the curve enters from the edge.
    void prepare(const SampleRing& ring, const TimeWindow& window, int width);

    // Ring slot of sample i (first() <= i <= last()), without a division per sample.
    int slot(int64_t i) const {
        const int64_t s = firstSlot_ + (i - first_);
        return static_cast<int>(s < kHistorySlots ? s : s - kHistorySlots);
    }

    // valueOf(i) gives the value of sample i, for example channel[slot(i)].
    template <class ValueOf>
    void draw(QPainter& painter, ValueOf valueOf, const VerticalScale& scale, const QPen& pen) {
        if (last_ < first_) return;
        painter.setPen(pen);
        // One line per run of samples between pauses.
        int64_t from = first_;
        for (size_t r = 0; r <= pauses_.size(); ++r) {
            const int64_t to = r < pauses_.size() ? pauses_[r] - 1 : last_;
            reduceToColumns(
                from, to, [this](int64_t i) { return xs_[static_cast<size_t>(i - first_)]; },
                [this](int64_t i) { return columns_[static_cast<size_t>(i - first_)]; }, valueOf, reduced_);
            points_.clear();
            for (const CurvePoint& p : reduced_) points_.emplace_back(p.x, scale.yOf(p.value));
            strokePolyline(painter, points_.data(), static_cast<int>(points_.size()));
            from = to + 1;
        }
    }

    int64_t first() const { return first_; }
    int64_t last() const { return last_; }

private:
    int64_t first_ = 0;
    int64_t last_ = -1;
    int64_t firstSlot_ = 0;
    std::vector<double> xs_;
    std::vector<int32_t> columns_;
    std::vector<CurvePoint> reduced_;
    std::vector<int64_t> pauses_; // samples that begin a new line after a pause
    std::vector<QPointF> points_;
};

// Adds the samples from `from` to the newest to a kept picture: a line from the sample
// before `from` through each of them, left open across a pause.
template <class ValueOf>
void drawNewestSamples(QPainter& painter, const SampleRing& ring, int64_t from, ValueOf valueOf,
                       const TimeWindow& window, int width, const VerticalScale& scale, const QPen& pen) {
    const int64_t newest = ring.size() - 1;
    const int64_t start = from > 0 ? from - 1 : 0;
    if (newest < start) return;
    painter.setPen(pen);
    QPointF points[kTrkSubSamplesPerBlock + 1];
    int count = 0;
    const auto timeAt = [&ring](int64_t i) { return ring.timeAt(i); };
    for (int64_t i = start; i <= newest; ++i) {
        if (count > 0 && startsNewLine(int64_t{0}, i, timeAt)) {
            strokePolyline(painter, points, count);
            count = 0;
        }
        points[count++] = QPointF(window.xOf(ring.timeAt(i), width), scale.yOf(valueOf(i)));
        if (count == static_cast<int>(std::size(points)) || i == newest) {
            strokePolyline(painter, points, count);
            points[0] = points[count - 1];
            count = 1;
        }
    }
}

} // namespace kalto
