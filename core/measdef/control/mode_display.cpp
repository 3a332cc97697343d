/*
 * Works out, from the mode table, what the main window changes for each operating mode. It keeps
 * the previous mode so a step from a measuring mode back to standby is reported. step has to see
 * the modes in the order they arrive, since every call replaces previous_.
 */
#include "measdef/control/mode_display.h"

#include "link/mode_table.h"

namespace kalto {

bool ModeDisplay::endsMeasurement(uint8_t from, uint8_t to) {
    const ModeRow* row = findModeRow(from);
    // An unknown from-mode gives false, as does any target other than standby.
    return to == kModeStandby && row && row->measuring;
}

ModeDisplayStep ModeDisplay::step(uint8_t mode, const ModeDisplayContext& context) {
    ModeDisplayStep s;
    const ModeRow* row = findModeRow(mode);
    if (row && row->text) s.modeText = row->text;
    // Unchanged cells add no action, so the window keeps that control as it is.
    auto apply = [&s](ControlAction action, Cell cell) {
        if (cell != Cell::Unchanged) s.actions.push_back({action, cell == Cell::On});
    };
    if (row) {
        apply(ControlAction::StopMeasurement, row->halt);
        apply(ControlAction::ContinueMeasurement, row->resume);
        apply(ControlAction::EndMeasurement, row->terminate);
        s.addSkyTipCal = row->addSkyTipCal;
        s.loadRetrievals = row->loadsRetrievals;
    }
    // In standby four actions are always enabled; three link actions are enabled only while
    // neither Connect nor DataTrans is busy.
    if (mode == kModeStandby) {
        s.measurementFinished = endsMeasurement(previous_, mode);
        for (ControlAction a : {ControlAction::AbsolutCal, ControlAction::ManualControl, ControlAction::SendCFG,
                                ControlAction::Connect})
            s.actions.push_back({a, true});
        if (!context.connectBusy && !context.dataTransBusy)
            for (ControlAction a : {ControlAction::DataTrans, ControlAction::SerConf, ControlAction::CutConnection})
                s.actions.push_back({a, true});
    } else {
        // Outside standby AbsolutCal is disabled, and this change goes first in the list.
        s.actions.insert(s.actions.begin(), {ControlAction::AbsolutCal, false});
    }
    previous_ = mode;
    return s;
}

} // namespace kalto
