/*
 * A small dialog with two labels, one for the step the connection procedure is at and one, in
 * bold, for how it ended. start() clears both labels and brings the dialog to the front. After
 * that the setters replace the texts and the getters read them back.
 */
#include "gui/link/tconnection_results.h"
#include "gui/link/window_room.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kalto {

TConnectionResults::TConnectionResults(QWidget* parent) : QDialog(parent) {
    // Placement happens at each show, through the event filter this installs, so it does not
    // depend on the sizes set below.
    keepInsideScreen(this);
    setObjectName(QStringLiteral("TConnectionResults"));
    setWindowTitle(tr("Connection Results"));
    action_ = new QLabel(this);
    action_->setObjectName(QStringLiteral("ActionField"));
    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("OutcomeField"));
    QFont bold = outcome_->font();
    bold.setBold(true);
    outcome_->setFont(bold);
    action_->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(action_);
    layout->addWidget(outcome_);
}

// Both fields are cleared before the dialog is shown, so texts from an earlier attempt do not
// stand while a new one begins.
void TConnectionResults::start() {
    action_->clear();
    outcome_->clear();
    show();
    raise();
}

void TConnectionResults::setAction(const QString& text) { action_->setText(text); }
void TConnectionResults::setOutcome(const QString& text) { outcome_->setText(text); }
QString TConnectionResults::action() const { return action_->text(); }
QString TConnectionResults::outcome() const { return outcome_->text(); }

} // namespace kalto
