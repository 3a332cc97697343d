/*
 * RecordingDevice owns one RecordingEngine and hands it to every QPainter opened on the device.
 * The painter reports pen and transform changes through updateState, then calls the draw
 * functions. The engine maps each call's points through the current transform and appends them to
 * its public texts and polylines lists. Line segments become two-point polylines; paths, pixmaps
 * and filled polygons are dropped. findText and textsLeftOf search the recording once the painter
 * has ended.
 */
#pragma once
// A paint device that records what is drawn on it instead of rasterising: texts with
// their position, and polylines with their points (in the device's logical pixels).
// Chart tests read geometry from it: where a sample lands, which tick labels are
// written at which height.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextItem>
#include <QTransform>
#include <vector>

namespace kalto::testing {

struct RecordedText {
    QString text;
    QPointF position; // baseline start
};

struct RecordedPolyline {
    std::vector<QPointF> points;
    QColor colour;
};

class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures lets QPainter pass draw calls straight to this engine rather than emulating
    // features.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        // Only the transform and the pen are tracked. Points are stored after mapping, so a
        // translated painter still records device pixels.
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
        if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.push_back({item.text(), transform_.map(p)});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // Filled polygons are ignored; each open polyline is stored with the pen colour current at
        // that moment.
        if (mode != PolylineMode) return;
        RecordedPolyline line;
        line.colour = pen_.color();
        for (int i = 0; i < count; ++i) line.points.push_back(transform_.map(points[i]));
        polylines.push_back(std::move(line));
    }
    // Integer points are widened to QPointF and recorded through the floating-point overload.
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        std::vector<QPointF> f(points, points + count);
        drawPolygon(f.data(), count, mode);
    }
    // Each segment becomes its own two-point polyline, so tests tell single lines from curves by
    // their point count.
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QPointF pts[2] = {lines[i].p1(), lines[i].p2()};
            drawPolygon(pts, 2, PolylineMode);
        }
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<RecordedText> texts;
    std::vector<RecordedPolyline> polylines;

private:
    QTransform transform_;
    QPen pen_;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    RecordingEngine& engine() const { return engine_; }

    // Returns the first text equal to the given one, or nullptr; later duplicates are not reached.
    const RecordedText* findText(const QString& text) const {
        for (const RecordedText& t : engine_.texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    // Compares each text's baseline start, not its right end.
    std::vector<QString> textsLeftOf(double x) const {
        std::vector<QString> out;
        for (const RecordedText& t : engine_.texts)
            if (t.position.x() < x) out.push_back(t.text);
        return out;
    }

protected:
    // Reports a fixed 96 dpi at ratio 1, so millimetres are pixels * 254 / 960; for example, 560
    // px gives 148 mm.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        }
        return 0;
    }

private:
    QSize size_;
    // Declared mutable so that the const paintEngine() can hand out a writable engine.
    mutable RecordingEngine engine_;
};

} // namespace kalto::testing
