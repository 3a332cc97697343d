#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/command_arguments.h"
#include "link/measurement_records.h"

namespace kalto {

inline constexpr int kAbsCalReceivers = 6;

// The ten quantities shown per receiver and polarisation, in panel-name order.
enum class AbsCalQuantity { Amb, Amb2, Cold, ColdN, Tsys, ND, Al, BT, DC, LK };
inline constexpr int kAbsCalQuantities = 10;
// "R3VTsys": receiver (1..6), polarisation 0 (H) or 1 (V), quantity.
std::string absCalPanelName(int receiver, int polarisation, AbsCalQuantity quantity);

inline constexpr const char* kAnswerFirstMessage =
    "Please answer with 'Continue' or 'Cancel' first!| |Terminate Calibration";
inline constexpr const char* kCancelledMessage = "Calibration cancelled!";
// The message of a phase (1..12); empty for any other.
const char* absCalPhaseMessage(int32_t phase);

// What the absolute calibration window shows.
struct AbsCalView {
    // panels[receiver - 1][polarisation][quantity]
    std::array<std::array<std::array<std::string, kAbsCalQuantities>, 2>, kAbsCalReceivers> panels;
    std::string nitrogen;    // MAACLNTemp
    std::string ambient;     // MAACAmbTemp
    std::string environment; // ACEnvTemp
    std::string timeOnLoad;  // MAACTimeOnLoad
    std::string message;     // MAACMess
    bool start = true, proceed = false, cancel = false, quit = true, receivers = true;
    std::vector<std::string> calibratedModules; // MAACFrqLB
};

// The liquid-nitrogen calibration as the host follows it: the operator's buttons, the
// radiometer's phase replies and what each of them shows. The radiometer computes every
// quantity; this only keeps and formats what it reports.
class AbsCalRun {
public:
    const AbsCalView& view() const { return view_; }
    int32_t phase() const { return phase_; }
    int32_t selectedReceiver() const { return receiver_; }
    void selectReceiver(int32_t receiver) { receiver_ = receiver; }
    int32_t integrationSeconds() const { return integration_; }
    void setIntegrationSeconds(int32_t seconds) { integration_ = seconds; }
    uint32_t calibratedMask() const { return calibratedMask_; }

    // The window is shown: Start only, the run's texts cleared.
    void show();
    // Start: the buttons of a running calibration and the selected receiver's panels
    // cleared; returns the SEND_ABSCAL_INFO values.
    AbsoluteCalibrationRequest start(bool manualPressure, float pressureHpa);
    // Continue was sent.
    void proceeded() { view_.proceed = false; }
    // Cancel was sent (or the link was up for it).
    void cancelled();
    bool closeAllowed() const { return !view_.proceed; }

    void takeNitrogen(const LiquidNitrogenReply& reply);
    // Stores a status reply; returns whether it is to be shown now (in phase 6 the
    // results reply that follows is shown instead).
    bool takeStatus(const AbsoluteCalibrationStatusReply& reply);
    void takeResults(const AbsoluteCalibrationResultReply& reply);

    // The display step for the stored phase; `frequencies` of the receivers of the
    // channel model (GHz).
    void display(const std::vector<float>& frequencies);

private:
    std::string& panel(int polarisation, AbsCalQuantity quantity);
    void showVoltages(AbsCalQuantity quantity);
    void showResults(const std::vector<float>& frequencies);
    void listCalibrated(const std::vector<float>& frequencies);

    AbsCalView view_;
    int32_t receiver_ = 1;
    int32_t integration_ = 10;
    int32_t seconds_ = 0;
    int32_t phase_ = 0;
    AbsoluteCalibrationStatusReply status_;
    AbsoluteCalibrationResultReply results_;
    uint32_t calibratedMask_ = 0;
    int32_t runReceiver_ = 0; // the receiver the last Start calibrated
    std::array<std::string, 2> voltageTexts_;
};

} // namespace kalto
