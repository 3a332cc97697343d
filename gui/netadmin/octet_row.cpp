/*
 * Builds a row of four three-character line edits separated by dots, all named after the row. A
 * complete octet or Enter moves the focus to the next field, or from the last field to the first
 * field of the next row. An event filter on each field reports clicks on the first field and any
 * loss of focus. value parses the four texts together.
 */
#include "gui/netadmin/octet_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace kalto {

OctetRow::OctetRow(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        // For example, the name "IP" gives fields named "IP1" to "IP4".
        edit->setObjectName(QStringLiteral("%1%2").arg(name).arg(i + 1));
        edit->setMaxLength(3);
        edit->setFixedWidth(40);
        edit->installEventFilter(this);
        fields_[i] = edit;
        layout->addWidget(edit);
        if (i + 1 < fields_.size()) layout->addWidget(new QLabel(QStringLiteral("."), this));
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (octetFieldComplete(text.toStdString())) moveOn(i);
        });
        connect(edit, &QLineEdit::returnPressed, this, [this, i] { moveOn(i); });
    }
}

void OctetRow::moveOn(size_t from) {
    if (from + 1 < fields_.size()) fields_[from + 1]->setFocus();
    else if (next_) next_->field(0)->setFocus();
}

void OctetRow::setValue(uint32_t word) { setTexts(octetTexts(word)); }

void OctetRow::setTexts(const OctetTexts& texts) {
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(QString::fromStdString(texts[i]));
}

OctetTexts OctetRow::texts() const {
    OctetTexts texts;
    for (size_t i = 0; i < fields_.size(); ++i) texts[i] = fields_[i]->text().toStdString();
    return texts;
}

std::optional<uint32_t> OctetRow::value() const { return parseOctetFields(texts()); }

bool OctetRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == fields_[0]) emit firstFieldClicked();
    if (event->type() == QEvent::FocusOut) emit fieldLeft();
    // Events are only observed and then passed on, never consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace kalto
