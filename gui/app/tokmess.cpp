/*
 * Opens the program's message boxes: one text is split into two centred lines and a title, and the
 * box is sized to fit them. PMess makes a self-deleting box for each call and records it in
 * openBoxes until it finishes or is destroyed. closeAll and openCount work on that record.
 */
#include "gui/app/tokmess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "common/operator_message.h"
#include "gui/app/modal_answers.h"

namespace kalto {
namespace {
constexpr int kSideMargin = 32;
constexpr int kMinimumWidth = 260; // keeps the title and the button readable
// Boxes opened by PMess that have neither finished nor been destroyed.
std::vector<TOKMess*> openBoxes;
} // namespace

TOKMess::TOKMess(QWidget* parent) : QDialog(parent) {
    setModal(true);
    line1_ = new QLabel(this);
    line2_ = new QLabel(this);
    for (QLabel* l : {line1_, line2_}) {
        l->setAlignment(Qt::AlignCenter);
        // Plain text, so characters that look like markup show as typed.
        l->setTextFormat(Qt::PlainText);
    }
    QFont bold = line1_->font();
    bold.setBold(true);
    line1_->setFont(bold);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    ok->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSideMargin / 2, 14, kSideMargin / 2, 12);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void TOKMess::setMessage(const QString& text) {
    const OperatorMessage m = splitOperatorMessage(text.toStdString());
    line1_->setText(QString::fromStdString(m.line1));
    line2_->setText(QString::fromStdString(m.line2));
    setWindowTitle(QString::fromStdString(m.title));
    const int longer = std::max(line1_->fontMetrics().horizontalAdvance(line1_->text()),
                                line2_->fontMetrics().horizontalAdvance(line2_->text()));
    setFixedWidth(std::max(kMinimumWidth, longer + 2 * kSideMargin));
    setFixedHeight(sizeHint().height());
}

QString TOKMess::line1() const { return line1_->text(); }
QString TOKMess::line2() const { return line2_->text(); }

void TOKMess::PMess(const QString& text, QWidget* parent) {
    // An installed handler takes the text, and no window opens.
    if (ModalAnswers::message) {
        ModalAnswers::message(text);
        return;
    }
    auto* box = new TOKMess(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setMessage(text);
    openBoxes.push_back(box);
    // Both signals erase the entry. Erasing a pointer that is already gone does nothing, so the
    // second removal is harmless.
    connect(box, &QDialog::finished, [box] { std::erase(openBoxes, box); });
    connect(box, &QObject::destroyed, [box] { std::erase(openBoxes, box); });
    box->open();
}

void TOKMess::closeAll() {
    // Closing a box can emit finished, whose handler erases it from openBoxes, so the loop walks a
    // copy.
    const std::vector<TOKMess*> boxes = openBoxes;
    for (TOKMess* box : boxes) box->close();
}

int TOKMess::openCount() { return static_cast<int>(openBoxes.size()); }

} // namespace kalto
