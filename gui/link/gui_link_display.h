#pragma once
#include <QString>

#include "link/link_display.h"

namespace kalto {

class EthernetCom;
class StatusDisplayPanel;
class TConnectionResults;
class TForm1;
class TSerConf;

// The LAN link's display steps in the main window and its link windows. Runs on the
// user-interface thread only (the link calls it through the UI bridge).
class GuiLinkDisplay final : public LinkDisplay {
public:
    GuiLinkDisplay(TForm1& form, EthernetCom& com, StatusDisplayPanel& panel, TSerConf& dialog,
                   TConnectionResults& results);

    void showConnectionText(const std::string& text) override;
    void showRequestLength(const std::string& text) override;
    void showReplyLength(const std::string& text) override;
    void setConnectingAnimation(bool running) override;
    void startRepeatTimer() override;
    void enableQuitRepetition() override;
    void showMessage(const std::string& text) override;
    void showAlert(const std::string& text) override;
    void closeMessageBox() override;
    void showWrongPassword() override;
    void showPasswordCorrect() override;
    void closePasswordAndInterfaceWindows() override;
    void saveHostConfiguration() override;
    void showStatus(const LinkState& state) override;
    void showConnection(const LinkState& state) override;
    void showResultsWindow() override;
    void showResultsAction(const std::string& text) override;
    void showResultsOutcome(const std::string& text) override;
    void closeResultsWindow() override;
    void showStatusBar(const std::string& message, const std::string& mode) override;
    void setRadiometerActionsEnabled(bool enabled) override;
    void showCableText(const std::string& text) override;
    void setAutoConnect(bool on) override;
    void refreshMeasurementState() override;

    // The link went down (lost, or cut by the operator): the status panels keep their
    // last values greyed, the mode field says DISCONNECTED and "Connect" is offered.
    void showLinkDown(const QString& message);
    // An exchange found no radiometer: the link is lost if the panels showed it live.
    void showLinkLost();
    // The angle request served over the serial link without the LAN: the held angles go
    // to the status panel and, as a GET_EL_AZ reply would, to every window that shows
    // the positioner's angles.
    void showHeldAngles(float elevation, float azimuth);

    // The wrong-password message until the network passwords window takes it over.
    static constexpr const char* kWrongPasswordMessage = "Your user password is not correct!| |Network Passwords";

private:
    void showModeOf(uint8_t operatingMode);

    TForm1& form_;
    EthernetCom& com_;
    StatusDisplayPanel& panel_;
    TSerConf& dialog_;
    TConnectionResults& results_;
};

} // namespace kalto
