/*
 * Painting helpers for time charts. PainterCurveSink collects a curve's pixel spans and line
 * segments and draws them in one batch per curve, writing span pixels straight into a plain 32-bit
 * image when it can. PainterStripSink fills column ranges with the rain or dry colour. The free
 * functions paint a blank chart with its axis lines, set and clear the plot clip, and draw dotted
 * grid lines and labels at the rows and columns where the value and time maps put the ticks. A
 * sink's batch is flushed by the next beginCurve and by its destructor.
 */
#include "gui/viewers/chart_painting.h"

#include <QFont>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "common/cformat.h"

namespace kalto {

namespace {

const QColor kGridColour(160, 160, 160);
const QColor kTextColour(0, 0, 0);
constexpr int kLabelPointSize = 7;

QFont labelFont() {
    QFont f;
    f.setPointSize(kLabelPointSize);
    return f;
}

void dottedPen(QPainter& p) {
    QPen pen(kGridColour);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(0);
    p.setPen(pen);
}

} // namespace

// The clip and anti-aliasing are captured here and reapplied at each flush, so clip changes the
// caller makes later do not affect the curves.
PainterCurveSink::PainterCurveSink(QPainter& painter, std::function<QColor(int)> colourOf)
    : painter_(painter), colourOf_(std::move(colourOf)), clipped_(painter.hasClipping()),
      clip_(clipped_ ? painter.clipRegion() : QRegion()),
      antialiased_(painter.testRenderHint(QPainter::Antialiasing)) {}

PainterCurveSink::~PainterCurveSink() { finish(); }

void PainterCurveSink::beginCurve(int curve) {
    // A batch is drawn in a single colour, so the previous curve must be flushed before colour_
    // changes.
    finish();
    colour_ = colourOf_(curve);
}

// A span is a one-pixel-wide rectangle covering rows row0 to row1 inclusive.
void PainterCurveSink::span(int column, int row0, int row1) { spans_.emplace_back(column, row0, 1, row1 - row0 + 1); }

void PainterCurveSink::segment(double x0, double y0, double x1, double y1) { segments_.emplace_back(x0, y0, x1, y1); }

// The pixels of an image the sink may set directly: a 32-bit image painted opaquely
// without transformation, within a clip of one rectangle, and not shared with a copy
// (bits() would detach it from under the painter). Null otherwise.
QImage* PainterCurveSink::directTarget(QRect& bounds) const {
    auto* image = dynamic_cast<QImage*>(painter_.device());
    // A shared image would detach on bits(), leaving the painter drawing into the other copy; a
    // device pixel ratio other than 1 would make image pixels differ from painter coordinates.
    if (!image || !image->isDetached() || image->devicePixelRatio() != 1.0) return nullptr;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // SourceOver with full opacity and an alpha of 255 is a plain overwrite, which is the only
    // case direct writes reproduce.
    const bool opaque = painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
                        painter_.opacity() == 1.0 && colour_.alpha() == 255;
    if (!opaque || !painter_.combinedTransform().isIdentity()) return nullptr;
    // A clip of several rectangles cannot be expressed by the single bounds rectangle used below.
    if (clipped_ && clip_.rectCount() > 1) return nullptr;
    bounds = image->rect();
    if (clipped_) bounds &= clip_.boundingRect();
    return image;
}

// A span is a column of opaque pixels: set one by one they are what the raster engine
// writes, without its call per pixel row.
bool PainterCurveSink::setSpanPixels() {
    QRect bounds;
    QImage* image = directTarget(bounds);
    if (!image) return false;
    // With alpha 255 this value is the same in RGB32, ARGB32 and premultiplied ARGB32.
    const QRgb rgb = colour_.rgba();
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QRect& r : spans_) {
        const int x = r.x();
        if (x < bounds.left() || x > bounds.right()) continue;
        const int top = std::max(r.top(), bounds.top());
        const int bottom = std::min(r.bottom(), bounds.bottom());
        if (top > bottom) continue;
        // Four bytes per pixel: the address of column x in row `top`.
        uchar* line = bits + qsizetype(top) * stride + qsizetype(x) * 4;
        for (int y = top; y <= bottom; ++y, line += stride) *reinterpret_cast<QRgb*>(line) = rgb;
    }
    return true;
}

// Spans whose pixels cannot be set directly are filled by the painter; whole-pixel
// rectangles need no anti-aliasing, and without it they are filled as the integer
// rectangles they are, with no path rasterised.
void PainterCurveSink::finish() {
    if (spans_.empty() && segments_.empty()) return;
    // Spans are cleared only when they were written directly; otherwise the painter fills them
    // below.
    if (!spans_.empty() && setSpanPixels()) spans_.clear();
    painter_.save();
    // The clip captured at construction is restored here, whatever the caller has changed on the
    // painter since.
    if (clipped_) painter_.setClipRegion(clip_);
    else painter_.setClipping(false);
    if (!spans_.empty()) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(colour_);
        painter_.drawRects(spans_.data(), int(spans_.size()));
        spans_.clear();
    }
    if (!segments_.empty()) {
        painter_.setRenderHint(QPainter::Antialiasing, antialiased_);
        painter_.setPen(QPen(colour_, 1.0));
        painter_.drawLines(segments_.data(), int(segments_.size()));
        segments_.clear();
    }
    painter_.restore();
}

void PainterStripSink::fill(int column0, int column1, bool raining) {
    // column1 is exclusive: columns 3 to 7 give a width of 4.
    painter_.fillRect(QRect(column0, top_, column1 - column0, height_),
                      toQColor(raining ? kRainColour : kDryColour));
}

QImage blankChart(const ChartGeometry& g) {
    // The size is at least 1×1 so the image is never null. The axis lines sit one column left of
    // the plot and on row plotHeight, just outside the plot.
    QImage image(std::max(g.width, 1), std::max(g.height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(kTextColour, 0));
    p.drawLine(g.leftMargin - 1, 0, g.leftMargin - 1, g.plotHeight());
    p.drawLine(g.leftMargin - 1, g.plotHeight(), g.width - 1, g.plotHeight());
    return image;
}

void beginPlot(QPainter& p, const ChartGeometry& g) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // Negative plot sizes are clamped to 0, giving an empty clip.
    p.setClipRect(QRect(g.leftMargin, 0, std::max(g.plotWidth(), 0), std::max(g.plotHeight(), 0)));
}

void endPlot(QPainter& p) {
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Grid lines sit where the drawing maps put the tick values.
void drawValueGrid(QPainter& p, const ChartGeometry& g, const std::vector<double>& ticks, double bottom, double top) {
    const LinearMap y = yMapOf(ValueScale{bottom, top, g});
    dottedPen(p);
    for (double v : ticks) {
        // Rows are floored, and ticks that map outside the plot rows are skipped.
        const int row = int(std::floor(y(v)));
        if (row >= 0 && row < g.plotHeight()) p.drawLine(g.leftMargin, row, g.width - 1, row);
    }
}

void drawTimeGrid(QPainter& p, const ChartGeometry& g, const TimeTicks& ticks, double start, double end) {
    const LinearMap x = xMapOf(TimeScale{start, end, g});
    dottedPen(p);
    for (int64_t t : ticks.values) {
        const int64_t column = columnOf(x(double(t)));
        if (column >= g.leftMargin && column < g.width) p.drawLine(int(column), 0, int(column), g.plotHeight() - 1);
    }
}

TickLabel floatLabel(const char* format) {
    // Only the pointer is captured, so the format string must outlive the returned label.
    return [format](double v) { return QString::fromStdString(cformat(format, v)); };
}

TickLabel integerLabel(const char* format) {
    // Rounds before formatting so an integer conversion receives an int; for example 2.6 is
    // printed as 3.
    return [format](double v) { return QString::fromStdString(cformat(format, int(std::lround(v)))); };
}

void drawValueLabels(QPainter& p, const ChartGeometry& g, const std::vector<double>& ticks, double bottom,
                     double top, const TickLabel& label, const char* title) {
    const LinearMap y = yMapOf(ValueScale{bottom, top, g});
    p.setFont(labelFont());
    p.setPen(kTextColour);
    const int textHeight = p.fontMetrics().height();
    for (double v : ticks) {
        const int row = int(std::floor(y(v)));
        if (row < 0 || row >= g.plotHeight()) continue;
        // Labels near the top or bottom are pushed back inside the plot's height.
        const int top = std::clamp(row - textHeight / 2, 0, std::max(g.plotHeight() - textHeight, 0));
        p.drawText(QRect(12, top, g.leftMargin - 15, textHeight), Qt::AlignRight | Qt::AlignVCenter, label(v));
    }
    p.save();
    // Translating to the plot's bottom and rotating by -90 runs the title upward along the left
    // edge, centred over the plot's height.
    p.translate(0, g.plotHeight());
    p.rotate(-90);
    p.drawText(QRect(0, 0, std::max(g.plotHeight(), 0), textHeight), Qt::AlignCenter, QString::fromLatin1(title));
    p.restore();
}

void drawTimeLabels(QPainter& p, const ChartGeometry& g, const TimeTicks& ticks, double start, double end) {
    const LinearMap x = xMapOf(TimeScale{start, end, g});
    p.setFont(labelFont());
    p.setPen(kTextColour);
    // The bottom margin is split into a time row and a date row; for example a margin of 31 gives
    // 15-pixel rows.
    const int rowHeight = std::max((g.bottomMargin - 1) / 2, 1);
    const int timeRow = g.plotHeight() + 1;
    const int dateRow = timeRow + rowHeight;
    p.drawText(QRect(0, timeRow, g.leftMargin - 4, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromLatin1(kTimeRowTitle));
    p.drawText(QRect(0, dateRow, g.leftMargin - 4, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromLatin1(kDateRowTitle));
    // Time and date labels share one box, sized to the width of "00:00:00" plus 4 and clamped
    // inside the columns right of the left margin.
    const int labelWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4;
    for (int64_t t : ticks.values) {
        const int64_t column = columnOf(x(double(t)));
        if (column < g.leftMargin || column >= g.width) continue;
        const int left =
            std::clamp(int(column) - labelWidth / 2, g.leftMargin, std::max(g.width - labelWidth, g.leftMargin));
        p.drawText(QRect(left, timeRow, labelWidth, rowHeight), Qt::AlignCenter,
                   QString::fromStdString(axisTimeLabel(t)));
        p.drawText(QRect(left, dateRow, labelWidth, rowHeight), Qt::AlignCenter,
                   QString::fromStdString(axisDateLabel(t)));
    }
}

} // namespace kalto
