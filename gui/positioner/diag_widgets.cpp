/*
 * Builders for the diagnostics controls. Each creates its Qt widget under the given parent, which
 * owns it, and sets its object name from a Latin-1 name. The angle-field pair sends text through
 * the field rules in both directions: value to text when building, text to value when reading.
 */
#include "gui/positioner/diag_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kalto {

QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* namedEdit(const char* name, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QCheckBox* namedCheck(const char* name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Passing the size keeps the conversion from depending on a terminating zero and copies every byte
// of the string.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLineEdit* angleEdit(AngleField field, double value, QWidget* parent) {
    auto* e = namedEdit(angleFieldRule(field).name, fromUtf8(angleFieldText(field, value)), parent);
    // The edit itself is the slot's context, so the connection ends when the edit is destroyed.
    // Rewriting the text in its normalised form means angleEditValue later reads exactly what the
    // operator sees.
    QObject::connect(e, &QLineEdit::editingFinished, e, [e, field] {
        e->setText(fromUtf8(normaliseAngleField(field, e->text().toStdString())));
    });
    return e;
}

double angleEditValue(AngleField field, const QLineEdit* edit) {
    return angleFieldValue(field, edit->text().toStdString());
}

} // namespace kalto
