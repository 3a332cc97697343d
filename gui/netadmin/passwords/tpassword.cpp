/*
 * Implements the password dialog. prepare clamps the level and sets the caption. accepted converts
 * the entry from UTF-8 to CP1252 and tests it against checksums from the storedChecksums hook, or
 * from the link when the hook is empty. check_password builds a fresh dialog on each call and then
 * either takes the text from typedEntry without showing anything or runs the dialog modally. In
 * both cases accepted gives the result.
 */
#include "gui/netadmin/passwords/tpassword.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/cp1252.h"
#include "gui/app/tform1.h"
#include "gui/link/window_room.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {

constexpr int kClientWidth = 283;
constexpr int kClientHeight = 114;

StoredChecksums linkChecksums() {
    const EthernetCom& com = ethernetCom();
    // The user checksum is read from the link, while the administrator checksum comes from the
    // link's snapshot.
    return {com.userPasswordChecksum(), com.snapshot().adminChecksum};
}

// Out-of-range levels are clamped, so 7 becomes 3 and -1 becomes 0.
PasswordLevel levelOf(int level) { return static_cast<PasswordLevel>(std::clamp(level, 0, 3)); }

} // namespace

TPassword::TPassword(QWidget* parent) : QDialog(parent) {
    keepInsideScreen(this);
    setModal(true);
    auto* reserved = new QLabel(QString::fromLatin1(kPasswordReservedLine), this);
    auto* personal = new QLabel(QString::fromLatin1(kPasswordPersonalLine), this);
    auto* prompt = new QLabel(QString::fromLatin1(kPasswordPromptLine), this);
    entry_ = new QLineEdit(this);
    entry_->setEchoMode(QLineEdit::Password); // shown as "*"
    auto* ok = new QPushButton(tr("OK"), this);
    auto* close = new QPushButton(tr("Close"), this);
    ok->setDefault(true);
    connect(entry_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(prompt);
    row->addWidget(entry_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    layout->addWidget(reserved);
    layout->addWidget(personal);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setFixedSize(kClientWidth, kClientHeight);
    // The constructor prepares the default administrator level so that the caption is set even if
    // prepare is never called.
    prepare(static_cast<int>(level_));
}

void TPassword::prepare(int level) {
    level_ = levelOf(level);
    setWindowTitle(QString::fromLatin1(passwordCaption(level_)));
    entry_->clear();
}

bool TPassword::accepted() const {
    const StoredChecksums stored = storedChecksums ? storedChecksums() : linkChecksums();
    // The text is converted so that its CP1252 bytes are what the rules evaluate.
    return passwordAccepted(level_, utf8ToCp1252(entry_->text().toStdString()), stored);
}

void TPassword::centreOverMainWindow() {
    const QWidget* over = TForm1::instance();
    // Without a main window, the dialog centres over the parent's top-level window. With neither,
    // its position is left unchanged.
    if (!over) over = parentWidget() ? parentWidget()->window() : nullptr;
    if (!over) return;
    const QRect frame = over->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
}

bool TPassword::check_password(int level, QWidget* parent) {
    TPassword dialog(parent);
    dialog.prepare(level);
    if (typedEntry) {
        const std::optional<QString> typed = typedEntry(level);
        if (!typed) return false;
        dialog.entry_->setText(*typed);
        // The scripted path never shows the dialog, and a nullopt entry refuses without any
        // evaluation.
        return dialog.accepted();
    }
    dialog.centreOverMainWindow();
    dialog.entry_->setFocus();
    // Close or Escape returns false without evaluating the entry.
    return dialog.exec() == QDialog::Accepted && dialog.accepted();
}

} // namespace kalto
