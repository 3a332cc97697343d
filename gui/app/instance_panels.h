#pragma once
#include <QLabel>
#include <QObject>

namespace kalto {

// The two yellow panels a second running copy shows; a double click on either hides both.
class InstancePanels : public QObject {
    Q_OBJECT
public:
    explicit InstancePanels(QWidget* host);

    void showPanels();
    // This copy only watches the radiometer (another one stores the live data): the
    // panels say so and why.
    void showStatusOnly(const QString& why);
    void hidePanels();
    bool visible() const;
    // Keeps the panels centred near the top of their host.
    void place();

    QLabel* running() const { return running_; }
    QLabel* confirm() const { return confirm_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* host_;
    QLabel* running_;
    QLabel* confirm_;
    int confirmHeight_ = 34;
};

} // namespace kalto
