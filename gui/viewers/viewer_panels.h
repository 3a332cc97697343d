#pragma once
// The parts both viewer windows share: the file panels, colour legends, the
// load-dialog filter and the operator messages.
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>

#include "viewers/viewer_texts.h"

namespace kalto {

// File name, samples, duration, start and end date and time, as one box of labels.
class FilePanelsBox : public QWidget {
    Q_OBJECT
public:
    explicit FilePanelsBox(QWidget* parent = nullptr);
    void show(const FilePanels& panels);
    QString text(const char* objectName) const;

private:
    QLabel* value(const char* objectName, int row, int column, const char* caption);
    QGridLayout* grid_;
};

// A legend entry: a swatch in the curve's colour and the curve's name.
void setLegend(QLabel* label, const QColor& colour, const QString& text);

// "Desc|pattern|Desc|pattern" as the Qt file dialog wants it: "Desc (pattern);;...".
QString qtFileFilter(const char* filter);

// Shows an operator message "line|line|title".
void showViewerMessage(const char* text, QWidget* parent);

// The cursor's time and date in the housekeeping readout format.
QString readoutTime(double stamp);
QString readoutDate(double stamp);

} // namespace kalto
