/*
 * Builds the absolute-calibration window and its history window, wires each to the link through
 * hook functions and reply listeners, and binds them to two main-window actions. The hooks capture
 * the link and the main form by reference, so both must outlive the windows. Replies reach a
 * window through listen, which passes on only the record type that the window's taker expects.
 */
#include "gui/calibration/install_absolute_calibration.h"

#include <QFileDialog>
#include <variant>

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/calibration/tabscal.h"
#include "gui/calibration/tabscalhis.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {

// Runs `take` with the reply of `code` when it holds the record the window expects.
template <typename Record, typename Window>
void listen(EthernetCom& com, uint8_t code, Window* window, void (Window::*take)(const Record&)) {
    // A reply holding any other alternative of the variant is ignored for this code.
    com.addReplyListener(code, [window, take](uint8_t, const Reply& reply) {
        if (const auto* record = std::get_if<Record>(&reply)) (window->*take)(*record);
    });
}

TAbsCal* makeAbsCal(TForm1& form, EthernetCom& com) {
    TAbsCal::Hooks hooks;
    hooks.linkUp = [&com] { return com.linkUp(); };
    hooks.queue = [&com](uint8_t code) { com.Queue_Command(code); };
    hooks.model = [&com] { return com.snapshot().model; };
    hooks.setRequest = [&com](const AbsoluteCalibrationRequest& r) {
        com.editArguments([&r](CommandArguments& a) { a.absoluteCalibration = r; });
    };
    hooks.setGotoTarget = [&com](float elevation, float azimuth) {
        com.editArguments([=](CommandArguments& a) {
            a.gotoElevation = elevation;
            a.gotoAzimuth = azimuth;
        });
    };
    hooks.setOperatingMode = [&form](uint8_t mode) { form.operatingMode().set(mode); };
    // Returns a reference into the main form's configuration, so whatever the window writes
    // through it changes the stored setting.
    hooks.elevation = [&form]() -> float& { return form.config().absCalElevation; };
    hooks.azimuth = [&form]() -> float& { return form.config().absCalAzimuth; };
    hooks.message = [&form](const QString& text) { TOKMess::PMess(text, &form); };
    // Parented to the main form, which owns and deletes it.
    auto* window = new TAbsCal(std::move(hooks), &form);
    listen(com, SEND_ABSCAL_INFO, window, &TAbsCal::takeNitrogen);
    listen(com, SEND_ABSCAL_STAT, window, &TAbsCal::takeStatus);
    listen(com, SEND_ABSCAL_RES, window, &TAbsCal::takeResults);
    // The reply itself is ignored: the angles come from the link's latest status snapshot, and
    // only while the window is visible and the status carries angles.
    com.addReplyListener(GET_GROUP_INFO, [window, &com](uint8_t, const Reply&) {
        const StatusBlock status = com.snapshot().status;
        if (window->isVisible() && status.hasAngles) window->showAngles(status.elevation, status.azimuth);
    });
    // An angle request answered over the LAN or from the held angles over the serial link.
    com.addReplyListener(GET_EL_AZ, [window](uint8_t, const Reply& reply) {
        const auto* angles = std::get_if<ElevationAzimuthReply>(&reply);
        // The angle panel changes only when the reply has the matching type and the window is
        // visible.
        if (window->isVisible() && angles) window->showAngles(angles->elevation, angles->azimuth);
    });
    return window;
}

TAbsCalHis* makeAbsCalHis(TForm1& form, EthernetCom& com) {
    TAbsCalHis::Hooks hooks;
    hooks.linkUp = [&com] { return com.linkUp(); };
    hooks.queue = [&com](uint8_t code) { com.Queue_Command(code); };
    hooks.model = [&com] { return com.snapshot().model; };
    hooks.setHistoryRequest = [&com](int32_t receiver, int32_t entry) {
        com.editArguments([=](CommandArguments& a) {
            a.historyReceiver = receiver;
            a.historyEntry = entry;
        });
    };
    hooks.message = [&form](const QString& text) { TOKMess::PMess(text, &form); };
    hooks.decide = [&form](const QString& text) { return TYesNoDialog::decide(text, &form); };
    auto* window = new TAbsCalHis(files(), std::move(hooks), &form);
    // Only .HIS files are offered, and the chooser returns an empty string when the operator
    // cancels the file dialog.
    window->setChooser([window] {
        return QFileDialog::getOpenFileName(window, QStringLiteral("Load Calibration History File"), QString(),
                                            QStringLiteral("Calibration History File (*.HIS)"));
    });
    listen(com, GET_REC_HIST_DAT, window, &TAbsCalHis::takeHistoryList);
    listen(com, GET_CAL_HIST, window, &TAbsCalHis::takeHistoryEntry);
    listen(com, GET_ALL_CALS, window, &TAbsCalHis::takeAllCalibrations);
    return window;
}

// Opening a hidden window runs its show step; a window already open only comes forward,
// so a calibration under way keeps its buttons.
template <typename Window>
void open(Window* window) {
    if (!window->isVisible()) window->FormShow();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void installAbsoluteCalibration(TForm1& form) {
    // One link object serves both windows and all their listeners.
    EthernetCom& com = ethernetCom();
    TAbsCal* absCal = makeAbsCal(form, com);
    TAbsCalHis* history = makeAbsCalHis(form, com);
    // Each action opens its window; the windows are created once here and reused on every later
    // trigger.
    form.setActionHandler(ActionId::AbsolutCal, [absCal] { open(absCal); });
    form.setActionHandler(ActionId::AbsCalHistory, [history] { open(history); });
}

} // namespace kalto
