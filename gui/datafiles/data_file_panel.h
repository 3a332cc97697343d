#pragma once
// The main window's data-file labels: LBDatDir (data directory, at most 45 characters),
// AutoStore, ASCIIFileLB, LBArchiveEna ("YES"/"NO") and LBArchiveDaily
// ("DAILY"/"MONTHLY").
#include <QFrame>
#include "datafiles/data_file_settings.h"

class QLabel;

namespace kalto {

class DataFilePanel : public QFrame {
    Q_OBJECT
public:
    explicit DataFilePanel(QWidget* parent = nullptr);
    void showSettings(const DataFileSettings& settings);

    QLabel* LBDatDir;
    QLabel* AutoStore;
    QLabel* ASCIIFileLB;
    QLabel* LBArchiveEna;
    QLabel* LBArchiveDaily;
};

} // namespace kalto
