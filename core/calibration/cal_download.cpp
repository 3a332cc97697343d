/*
 * Runs one calibration request without a window. An EthernetCom client is pointed at the
 * radiometer, and a ConnectionProcedure connects it. Once connected, the request is queued with
 * the receiver and entry arguments. The reply comes back through an observer, so a local mutex
 * guards the result. QuietDisplay keeps the last connection text or password refusal, which
 * explains the failure when no reply came.
 */
#include "calibration/cal_download.h"

#include <chrono>
#include <mutex>

#include "link/connection_procedure.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {

// The link's texts as they would reach the main window; only the last connection text
// and the refusals matter here.
class QuietDisplay final : public LinkDisplay {
public:
    void showConnectionText(const std::string& text) override { keep(text); }
    void showMessage(const std::string&) override {}
    void showAlert(const std::string&) override {}
    void showWrongPassword() override { keep("Your user password is not correct!"); }
    void showStatusBar(const std::string&, const std::string&) override {}
    void showStatus(const LinkState&) override {}
    void refreshMeasurementState() override {}
    std::string last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    void keep(const std::string& text) {
        std::lock_guard lock(mutex_);
        last_ = text;
    }
    // Mutable so that the const last() can still take the lock.
    mutable std::mutex mutex_;
    std::string last_;
};

} // namespace

CalDownload downloadCalibrations(const CalRadiometer& radiometer, uint8_t code, int32_t receiver, int32_t entry) {
    CalDownload result;
    QuietDisplay display;
    std::mutex mutex;
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(radiometer.address, radiometer.port);
    com.setUserPasswordChecksum(radiometer.passwordChecksum);
    // The observer is registered before the client starts. It captures result and mutex by
    // reference, and both outlive the client because it is stopped and detached before returning.
    com.addReplyObserver(code, [&](uint8_t, const Reply& reply) {
        std::lock_guard lock(mutex);
        result.reply = reply;
    });
    com.Start_LAN_Client();

    ConnectionProcedure procedure(com);
    procedure.Start();
    procedure.waitUntilFinished(std::chrono::minutes(2));
    // Read after the wait, whatever ended it, so a wait that ran out without connecting leaves
    // connected false.
    result.connected = procedure.connected();
    if (result.connected) {
        result.model = com.snapshot().model;
        com.editArguments([=](CommandArguments& a) {
            a.historyReceiver = receiver;
            a.historyEntry = entry;
        });
        com.Run_Command_When_Idle(code);
    }
    com.Stop_LAN_Client();
    com.detachFrontEnd();
    std::lock_guard lock(mutex);
    // The lock is needed because the observer writes result.reply. The failure text is filled only
    // when no reply was stored.
    if (!result.reply) result.failure = display.last();
    return result;
}

} // namespace kalto
