#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kalto {

// Text window listing a log file line by line; for the file-access error log it offers
// "Delete LOG File".
class TMatrixFile : public QDialog {
    Q_OBJECT
public:
    explicit TMatrixFile(QWidget* parent = nullptr);

    // Reads "FileAccessErrors.LOG" through the guarded file access, lists its non-empty
    // lines and shows.
    void showLog();
    QStringList lines() const;
    QPushButton* deleteButton() const { return delete_; }

    void DeleteLogButClick();

private:
    QPlainTextEdit* text_;
    QPushButton* delete_;
};

} // namespace kalto
