#pragma once
// TCalRes, "Calibration Results": the twelve result lists of one or more calibration
// records, two rows (H, V) per record; always on top.
#include <QDialog>
#include <array>

#include "calibration/cal_record_texts.h"

class QListWidget;

namespace kalto {

class TCalRes : public QDialog {
    Q_OBJECT
public:
    explicit TCalRes(QWidget* parent = nullptr);

    struct Shown {
        CalibrationRecord record;
        float frequencyGhz = 0.0f;
    };
    // Clears the lists, adds the rows of every record in order, and shows the window.
    void showRecords(const std::vector<Shown>& records, bool circular);

    QListWidget* list(CalResultList which) const { return lists_[static_cast<size_t>(which)]; }

private:
    std::array<QListWidget*, kCalResultListCount> lists_{};
};

} // namespace kalto
