#pragma once
// "Polarisation Difference Data": the polarisation difference of the file the brightness
// temperature viewer shows, per frequency over the viewer's time range, charted in the
// colours and with the axes of the main window's live polarisation difference chart.
#include <QStringList>
#include <QWidget>
#include <vector>

#include "gui/datafiles/live/chart_canvas.h"
#include "viewers/pol_diff_file.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace kalto {

class Files;

class TPolDiffFileChart : public ChartCanvas {
    Q_OBJECT
public:
    TPolDiffFileChart(const PolDiffFile& file, QWidget* parent = nullptr);
    // The whole seconds around [start, end]; TRK sub-samples every `subSampleStep`.
    void setRange(double start, double end, uint32_t subSampleStep);
    // What the last whole redraw drew.
    const PolDiffPicture& shownPicture() const { return shown_; }

protected:
    void paintWhole(QPainter& painter, QSize size) override;
    void paintTitles(QPainter& painter, QSize size) override;

private:
    const PolDiffFile& file_;
    int64_t start_ = 0;
    int64_t end_ = 1;
    uint32_t subSampleStep_ = 1;
    PolDiffPicture shown_;
};

class TPolDiffFile : public QWidget {
    Q_OBJECT
public:
    explicit TPolDiffFile(Files& files, QWidget* parent = nullptr);

    // The file handed over by the viewer; false (with the viewer's message) when it
    // cannot be read.
    bool showFile(const QString& path);
    // The viewer's time range and TRK resolution; the chart is drawn again.
    void followView(double start, double end, uint32_t subSampleStep);

    const PolDiffFile& file() const { return file_; }
    TPolDiffFileChart* chart() const { return chart_; }
    // The legend's entries without their colour swatches.
    const QStringList& legendTexts() const { return legendTexts_; }
    QString stateText() const;
    QPushButton* pngButton() const { return png_; }

private:
    void showLegend();
    void showState();

    Files& files_;
    PolDiffFile file_;
    QLabel* fileName_ = nullptr;
    QLabel* state_ = nullptr;
    QGridLayout* legend_ = nullptr;
    std::vector<QLabel*> legendLabels_;
    QStringList legendTexts_;
    TPolDiffFileChart* chart_ = nullptr;
    QPushButton* png_ = nullptr;
};

} // namespace kalto
