#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace kalto {

class TMatrixFile;

// The file-access warning: blinks its message until "OK"; "Open LOG File" shows the
// error log in the log viewer.
class TWarning : public QDialog {
    Q_OBJECT
public:
    TWarning(TMatrixFile* viewer, QWidget* parent = nullptr);

    // Shows the window with the message blinking; the log button only when asked.
    void showWarning(const QString& message, bool withLogButton);

    QString message() const { return message_; }
    QLabel* messageLabel() const { return label_; }
    QPushButton* logButton() const { return openLog_; }
    QTimer* blinkTimer() const { return blink_; }

    void OKButClick();
    void OpenLogButClick();

private:
    void BlinkTimerTimer();
    TMatrixFile* viewer_;
    QString message_;
    bool shown_ = false;
    QLabel* label_;
    QPushButton* ok_;
    QPushButton* openLog_;
    QTimer* blink_;
};

} // namespace kalto
