#pragma once
// The main window's side of a running measurement: the halt, continue, terminate and
// emergency-stop actions with their questions, the mode display after every status
// reply (buttons, AddSkyTipCal, "Measurement finished!"), and the accepted transfer.
// The rules come from measdef/control; this class only carries them out on the window.
#include <QObject>
#include <cstdint>
#include <functional>

#include "measdef/control/measurement_control.h"
#include "measdef/control/mode_display.h"

namespace kalto {

class TForm1;

class MeasurementControlUi : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> linkUp;
        std::function<bool()> positionerPresent;
        std::function<void(uint8_t code)> queue;
        std::function<void()> loadRetrievals;         // once per run
        std::function<void()> stopManualAcquisition;  // the manual-control window's timer
    };

    MeasurementControlUi(TForm1& form, Hooks hooks);

    void StopMeasurementExecute();
    void ContinueMeasurementExecute();
    void EndMeasurementExecute();
    void StopPositionerExecute();

    // The mode display step for the operating mode held now.
    void showMode();
    // The radiometer accepted a batch.
    void transferAccepted();

    const ModeDisplay& modeDisplay() const { return display_; }

private:
    void run(const ControlDecision& decision);
    void apply(const ActionChanges& changes);

    TForm1& form_;
    Hooks hooks_;
    ModeDisplay display_;
};

} // namespace kalto
