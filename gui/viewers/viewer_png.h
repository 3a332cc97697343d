#pragma once
class QBoxLayout;
class QLayout;
class QPushButton;
class QString;
class QWidget;

namespace kalto {

// "Save as PNG" of a viewer: the picture holds the legend, the cursor readouts and the
// charts with their axis labels, everything from the top of `legend` to the bottom of
// the window's last chart. The button goes into `buttons` at `position`.
QPushButton* addPngButton(QWidget& window, QBoxLayout& buttons, int position, QLayout& legend, QWidget& lastChart,
                          const QString& suggestedName);

} // namespace kalto
