#include "gui/measdef/control/measurement_control_ui.h"

#include <QAction>

#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"

namespace kalto {

namespace {

ActionId actionOf(ControlAction a) {
    switch (a) {
    case ControlAction::StopMeasurement: return ActionId::StopMeasurement;
    case ControlAction::ContinueMeasurement: return ActionId::ContinueMeasurement;
    case ControlAction::EndMeasurement: return ActionId::EndMeasurement;
    case ControlAction::AbsolutCal: return ActionId::AbsolutCal;
    case ControlAction::ManualControl: return ActionId::ManualControl;
    case ControlAction::SendCFG: return ActionId::SendCFG;
    case ControlAction::Connect: return ActionId::Connect;
    case ControlAction::DataTrans: return ActionId::DataTrans;
    case ControlAction::SerConf: return ActionId::SerConf;
    case ControlAction::CutConnection: return ActionId::CutConnection;
    }
    return ActionId::Count;
}

} // namespace

MeasurementControlUi::MeasurementControlUi(TForm1& form, Hooks hooks)
    : QObject(&form), form_(form), hooks_(std::move(hooks)) {}

void MeasurementControlUi::apply(const ActionChanges& changes) {
    for (const ActionChange& c : changes) form_.action(actionOf(c.action))->setEnabled(c.enabled);
}

void MeasurementControlUi::run(const ControlDecision& d) {
    if (d.refused()) {
        TOKMess::PMess(QString::fromLatin1(d.refusal.c_str()), &form_);
        return;
    }
    if (!d.question.empty() && !TYesNoDialog::decide(QString::fromLatin1(d.question.c_str()), &form_)) return;
    if (d.command && hooks_.queue) hooks_.queue(*d.command);
    // The radiometer reports its new mode only with the next status reply; the display
    // is refreshed for the mode known now, and the buttons then follow the action until
    // that reply arrives.
    if (d.refreshModeDisplay) showMode();
    apply(d.actions);
    if (d.blink == BlinkChange::Start) form_.setContinueBlinking(true);
    // Stopping the blinking also puts the continue button's own image back.
    if (d.blink == BlinkChange::Stop || d.switchContinueImage) form_.setContinueBlinking(false);
}

void MeasurementControlUi::StopMeasurementExecute() { run(haltMeasurement(hooks_.linkUp && hooks_.linkUp())); }

void MeasurementControlUi::ContinueMeasurementExecute() {
    run(continueMeasurement(hooks_.linkUp && hooks_.linkUp()));
}

void MeasurementControlUi::EndMeasurementExecute() { run(terminateMeasurement(hooks_.linkUp && hooks_.linkUp())); }

void MeasurementControlUi::StopPositionerExecute() {
    run(stopPositioner(hooks_.linkUp && hooks_.linkUp(), hooks_.positionerPresent && hooks_.positionerPresent()));
}

void MeasurementControlUi::showMode() {
    ModeDisplayContext context;
    context.connectBusy = form_.action(ActionId::Connect)->isChecked();
    context.dataTransBusy = form_.action(ActionId::DataTrans)->isChecked();
    const ModeDisplayStep step = display_.step(form_.operatingMode().get(), context);
    // The measurement session finishes the data files itself, after the samples that
    // came before this step.
    if (step.measurementFinished) TOKMess::PMess(QString::fromLatin1(kMeasurementFinished), &form_);
    if (step.modeText) form_.setStatusField(StatusField::Mode, QString::fromStdString(*step.modeText));
    apply(step.actions);
    if (step.addSkyTipCal != Cell::Unchanged)
        form_.action(ActionId::AddSkyTipCal)->setVisible(step.addSkyTipCal == Cell::On);
    if (step.loadRetrievals && hooks_.loadRetrievals) hooks_.loadRetrievals();
}

void MeasurementControlUi::transferAccepted() {
    form_.operatingMode().set(kModeAfterTransfer);
    // Shown at once, so that a batch which ends before the next status reply still
    // makes the step from running to standby that finishes its files.
    showMode();
    apply(transferAcceptedActions());
    if (hooks_.stopManualAcquisition) hooks_.stopManualAcquisition();
}

} // namespace kalto
