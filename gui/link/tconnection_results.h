#pragma once
#include <QDialog>

class QLabel;

namespace kalto {

// The connection results window: what the connection procedure is doing (action field)
// and how it ended (outcome field). The procedure closes it when it is done.
class TConnectionResults : public QDialog {
    Q_OBJECT
public:
    explicit TConnectionResults(QWidget* parent = nullptr);
    void start();
    void setAction(const QString& text);
    void setOutcome(const QString& text);
    QString action() const;
    QString outcome() const;

private:
    QLabel* action_;
    QLabel* outcome_;
};

} // namespace kalto
