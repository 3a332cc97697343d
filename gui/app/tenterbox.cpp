/*
 * Collects a DNS name in a single line edit; on Enter it passes the name to storeDnsName and
 * accepts the dialog.
 */
#include "gui/app/tenterbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/cp1252.h"

namespace kalto {

TEnterBox::TEnterBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Enter Radiometer's DNS Name"));
    edit_ = new QLineEdit(this);
    edit_->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("DNS name (confirm with Enter):"), this));
    layout->addWidget(edit_);
    connect(edit_, &QLineEdit::returnPressed, this, &TEnterBox::EditReturnPressed);
}

void TEnterBox::EditReturnPressed() {
    // Leading and trailing blanks are cut, and the UTF-8 text is converted to code page 1252
    // before it is handed on.
    if (storeDnsName) storeDnsName(utf8ToCp1252(edit_->text().trimmed().toStdString()));
    accept();
}

} // namespace kalto
