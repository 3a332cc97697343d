#pragma once
#include <QString>

#include "positioner/angle_fields.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kalto {

// Controls of the diagnostics window carry their names as object names, so that the
// window's handlers and the tests find them by the names the operator's manual uses.
QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent);
QLineEdit* namedEdit(const char* name, const QString& text, QWidget* parent);
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent);
QCheckBox* namedCheck(const char* name, const QString& caption, QWidget* parent);

// An angle field: shows `value` in the field's format and is normalised by its rule when
// the operator leaves it or presses Enter.
QLineEdit* angleEdit(AngleField field, double value, QWidget* parent);
// The field's value as the rules read its text.
double angleEditValue(AngleField field, const QLineEdit* edit);

QString fromUtf8(const std::string& text);

} // namespace kalto
