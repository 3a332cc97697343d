/*
 * Shows the file-access error log in a read-only, unwrapped, fixed-pitch text view and, once the
 * operator confirms, deletes the log file and closes.
 */
#include "gui/app/tmatrixfile.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/log_lines.h"
#include "common/cp1252.h"
#include "fileio/files.h"
#include "gui/app/tyesnodialog.h"

namespace kalto {
namespace {
// Routine name handed to Delete_File together with the log path.
constexpr auto kDeleteRoutine = "Matrix --> TMatrixFile::DeleteLogButClick";
}

TMatrixFile::TMatrixFile(QWidget* parent) : QDialog(parent) {
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    delete_ = new QPushButton(QStringLiteral("Delete LOG File"), this);
    // Hidden until showLog runs, so the button only appears while the view lists the file-access
    // log.
    delete_->hide();
    auto* close = new QPushButton(tr("Close"), this);
    connect(delete_, &QPushButton::clicked, this, &TMatrixFile::DeleteLogButClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(760, 520);
}

void TMatrixFile::showLog() {
    // Cleared first, so a second showLog replaces the listing instead of appending to it.
    text_->clear();
    for (const std::string& line : readFileAccessLogLines(files()))
        text_->appendPlainText(QString::fromStdString(cp1252ToUtf8(line)));
    // Appending leaves the view at the last line, so the cursor goes back to the top.
    text_->moveCursor(QTextCursor::Start);
    setWindowTitle(QStringLiteral("<FileAccessErrors.LOG>"));
    delete_->show();
    show();
    raise();
}

QStringList TMatrixFile::lines() const {
    const QString all = text_->toPlainText();
    // Splitting an empty text would give one empty entry, so an empty view gives an empty list
    // instead.
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

void TMatrixFile::DeleteLogButClick() {
    // Answering No returns before the file or the view is touched.
    if (!TYesNoDialog::decide(QStringLiteral("Really want to delete|the File Access Error LOG file?|Delete File"), this))
        return;
    files().Delete_File(kDeleteRoutine, files().logFilePath());
    text_->clear();
    setWindowTitle(QString());
    close();
}

} // namespace kalto
