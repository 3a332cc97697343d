/*
 * Progress dialog for a long operation: begin resets the break request and shows an empty bar,
 * setProgress and setLabel update it, and finish fills the bar and hides the window.
 */
#include "gui/app/tprogressview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/break_request.h"

namespace kalto {

TProgressView::TProgressView(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Progress"));
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setMinimumWidth(360);
    break_ = new QPushButton(tr("Break"), this);
    connect(break_, &QPushButton::clicked, this, &TProgressView::BreakButClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(break_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
}

void TProgressView::begin(const QString& label, int maximum) {
    // Cleared first, so a break asked for during an earlier run cannot end this one at once.
    breakRequest().clear();
    label_->setText(label);
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    break_->setEnabled(true);
    show();
    raise();
}

void TProgressView::setProgress(int value) { bar_->setValue(value); }
void TProgressView::setLabel(const QString& label) { label_->setText(label); }

void TProgressView::finish() {
    bar_->setValue(bar_->maximum());
    hide();
}

void TProgressView::BreakButClick() {
    breakRequest().request();
    break_->setEnabled(false); // one request is enough; the operation ends at its next poll
    // Emitted after the shared request is set, so a receiver already sees it.
    emit breakRequested();
}

} // namespace kalto
