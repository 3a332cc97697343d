#include "gui/datafiles/data_file_panel.h"

#include <QGridLayout>
#include <QLabel>

namespace kalto {

namespace {
QLabel* addRow(QGridLayout* grid, int row, const char* caption, const char* name, QWidget* parent) {
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    grid->addWidget(value, row, 1);
    return value;
}
} // namespace

DataFilePanel::DataFilePanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    LBDatDir = addRow(grid, 0, "Data Directory:", "LBDatDir", this);
    AutoStore = addRow(grid, 1, "Auto Store:", "AutoStore", this);
    ASCIIFileLB = addRow(grid, 2, "ASCII Files:", "ASCIIFileLB", this);
    LBArchiveEna = addRow(grid, 3, "Archiving:", "LBArchiveEna", this);
    LBArchiveDaily = addRow(grid, 4, "Archive Level:", "LBArchiveDaily", this);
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
