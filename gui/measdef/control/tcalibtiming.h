#pragma once
// TCalibTiming, "Calibration Timing": the last and the next sky-tip calibration of the
// running measurement, and a calibration on request.
#include <QDialog>
#include <functional>

#include "measdef/control/calibration_timing.h"

class QLabel;
class QPushButton;

namespace kalto {

class TCalibTiming : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> linkUp;
        std::function<void(uint8_t code)> queue;
        std::function<void(const QString&)> message;
    };
    TCalibTiming(Hooks hooks, QWidget* parent = nullptr);

    // Opening: GET_SKD_TIMING is asked for when connected.
    void FormShow();
    // The GET_SKD_TIMING reply.
    void showTiming(const CalibrationTimingView& view);
    void ExecuteClick();

    QLabel* lastLabel() const { return last_; }
    QLabel* nextLabel() const { return next_; }
    QPushButton* executeButton() const { return execute_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Hooks hooks_;
    QLabel* last_;
    QLabel* next_;
    QPushButton* execute_;
    QPushButton* quit_;
};

} // namespace kalto
