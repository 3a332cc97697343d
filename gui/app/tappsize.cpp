/*
 * Builds a dialog of exclusive radio buttons, one per screen-size choice, each using its choice
 * number as its button id. OK passes the checked id to applyChoice, and Cancel only closes the
 * dialog.
 */
#include "gui/app/tappsize.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/main_form_size.h"

namespace kalto {
namespace {
constexpr int kRowsPerColumn = 7;

QString captionFor(const ScreenSizeChoice& c) {
    // Choice 0 is the automatic size; every other choice is captioned with its width and height.
    if (c.choice == 0) return QStringLiteral("Automatic (screen size)");
    return QStringLiteral("%1 x %2").arg(c.width).arg(c.height);
}
} // namespace

TAppSize::TAppSize(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Define Application Screen Size"));
    auto* box = new QGroupBox(tr("Size of the main window"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(24);
    choices_ = new QButtonGroup(this);
    for (const ScreenSizeChoice& c : screenSizeChoices()) {
        auto* button = new QRadioButton(captionFor(c), box);
        choices_->addButton(button, c.choice);
        // Buttons fill columns of seven from the top, so choice 9 goes to row 2, column 1.
        grid->addWidget(button, c.choice % kRowsPerColumn, c.choice / kRowsPerColumn);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAppSize::OKButClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    setChoice(0);
}

void TAppSize::setChoice(int choice) {
    // An id that has no button leaves the current check unchanged.
    if (QAbstractButton* b = choices_->button(choice)) b->setChecked(true);
}

// QButtonGroup gives -1 when no button is checked.
int TAppSize::choice() const { return choices_->checkedId(); }

QStringList TAppSize::choiceCaptions() const {
    QStringList captions;
    for (QAbstractButton* b : choices_->buttons()) captions << b->text();
    return captions;
}

void TAppSize::OKButClick() {
    // Without an applyChoice the dialog still closes as accepted.
    if (applyChoice) applyChoice(choice());
    accept();
}

} // namespace kalto
