/*
 * Shows a non-modal warning with two text lines, the first in bold, and a window title, all taken
 * from one bar-separated string. Close only closes the dialog, while Terminate Action first raises
 * the shared break request.
 */
#include "gui/app/tattention.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/break_request.h"
#include "common/operator_message.h"

namespace kalto {

TAttention::TAttention(QWidget* parent) : QDialog(parent) {
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    line1_ = new QLabel(this);
    line2_ = new QLabel(this);
    // Plain text stops characters in operator messages that look like markup from being read as
    // rich text.
    for (QLabel* l : {line1_, line2_}) l->setTextFormat(Qt::PlainText);
    QFont bold = line1_->font();
    bold.setBold(true);
    line1_->setFont(bold);
    close_ = new QPushButton(tr("&Close"), this);
    terminate_ = new QPushButton(QStringLiteral("Terminate Action"), this);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(terminate_, &QPushButton::clicked, this, &TAttention::TerminateButClick);

    auto* lines = new QVBoxLayout;
    lines->addWidget(line1_);
    lines->addWidget(line2_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(lines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(terminate_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

// Returns as soon as the dialog is shown. Calling it again while the dialog is open replaces the
// lines and the title and brings the dialog to the front.
void TAttention::showAttention(const QString& text) {
    const OperatorMessage m = splitOperatorMessage(text.toStdString());
    line1_->setText(QString::fromStdString(m.line1));
    line2_->setText(QString::fromStdString(m.line2));
    setWindowTitle(QString::fromStdString(m.title));
    show();
    raise();
}

QString TAttention::line1() const { return line1_->text(); }
QString TAttention::line2() const { return line2_->text(); }

void TAttention::TerminateButClick() {
    // The break request stays raised after the dialog has closed.
    breakRequest().request();
    close();
}

} // namespace kalto
