/*
 * Builds an always-on-top window with one labelled list per calibration result list, side by side,
 * and fills the lists from a batch of calibration records. calResultRows turns each record into
 * one group of rows per list, and group i goes into list i, so the columns follow the order of
 * CalResultList.
 */
#include "gui/calibration/tcalres.h"
#include "gui/link/window_room.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalto {

TCalRes::TCalRes(QWidget* parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("CalRes"));
    setWindowTitle(QStringLiteral("Calibration Results"));
    auto* grid = new QGridLayout;
    // Column i holds the caption in row 0 and the list in row 1. The list pointer is kept in
    // lists_ at the same index, so showRecords can reach it by row-group index.
    for (int i = 0; i < kCalResultListCount; ++i) {
        const CalResultListInfo& info = calResultListInfo(static_cast<CalResultList>(i));
        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(info.control));
        list->setMinimumWidth(130);
        lists_[static_cast<size_t>(i)] = list;
        grid->addWidget(new QLabel(QString::fromLatin1(info.label), this), 0, i);
        grid->addWidget(list, 1, i);
    }
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void TCalRes::showRecords(const std::vector<Shown>& records, bool circular) {
    // Clearing first makes each call replace what is shown rather than add to it.
    for (QListWidget* list : lists_) list->clear();
    for (const Shown& shown : records) {
        const CalResultRows rows = calResultRows(shown.record, shown.frequencyGhz, circular);
        // Rows from one record after another pile up in the same list, so the entries of each list
        // stay in record order.
        for (size_t i = 0; i < rows.size(); ++i)
            for (const std::string& row : rows[i]) lists_[i]->addItem(QString::fromStdString(row));
    }
    show();
    raise();
}

} // namespace kalto
