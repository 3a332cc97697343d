#pragma once
// The main window's "Measurement" group: trigger, duration, start and stop, file backup,
// repetition, data file name, running MDF and the MDF list of the batch.
#include <QGroupBox>

#include "measdef/control/measurement_info_texts.h"

class QLabel;
class QListWidget;

namespace kalto {

class MeasurementPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit MeasurementPanel(QWidget* parent = nullptr);

    void showTrigger(const QString& text);
    void showInfo(const MeasurementInfoTexts& texts);

    QLabel* triggerLabel() const { return trigger_; }
    QLabel* durationLabel() const { return duration_; }
    QLabel* startLabel() const { return start_; }
    QLabel* stopLabel() const { return stop_; }
    QLabel* backupLabel() const { return backup_; }
    QLabel* repetitionLabel() const { return repetition_; }
    QLabel* fileNameLabel() const { return fileName_; }
    QLabel* currentMdfLabel() const { return currentMdf_; }
    QListWidget* mdfList() const { return mdfList_; }

private:
    QLabel* trigger_;
    QLabel* duration_;
    QLabel* start_;
    QLabel* stop_;
    QLabel* backup_;
    QLabel* repetition_;
    QLabel* fileName_;
    QLabel* currentMdf_;
    QListWidget* mdfList_;
};

} // namespace kalto
