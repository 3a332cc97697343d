/*
 * Keeps secondary windows inside the screen's available area by means of an event filter that acts
 * on each Show event of its window. On the first show the filter sizes the window according to
 * FirstSize, widens it to fit its title and centres it over the parent's top-level window or else
 * the screen. Later shows keep the current size and position. In every case placeInsideRoom
 * shrinks the size to the room minus the frame and clamps the position into the room.
 */
#include "gui/link/window_room.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kalto {

namespace {

// The frame is known once the window manager has framed the window; before that the
// title bar and borders are allowed for.
constexpr QSize kDecorationAllowance(8, 40);
// The window manager's icon and its three buttons beside the title.
constexpr int kTitleButtonsAllowance = 120;

class RoomKeeper : public QObject {
public:
    // The keeper is parented to the window, so it is deleted along with it.
    RoomKeeper(QWidget* window, FirstSize first) : QObject(window), window_(window), first_(first) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) fit();
        // The event is never consumed, so the show goes on after the window has been fitted.
        return false;
    }

private:
    void fit() {
        const QScreen* screen = window_->screen();
        if (!screen) return;
        const QRect room = screen->availableGeometry();
        // This is the frame's extra size. Before the window manager has framed the window its
        // height is 0, so the allowance is used instead.
        const QSize frame = window_->frameGeometry().size() - window_->size();
        const QSize decoration = frame.height() > 0 ? frame : kDecorationAllowance;
        QSize size = window_->size();
        QPoint at = window_->pos();
        if (!shown_) {
            shown_ = true;
            if (first_ == FirstSize::AsContentsAsk) size = size.expandedTo(window_->sizeHint());
            size.setWidth(std::max(size.width(), titleBarWidth(*window_)));
            const QWidget* over = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
            const QPoint centre = over ? over->frameGeometry().center() : room.center();
            // The window is centred by its client size. For example, a 400x300 window over a
            // parent centred at (960,540) is placed at (760,390).
            at = centre - QPoint(size.width() / 2, size.height() / 2);
        }
        const QRect placed = placeInsideRoom(room, decoration, size, at);
        if (placed.size() != window_->size()) window_->resize(placed.size());
        if (placed.topLeft() != window_->pos()) window_->move(placed.topLeft());
    }

    QWidget* window_;
    FirstSize first_;
    bool shown_ = false;
};

} // namespace

QRect placeInsideRoom(const QRect& room, const QSize& decoration, QSize size, QPoint wanted) {
    // Example with a room of 1920x1040 at (0,0) and a decoration of 8x40. A size of 800x1200
    // becomes 800x1000, which gives bottom = 0 and right = 1112. A wanted point of (1500,100) then
    // becomes (1112,0).
    size = size.boundedTo(room.size() - decoration);
    const int right = room.right() + 1 - size.width() - decoration.width();
    const int bottom = room.bottom() + 1 - size.height() - decoration.height();
    // std::max keeps the upper bound at or above the lower one when the window fills the room, as
    // std::clamp requires.
    wanted.setX(std::clamp(wanted.x(), room.left(), std::max(room.left(), right)));
    wanted.setY(std::clamp(wanted.y(), room.top(), std::max(room.top(), bottom)));
    return QRect(wanted, size);
}

int titleBarWidth(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    // The title is measured in bold, with the allowance added for the icon and the three buttons.
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleButtonsAllowance;
}

void keepInsideScreen(QWidget* window, FirstSize first) { window->installEventFilter(new RoomKeeper(window, first)); }

} // namespace kalto
