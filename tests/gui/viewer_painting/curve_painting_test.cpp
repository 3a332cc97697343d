// The curve sink paints a curve's spans and segments in two batched calls. Its pictures
// must be those of painting every primitive on its own, in the order the drawing rule
// gives them: checked here pixel for pixel on month-like views (hundreds of points per
// column, tall spans, several overlapping curves), on sparse curves with gaps and points
// far outside the plot, and on the painter set-ups the charts and their tests use, with
// and without the pixels of the spans set directly.
#include <QtTest/QtTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "../viewers/pixel_difference.h"
#include "gui/viewers/chart_painting.h"
#include "gui/viewers/viewer_chart_images.h"
#include "viewers/curve_run.h"

using namespace kalto;
using kalto::test::differingPixels;

namespace {

struct Primitive {
    int curve;
    bool isSpan;
    double a, b, c, d;
};

// The primitives as the drawing rule emits them, kept to be replayed into any sink.
class RecordingSink final : public CurveSink {
public:
    void beginCurve(int curve) override {
        curve_ = curve;
        begun.push_back(curve);
    }
    void span(int column, int row0, int row1) override {
        primitives.push_back({curve_, true, double(column), double(row0), double(row1), 0});
    }
    void segment(double x0, double y0, double x1, double y1) override {
        primitives.push_back({curve_, false, x0, y0, x1, y1});
    }
    void replay(CurveSink& sink) const {
        size_t next = 0;
        for (int curve : begun) {
            sink.beginCurve(curve);
            for (; next < primitives.size() && primitives[next].curve == curve; ++next) {
                const Primitive& p = primitives[next];
                if (p.isSpan) sink.span(int(p.a), int(p.b), int(p.c));
                else sink.segment(p.a, p.b, p.c, p.d);
            }
        }
    }
    std::vector<int> begun;
    std::vector<Primitive> primitives;

private:
    int curve_ = 0;
};

// Painting one primitive per call: a whole-pixel fill per span, a line per segment.
class OneByOneSink final : public CurveSink {
public:
    OneByOneSink(QPainter& p, std::function<QColor(int)> colourOf) : p_(p), colourOf_(std::move(colourOf)) {}
    void beginCurve(int curve) override {
        colour_ = colourOf_(curve);
        p_.setPen(QPen(colour_, 1.0));
    }
    void span(int column, int row0, int row1) override {
        p_.fillRect(QRect(column, row0, 1, row1 - row0 + 1), colour_);
    }
    void segment(double x0, double y0, double x1, double y1) override { p_.drawLine(QLineF(x0, y0, x1, y1)); }

private:
    QPainter& p_;
    std::function<QColor(int)> colourOf_;
    QColor colour_;
};

struct Case {
    const char* name;
    ChartGeometry g;
    int curves;
    uint32_t points;     // per curve
    double noise;        // fraction of the value range
    uint32_t gapEvery;   // 0: no gaps
    double overshoot;    // values reach this far beyond the range, in ranges
};

const Case kCases[] = {
    {"month-like, dense and noisy", {1400, 450, 50, 30}, 7, 400000, 0.02, 0, 0},
    {"month-like, quiet curves", {1400, 250, 50, 30}, 8, 250000, 0.0005, 0, 0},
    {"sparse, steep and gappy", {900, 300, 50, 30}, 5, 700, 0.3, 37, 0},
    {"beyond the plot on both sides", {640, 200, 50, 20}, 4, 20000, 0.1, 4001, 0.8},
};

// Deterministic noisy sinusoids, one per curve, placed to overlap one another.
RecordingSink primitivesOf(const Case& c) {
    RecordingSink rec;
    const ChartGeometry& g = c.g;
    const double span = double(c.points);
    const LinearMap x = xMapOf(TimeScale{0, span, g});
    const LinearMap y = yMapOf(ValueScale{0, 1, g});
    const PlotClip clip = plotClipOf(g);
    uint64_t seed = 88172645463325252ull;
    for (int k = 0; k < c.curves; ++k) {
        rec.beginCurve(k);
        CurveRun run;
        for (uint32_t i = 0; i < c.points; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            const double noise = (double(seed % 10000) / 10000.0 - 0.5) * c.noise;
            double v = 0.5 + (0.35 + c.overshoot) * std::sin(double(i) * 6.0 / span + k) + noise;
            if (c.gapEvery && i % c.gapEvery == c.gapEvery - 1) v = NAN;
            // Times a little before the start too, so that segments are cut at the left.
            const double t = double(i) - span * 0.01 * c.overshoot;
            addPoint(run, columnOf(x(t)), y(v), clip, rec);
        }
        closeRun(run, clip, rec);
    }
    return rec;
}

// How the charts and their tests set the painter up around a sink.
enum class Setup {
    Chart,         // plot begun, sink finished before the plot ends
    EndedFirst,    // the plot ends before the sink is destroyed
    Translated,    // a shifted painter, whose pixels are not set directly
};

template <class Sink>
QImage painted(const Case& c, const RecordingSink& rec, Setup setup) {
    QImage image = blankChart(c.g);
    QPainter p(&image);
    if (setup == Setup::Translated) p.translate(7, -3);
    beginPlot(p, c.g);
    {
        Sink sink(p, btCurveColour);
        rec.replay(sink);
        if (setup == Setup::EndedFirst) endPlot(p);
    }
    p.end();
    return image;
}

} // namespace

class CurvePaintingTest : public QObject {
    Q_OBJECT
private slots:
    void batchedCurvesArePaintedAsOneByOne_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kCases)); ++i) QTest::newRow(kCases[i].name) << i;
    }
    void batchedCurvesArePaintedAsOneByOne() {
        QFETCH(int, index);
        const Case& c = kCases[index];
        const RecordingSink rec = primitivesOf(c);
        size_t spans = 0;
        for (const Primitive& p : rec.primitives) spans += p.isSpan;
        QVERIFY(spans > 0 || c.points < 1000);
        QVERIFY(rec.primitives.size() > spans);

        for (Setup setup : {Setup::Chart, Setup::EndedFirst, Setup::Translated}) {
            const QImage reference = painted<OneByOneSink>(c, rec, setup);
            QVERIFY(differingPixels(reference, blankChart(c.g)) > 1000);
            QCOMPARE(differingPixels(painted<PainterCurveSink>(c, rec, setup), reference), 0);
        }
    }
};

QTEST_MAIN(CurvePaintingTest)
#include "curve_painting_test.moc"
