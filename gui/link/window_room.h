#pragma once
// The room a secondary window has on its screen. Every secondary window keeps its whole
// frame, title bar included, inside the screen's free area (the desktop without its
// panels), is never larger than that area and is at least as wide as its title needs.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kalto {

// The client geometry of a window of client `size` wanted at `wanted` (its client
// area's top-left corner): made smaller first where the frame (client area and
// `decoration`) would not fit into `room`, then moved just enough to lie inside it.
QRect placeInsideRoom(const QRect& room, const QSize& decoration, QSize size, QPoint wanted);

// The width a title bar needs for `title` beside the window manager's buttons.
int titleBarWidth(const QWidget& window);

// How a window is sized at its first showing: as Qt sizes it (at most two thirds of the
// screen, or the size given in code), or as large as its contents ask for (a window of
// pages that scroll only when the screen is lower than they are).
enum class FirstSize { AsShown, AsContentsAsk };

// Keeps `window` inside its screen's free area at every showing. The first showing
// sizes it by `first`, at least as wide as its title, and centres it over its parent
// window or else the screen; later showings keep the size and place the operator
// chose, moved back inside.
void keepInsideScreen(QWidget* window, FirstSize first = FirstSize::AsShown);

} // namespace kalto
