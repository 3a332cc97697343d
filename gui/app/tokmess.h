#pragma once
#include <QDialog>
#include <QString>

class QLabel;

namespace kalto {

// The program's message box: one text "first line|second line|title". PMess opens it
// modal but returns at once, so a display step run for a worker thread never holds
// that thread while the operator reads; RepeatLAN closes whatever is still open.
class TOKMess : public QDialog {
    Q_OBJECT
public:
    explicit TOKMess(QWidget* parent = nullptr);

    static void PMess(const QString& text, QWidget* parent = nullptr);
    // Closes every message box still open.
    static void closeAll();
    static int openCount();

    // Splits the text and sizes the window to the longer of the two lines.
    void setMessage(const QString& text);
    QString line1() const;
    QString line2() const;

private:
    QLabel* line1_;
    QLabel* line2_;
};

} // namespace kalto
