/*
 * Implements the link's display interface on the main window and its link windows, turning each
 * step into widget updates. The targets are status-bar fields, timers and actions of TForm1, the
 * status panel, the interface dialog and the connection results window. The link passes texts as
 * UTF-8 std::string, and qs converts them to QString. Status and identity replies go to the panel
 * first and then update the mode field. The identity also writes the model number and position
 * into the host configuration and sets the measurement timer's interval.
 */
#include "gui/link/gui_link_display.h"

#include <QAction>
#include <QTimer>

#include "common/operator_message.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/link/status_display_panel.h"
#include "gui/link/tconnection_results.h"
#include "gui/link/tserconf.h"
#include "link/channel_model.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/mode_table.h"
#include "link/status_report.h"

namespace kalto {

namespace {
QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
}

GuiLinkDisplay::GuiLinkDisplay(TForm1& form, EthernetCom& com, StatusDisplayPanel& panel, TSerConf& dialog,
                               TConnectionResults& results)
    : form_(form), com_(com), panel_(panel), dialog_(dialog), results_(results) {}

void GuiLinkDisplay::showConnectionText(const std::string& text) {
    form_.setConnectionText(text);
    form_.setStatusField(StatusField::TcpIp, qs(text));
    // Only while the LAN test mark is set does the connection text also go to the dialog's scan
    // field and the results window's action line.
    if (com_.lanTestMark()) {
        dialog_.showScanText(qs(text));
        results_.setAction(qs(text));
    }
}

void GuiLinkDisplay::showRequestLength(const std::string& text) { form_.setStatusField(StatusField::Sent, qs(text)); }

void GuiLinkDisplay::showReplyLength(const std::string& text) { form_.setStatusField(StatusField::Received, qs(text)); }

void GuiLinkDisplay::setConnectingAnimation(bool running) {
    QTimer* timer = form_.timer(MainTimer::Connecting);
    if (running) timer->start();
    else timer->stop();
}

void GuiLinkDisplay::startRepeatTimer() { form_.timer(MainTimer::RepeatLAN)->start(); }

void GuiLinkDisplay::enableQuitRepetition() { dialog_.enableQuitRepetition(); }

void GuiLinkDisplay::showMessage(const std::string& text) { TOKMess::PMess(qs(text), &form_); }

void GuiLinkDisplay::showAlert(const std::string& text) {
    TOKMess::PMess(qs(text), &form_);
    // After the box opens, every visible direct-child TOKMess whose first line equals the alert's
    // first line gets the alert background, including an earlier box with the same first line.
    const QString first = qs(splitOperatorMessage(text).line1);
    for (TOKMess* box : form_.findChildren<TOKMess*>(QString(), Qt::FindDirectChildrenOnly))
        if (box->isVisible() && box->line1() == first)
            box->setStyleSheet(QStringLiteral("TOKMess { background-color: #ff9090; }"));
}

void GuiLinkDisplay::closeMessageBox() { TOKMess::closeAll(); }

void GuiLinkDisplay::showWrongPassword() {
    // The network passwords window, when installed, takes the wrong user password.
    if (QObject* passwords = form_.findChild<QObject*>(QStringLiteral("EthernetPW")))
        QMetaObject::invokeMethod(passwords, "showForWrongPassword");
    else
        TOKMess::PMess(QString::fromLatin1(kWrongPasswordMessage), &form_);
}

void GuiLinkDisplay::showPasswordCorrect() {
    TOKMess::PMess(QStringLiteral("Your password is correct| |Network Passwords"), &form_);
}

void GuiLinkDisplay::closePasswordAndInterfaceWindows() {
    if (auto* passwords = form_.findChild<QWidget*>(QStringLiteral("EthernetPW"))) passwords->close();
    dialog_.close();
}

void GuiLinkDisplay::saveHostConfiguration() { form_.Save_Config(); }

void GuiLinkDisplay::showModeOf(uint8_t operatingMode) {
    // When modeFieldText has no text for the mode, the mode field keeps its previous text.
    if (const auto text = modeFieldText(operatingMode)) form_.setStatusField(StatusField::Mode, qs(std::string(*text)));
}

void GuiLinkDisplay::showStatus(const LinkState& state) {
    panel_.showStatus(state);
    showModeOf(state.status.operatingMode);
}

void GuiLinkDisplay::showConnection(const LinkState& state) {
    panel_.showConnection(state);
    // The window title changes only when titleRow accepts the model number and circular flag.
    if (titleRow(state.model.modelNumber, state.model.circular)) form_.setWindowTitle(qs(captionFor(state.model)));
    // The identity may overwrite the site and the model number of the settings.
    HostConfig& config = form_.config();
    config.modelNumber = state.model.modelNumber;
    // Latitude and longitude are replaced only when the status carries a position; otherwise the
    // configured site stays.
    if (state.status.hasPosition) {
        config.latitude = state.status.latitude;
        config.longitude = state.status.longitude;
    }
    // connectionPollIntervalMs derives the measurement poll interval from the model's mode value
    // on each connection.
    form_.timer(MainTimer::MeasurementTimer)->setInterval(connectionPollIntervalMs(state.model.modeValue));
    showModeOf(state.status.operatingMode);
}

void GuiLinkDisplay::showResultsWindow() { results_.start(); }
void GuiLinkDisplay::showResultsAction(const std::string& text) { results_.setAction(qs(text)); }
void GuiLinkDisplay::showResultsOutcome(const std::string& text) { results_.setOutcome(qs(text)); }
void GuiLinkDisplay::closeResultsWindow() { results_.close(); }

void GuiLinkDisplay::showHeldAngles(float elevation, float azimuth) {
    // The panel is refreshed from the link's current snapshot, not from the given angles; the
    // angles reach the listeners only through the GET_EL_AZ notification.
    panel_.showStatus(com_.snapshot());
    com_.notifyListeners(GET_EL_AZ, ElevationAzimuthReply{elevation, azimuth});
}

void GuiLinkDisplay::showStatusBar(const std::string& message, const std::string& mode) {
    form_.setStatusField(StatusField::Message, qs(message));
    form_.setStatusField(StatusField::Mode, qs(mode));
}

void GuiLinkDisplay::setRadiometerActionsEnabled(bool enabled) {
    for (ActionId id : {ActionId::DataTrans, ActionId::CutConnection}) form_.action(id)->setEnabled(enabled);
}

void GuiLinkDisplay::showCableText(const std::string& text) { form_.setStatusField(StatusField::Com, qs(text)); }

void GuiLinkDisplay::setAutoConnect(bool on) { dialog_.setAutoConnect(on); }

// The operating mode is the radiometer's only while the link is up; before the first
// connection and after a failed one the field keeps "DISCONNECTED".
void GuiLinkDisplay::refreshMeasurementState() {
    if (com_.linkUp()) showModeOf(form_.operatingMode().get());
}

void GuiLinkDisplay::showLinkDown(const QString& message) {
    panel_.showLinkDown();
    form_.setStatusField(StatusField::Message, message);
    form_.setStatusField(StatusField::Mode, qs(std::string(kModeDisconnected)));
    // Data transfer and cut-connection are disabled together, then Connect is enabled so that the
    // operator can start the link again.
    setRadiometerActionsEnabled(false);
    form_.action(ActionId::Connect)->setEnabled(true);
}

void GuiLinkDisplay::showLinkLost() {
    // Nothing happens if the panel has never shown a status or already shows the link down, so
    // repeated failed exchanges grey the panel and post the message only once.
    if (panel_.showsLiveValues()) showLinkDown(QStringLiteral("Message: Radiometer connection lost!"));
}

} // namespace kalto
