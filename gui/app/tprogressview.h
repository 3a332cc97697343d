#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kalto {

// Progress of a long conversion; its break button asks the running operation to end
// through the global break request, which the operation polls.
class TProgressView : public QDialog {
    Q_OBJECT
public:
    explicit TProgressView(QWidget* parent = nullptr);

    // Clears an old break request, shows the label and an empty bar of `maximum` steps.
    void begin(const QString& label, int maximum);
    void setProgress(int value);
    void setLabel(const QString& label);
    void finish();

    QProgressBar* bar() const { return bar_; }
    QPushButton* breakButton() const { return break_; }

signals:
    void breakRequested();

private:
    void BreakButClick();
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* break_;
};

} // namespace kalto
