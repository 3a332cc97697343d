/*
 * Centres a window rectangle on a screen, clamping the spare room on each axis to zero.
 */
#include "gui/app/window_placement.h"

#include <algorithm>

namespace kalto {

QPoint centredPosition(const QRect& screen, const QSize& window) {
    return {screen.x() + std::max(0, (screen.width() - window.width()) / 2),
            screen.y() + std::max(0, (screen.height() - window.height()) / 2)};
}

} // namespace kalto
