#pragma once
// How the "Channel Voltages" and "Sensor Calibration" pages join the diagnostics window
// TDiag. The frame (gui/positioner) owns the pages' tab, the opening and closing order,
// the common guard and the password dialog; a page library registers a factory from its
// install function:
//
//     registerDiagPage(DiagPageKind::SensorCalibration,
//                      [](TForm1& form, DiagServices& services, QWidget* parent) -> DiagPage* {
//                          return new SensorPage(form, services, parent);
//                      });
//
// A factory registered before the window exists is used when it is built; one registered
// later replaces the empty page at once. Until then the page stays labelled and empty.
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;

namespace kalto {

class EthernetCom;
class TForm1;

// The pages of TDiag, by their index.
enum class DiagPageKind : int { Positioner = 0, ChannelVoltages = 1, SensorCalibration = 2, System = 3 };

// The steps of closing the window, in the order they run (each page acts on its own).
enum class DiagCloseStep : int {
    StopChannelVoltages = 1, // voltage page: poll timer off, STOP_CHAN_VOLTS, "&Stop" off, "S&tart" on
    ResetSwitches = 2,       // frame: both static switch states 0 and SET_NDDS, "Noise Diode" unchecked
    ResetPosition = 3,       // frame: back to the position at opening when "Reset Position" is checked
    StopSwitching = 4,       // frame: periodic Dicke / noise-diode switching off
    StopSensorTimer = 5,     // sensor page: the sensor-voltage timer off
};

// What a page may use of the frame. Messages and questions are "line|line|title" texts.
class DiagServices {
public:
    virtual ~DiagServices() = default;

    virtual TForm1& form() = 0;
    virtual EthernetCom& link() = 0;
    virtual bool linkUp() const = 0;
    virtual bool positionerPresent() const = 0;

    // The common guard: false after showing "Not connected to radiometer!| |No Connection"
    // (and, for requirePositioner, "No positioner detected!| |No Positioner").
    virtual bool requireLink() = 0;
    virtual bool requirePositioner() = 0;
    // The password dialog at `level` (2: administrator); the caller shows its refusal.
    virtual bool checkPassword(int level) = 0;
    virtual void message(const QString& text) = 0;
    virtual bool decide(const QString& text) = 0;

    // The static switch boxes "Noise Diode" (MADiagNDRec1) and "Dicke Sw." (Dicke1): the
    // frame owns their behaviour (SET_NDDS on click, GET_NDDS_STATUS on activation,
    // unchecked on close); the channel-voltage page places them in its layout.
    virtual QCheckBox* noiseDiodeBox() = 0;
    virtual QCheckBox* dickeSwitchBox() = 0;

    virtual DiagPageKind currentPage() const = 0;
};

// A page of TDiag. Every hook runs on the user-interface thread.
class DiagPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Opening: enable or disable the controls that need the link (step 4) and reset
    // what the page resets on every opening (step 5).
    virtual void windowShown(bool connected) {}
    // The page became the current page; another page became current.
    virtual void pageActivated() {}
    virtual void pageLeft() {}
    // "&OK": false keeps the window open (the chart is in a mouse selection).
    virtual bool allowsLeave() const { return true; }
    // "&OK" is about to close the window.
    virtual void leaving() {}
    // One step of closing the window (every step is offered to every page, in order).
    virtual void closeStep(DiagCloseStep step) {}
};

using DiagPageFactory = std::function<DiagPage*(TForm1& form, DiagServices& services, QWidget* parent)>;

// Registers the page of `kind` (ChannelVoltages or SensorCalibration).
void registerDiagPage(DiagPageKind kind, DiagPageFactory factory);

} // namespace kalto
