#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kalto {

// Where the main window goes: centred on the screen. A window larger than the screen
// (a stored size for a bigger monitor) starts at the screen's top-left corner instead,
// so its title bar and menus stay reachable.
QPoint centredPosition(const QRect& screen, const QSize& window);

} // namespace kalto
