/*
 * Asks a yes/no question from one "first line|second line|title" text, with a question icon and No
 * as the default button. decide returns the answer of an installed ModalAnswers::decide if there
 * is one. Otherwise it runs the dialog modally and reports whether Yes closed it.
 */
#include "gui/app/tyesnodialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "common/operator_message.h"
#include "gui/app/modal_answers.h"

namespace kalto {
namespace {
constexpr int kSideMargin = 32;
constexpr int kMinimumWidth = 300;
} // namespace

TYesNoDialog::TYesNoDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    line1_ = new QLabel(this);
    line2_ = new QLabel(this);
    // Plain text, so markup-like characters in the question show literally.
    for (QLabel* l : {line1_, line2_}) l->setTextFormat(Qt::PlainText);
    QFont bold = line1_->font();
    bold.setBold(true);
    line1_->setFont(bold);
    yes_ = new QPushButton(tr("&Yes"), this);
    no_ = new QPushButton(tr("&No"), this);
    no_->setDefault(true); // a stray Enter must not confirm a destructive question
    for (QPushButton* b : {yes_, no_}) b->setMinimumWidth(90);
    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);

    auto* lines = new QVBoxLayout;
    lines->addWidget(line1_);
    lines->addWidget(line2_);
    auto* top = new QHBoxLayout;
    // Top-aligned, so the icon stays level with the first line.
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(lines, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addWidget(no_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin / 2, 14, kSideMargin / 2, 12);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void TYesNoDialog::setQuestion(const QString& text) {
    const OperatorMessage m = splitOperatorMessage(text.toStdString());
    line1_->setText(QString::fromStdString(m.line1));
    line2_->setText(QString::fromStdString(m.line2));
    setWindowTitle(QString::fromStdString(m.title));
    const int longer = std::max(line1_->fontMetrics().horizontalAdvance(line1_->text()),
                                line2_->fontMetrics().horizontalAdvance(line2_->text()));
    // The extra 40 covers the 32-pixel icon and the 8-pixel spacing beside it. Example: a
    // 250-pixel line gives 250 + 64 + 40 = 354; a 150-pixel line gives 254, which is raised to the
    // minimum of 300.
    setFixedWidth(std::max(kMinimumWidth, longer + 2 * kSideMargin + 40));
    setFixedHeight(sizeHint().height());
}

QString TYesNoDialog::line1() const { return line1_->text(); }
QString TYesNoDialog::line2() const { return line2_->text(); }

bool TYesNoDialog::decide(const QString& text, QWidget* parent) {
    if (ModalAnswers::decide) return ModalAnswers::decide(text);
    // Lives on the stack, so the dialog is destroyed when decide returns.
    TYesNoDialog dialog(parent);
    dialog.setQuestion(text);
    // exec blocks in its own event loop; No, Escape or closing the window yields Rejected and so
    // false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kalto
