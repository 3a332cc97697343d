#pragma once
// "Inspect Calibration History": gain, system temperature or noise temperature of one
// channel over every sky-tip calibration in CAL.LOG, with the cursor readout, zoom, the
// status strip and the fit window of a clicked calibration. The log is read again each
// time the window is shown.
#include <QDialog>
#include <functional>
#include <string>

#include "calibration/cal_inspection.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kalto {

class Files;
class TCalPlot;
class TCalStatusStrip;
class TSkyDipFit;

class TInspCals : public QDialog {
    Q_OBJECT
public:
    TInspCals(Files& files, std::string logDirectory, QWidget* parent = nullptr);

    // Asked at every load: whether the radiometer's channels are circularly polarised.
    void setPolarisationSource(std::function<bool()> circular) { circular_ = std::move(circular); }

    // Reads CAL.LOG again and shows it; a message is shown for a refused or damaged log.
    void Load_Calibration_File();

    const CalInspection& inspection() const { return inspection_; }
    QComboBox* channelList() const { return channels_; }
    QPushButton* quantityButton(CalQuantity q) const { return quantity_[static_cast<size_t>(q)]; }
    QPushButton* zoomOutButton() const { return zoomOut_; }
    TCalPlot* plot() const { return plot_; }
    TCalStatusStrip* statusStrip() const { return strip_; }
    TSkyDipFit* fitWindow() const { return fit_; }
    QLabel* cursorValue() const { return cursor_; }
    QLabel* cursorTime() const { return cursorTime_; }
    QLabel* recordCount() const { return count_; }
    QLabel* activeChannel() const { return active_; }
    QLabel* firstCalibration() const { return first_; }
    QLabel* lastCalibration() const { return last_; }

    // The details and fit of one calibration for the chosen channel.
    void showDetails(int record);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Rec1TipCBChange(int index);
    void QuantityClick(CalQuantity q);
    void ZoomOutClick();
    void showCursor(QPointF position);
    void redraw();

    Files& files_;
    std::string logDirectory_;
    std::function<bool()> circular_ = [] { return false; };
    CalInspection inspection_;
    QComboBox* channels_;
    std::array<QPushButton*, kCalQuantityCount> quantity_{};
    QPushButton* zoomOut_;
    TCalPlot* plot_;
    TCalStatusStrip* strip_;
    TSkyDipFit* fit_;
    QLabel* active_;
    QLabel* count_;
    QLabel* first_;
    QLabel* last_;
    QLabel* cursor_;
    QLabel* cursorTime_;
};

} // namespace kalto
