/*
 * Builds and runs the modal name dialog used either to rename files or directories or to add a
 * subdirectory. The constructor lays out the entry field above Cancel and the action button.
 * prepare sets the title, button text and preselected text for the chosen use, and askName runs
 * the dialog and returns the result. When the static typedName hook is set, askName returns its
 * answer without building any dialog.
 */
#include "gui/filetransfer/trenfile.h"
#include "gui/link/window_room.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalto {

TRenFile::TRenFile(QWidget* parent) : QDialog(parent), entry_(new QLineEdit(this)), action_(new QPushButton(this)) {
    keepInsideScreen(this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(action_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry_);
    layout->addLayout(buttons);
    entry_->setMinimumWidth(320);
    connect(entry_, &QLineEdit::returnPressed, action_, [this] { action_->setFocus(); });
    connect(action_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With autoDefault off on both buttons, Enter in the field only moves focus to the action
    // button and does not accept the dialog.
    action_->setAutoDefault(false);
    cancel->setAutoDefault(false);
}

void TRenFile::prepare(Use use, const QString& text) {
    const bool rename = use == Use::Rename;
    setWindowTitle(rename ? "Rename Files / Directories" : "Add Subdirectory");
    action_->setText(rename ? "Rename" : "Add Dir");
    entry_->setText(text);
    entry_->selectAll();
    entry_->setFocus();
}

std::optional<QString> TRenFile::askName(Use use, const QString& text, QWidget* parent) {
    if (typedName) return typedName(use, text);
    TRenFile dialog(parent);
    dialog.prepare(use, text);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted dialog returns the text as typed, so an empty field gives an empty string, not
    // nullopt.
    return dialog.entry()->text();
}

} // namespace kalto
