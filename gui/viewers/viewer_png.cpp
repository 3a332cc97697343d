/*
 * Adds a "Save as PNG" button. On each click, the button grabs the part of the window that covers
 * both the legend layout and the last chart, and passes that picture to exportPng.
 */
#include "gui/viewers/viewer_png.h"

#include <QBoxLayout>
#include <QPushButton>

#include "gui/app/png_export.h"

namespace kalto {

QPushButton* addPngButton(QWidget& window, QBoxLayout& buttons, int position, QLayout& legend, QWidget& lastChart,
                          const QString& suggestedName) {
    auto* button = new QPushButton(QStringLiteral("Save as PN&G"), &window);
    button->setObjectName(QStringLiteral("SavePng"));
    button->setToolTip(QStringLiteral("Save the legend and the charts as a PNG picture"));
    // The window, legend and chart are captured by reference, so they must outlive the button.
    // Their geometry is read at click time, so the picture follows the current layout.
    QObject::connect(button, &QPushButton::clicked, &window, [&window, &legend, &lastChart, suggestedName] {
        const QRect area = legend.geometry().united(lastChart.geometry());
        exportPng(&window, window.grab(area).toImage(), suggestedName);
    });
    buttons.insertWidget(position, button);
    return button;
}

} // namespace kalto
