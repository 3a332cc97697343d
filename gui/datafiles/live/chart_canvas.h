#pragma once
// A chart surface that keeps its picture: a whole redraw paints the picture anew, an
// increment paints only the newest samples onto it, and paint events just show it. The
// picture is kept at the screen's pixel ratio so lines stay sharp on HiDPI screens; all
// drawing uses logical pixels. Its context menu saves the picture as a PNG image.
#include <QImage>
#include <QWidget>
#include <functional>

namespace kalto {

class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);

    // Paints the whole picture again and shows it.
    void redrawWhole();
    const QImage& picture() const { return picture_; }
    // Renders the chart as a whole, titles included, into a fresh image of the given
    // logical size.
    QImage render(QSize size, qreal pixelRatio = 1.0);
    // Paints the chart as a whole for a surface of `size` logical pixels with a painter
    // of the caller (any paint device).
    void renderTo(QPainter& painter, QSize size);
    bool savePng(const QString& path);
    // The context menu's "Save as PNG...": asks where and says where the picture went.
    void askAndSavePng();

protected:
    // Paints the chart on a cleared surface of `size` logical pixels.
    virtual void paintWhole(QPainter& painter, QSize size) = 0;
    // Titles drawn over the curves: on the screen over the kept picture, so that samples
    // added to it never cover them, and into rendered and saved pictures after the curves.
    virtual void paintTitles(QPainter& painter, QSize size) {}
    // Things drawn over the picture that are not part of it (a rubber band).
    virtual void paintOverlay(QPainter& painter) {}
    // Paints onto the kept picture (anti-aliased, logical pixels) and shows it.
    void paintIncrement(const std::function<void(QPainter&)>& paint);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QImage renderImage(QSize size, qreal pixelRatio, bool titles);

    QImage picture_;
};

} // namespace kalto
