#pragma once
#include <cstdint>
#include <string>
#include "link/link_records.h"
#include "link/link_state.h"

namespace kalto {

// The display steps of the LAN link. The link calls them through the UiBridge, so they
// run on the user-interface thread while the LAN thread waits; a front end implements
// the ones it shows (the defaults show nothing).
class LinkDisplay {
public:
    virtual ~LinkDisplay() = default;

    // Exchange fields of the status bar: "TCP / IP:" (connection text), ">:" and "<:".
    virtual void showConnectionText(const std::string& text) {}
    virtual void showRequestLength(const std::string& text) {}
    virtual void showReplyLength(const std::string& text) {}
    // The connection animation while a connection attempt is pending.
    virtual void setConnectingAnimation(bool running) {}

    // Retry cycle: start the 5 s RepeatLAN timer; enable "Quit Conn. Repetition".
    virtual void startRepeatTimer() {}
    virtual void enableQuitRepetition() {}

    // Operator messages, "first line|second line|title".
    virtual void showMessage(const std::string& text) {}
    // A message with a highlighted background (disk-space alarm).
    virtual void showAlert(const std::string& text) {}
    virtual void closeMessageBox() {}

    // Passwords: wrong user password (PW_ERROR), correct password (PW_CHECK).
    virtual void showWrongPassword() {}
    virtual void showPasswordCorrect() {}
    virtual void closePasswordAndInterfaceWindows() {}
    virtual void saveHostConfiguration() {}

    // Status display after GET_GROUP_INFO; connection display after IDENTITY.
    virtual void showStatus(const LinkState& state) {}
    virtual void showConnection(const LinkState& state) {}

    // Connection procedure.
    virtual void showResultsWindow() {}
    virtual void showResultsAction(const std::string& text) {}
    virtual void showResultsOutcome(const std::string& text) {}
    virtual void closeResultsWindow() {}
    virtual void showStatusBar(const std::string& message, const std::string& mode) {}
    virtual void setRadiometerActionsEnabled(bool enabled) {}
    virtual void showCableText(const std::string& text) {}
    virtual void setAutoConnect(bool on) {}
    virtual void refreshMeasurementState() {}
};

} // namespace kalto
