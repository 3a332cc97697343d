#pragma once
#include <QImage>
#include <QString>

class QWidget;

namespace kalto {

// Saves a picture of a chart as PNG: asks where (the quick-look directory is offered,
// under `suggestedName`), then tells the operator the file it wrote or that it could not.
// Returns the path written, or nothing when the operator cancelled or the write failed.
QString exportPng(QWidget* parent, const QImage& picture, const QString& suggestedName);

} // namespace kalto
