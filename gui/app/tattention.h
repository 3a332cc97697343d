#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace kalto {

// Two lines of attention with "&Close" and "Terminate Action"; the latter raises the
// global break request that the running operation polls.
class TAttention : public QDialog {
    Q_OBJECT
public:
    explicit TAttention(QWidget* parent = nullptr);

    // text: "first line|second line|title"; shown without waiting.
    void showAttention(const QString& text);
    QString line1() const;
    QString line2() const;
    QPushButton* terminateButton() const { return terminate_; }

private:
    void TerminateButClick();
    QLabel* line1_;
    QLabel* line2_;
    QPushButton* close_;
    QPushButton* terminate_;
};

} // namespace kalto
