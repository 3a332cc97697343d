#include "gui/datafiles/data_file_panel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kalto {

namespace {
// One row of caption and value pairs: the panel spans the main window below the status
// panels and takes the height of one line of text.
QLabel* addPair(QHBoxLayout* row, const char* caption, const char* name, const QString& widest, QWidget* parent) {
    row->addWidget(new QLabel(caption, parent));
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(widest) + 6);
    row->addWidget(value);
    row->addSpacing(12);
    return value;
}
} // namespace

DataFilePanel::DataFilePanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    // The data directory is shown with at most 45 characters.
    LBDatDir = addPair(row, "Data Directory:", "LBDatDir", QString(45, QLatin1Char('0')), this);
    AutoStore = addPair(row, "Auto Store:", "AutoStore", QStringLiteral("YES"), this);
    ASCIIFileLB = addPair(row, "ASCII Files:", "ASCIIFileLB", QStringLiteral("YES"), this);
    LBArchiveEna = addPair(row, "Archiving:", "LBArchiveEna", QStringLiteral("YES"), this);
    LBArchiveDaily = addPair(row, "Archive Level:", "LBArchiveDaily", QStringLiteral("MONTHLY"), this);
    row->addStretch(1);
}

void DataFilePanel::showSettings(const DataFileSettings& settings) {
    const DataFileLabels l = dataFileLabels(settings);
    LBDatDir->setText(QString::fromLocal8Bit(l.dataDirectory));
    AutoStore->setText(QString::fromStdString(l.autoStore));
    ASCIIFileLB->setText(QString::fromStdString(l.autoAscii));
    LBArchiveEna->setText(QString::fromStdString(l.archiveEnabled));
    LBArchiveDaily->setText(QString::fromStdString(l.archiveLevel));
}

} // namespace kalto
