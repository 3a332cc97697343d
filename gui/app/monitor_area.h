#pragma once
#include <QFrame>

class QGridLayout;

namespace kalto {

// The central area that holds the monitor panels and charts of the subsystems. While it
// holds none it shows the product name, so an empty window still says what it is.
class MonitorArea : public QFrame {
    Q_OBJECT
public:
    explicit MonitorArea(QWidget* parent = nullptr);
    QGridLayout* grid() const { return grid_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* grid_;
};

} // namespace kalto
