#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kalto {

// The program's yes/no question, same "first line|second line|title" text as TOKMess.
class TYesNoDialog : public QDialog {
    Q_OBJECT
public:
    explicit TYesNoDialog(QWidget* parent = nullptr);

    // Asks modally; true for "&Yes". An installed ModalAnswers::decide answers instead.
    static bool decide(const QString& text, QWidget* parent = nullptr);

    void setQuestion(const QString& text);
    QString line1() const;
    QString line2() const;

private:
    QLabel* line1_;
    QLabel* line2_;
    QPushButton* yes_;
    QPushButton* no_;
};

} // namespace kalto
