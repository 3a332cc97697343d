/*
 * Follows the liquid-nitrogen absolute calibration on the host. Operator actions (show, start,
 * proceeded, cancelled) set the button flags of an AbsCalView. The take methods store the
 * radiometer's replies, and display turns them into texts for the stored phase. takeStatus keeps
 * voltages only before phase 5 and the target and environment temperatures only in phase 1, so
 * display shows the last values reported in their phase. Result panels are filled in phase 6 from
 * the separately stored result reply, and phase 9 sets the run's receiver bit in the mask from
 * which the calibrated modules are listed.
 */
#include "calibration/abscal_run.h"

#include <cmath>

#include "calibration/cal_record_texts.h"
#include "common/cformat.h"

namespace kalto {

namespace {

// Panel-name suffixes indexed by AbsCalQuantity, so their order must match the enum's.
constexpr std::array<const char*, kAbsCalQuantities> kQuantityNames{"Amb", "Amb2", "Cold", "ColdN", "Tsys",
                                                                    "ND",  "Al",   "BT",   "DC",    "LK"};

// Indexed by phase number; entry 0 exists only so a phase can index the array directly.
constexpr std::array<const char*, 13> kPhaseMessages{
    "",
    "Integrating on Ambient Temperature Target (Dicke Switch)...",
    "Integrating on External Ambient Temperature Target...",
    "Integrating on Cold Target...",
    "Integrating on Cold Target + Noise...",
    "Calculating Calibration Parameters...",
    "Calibration successfull. Save?  (Continue / Cancel)",
    "No response to cold target. Calibration aborted...",
    "No response to noise diode. Calibration aborted...",
    "Calibration successfully saved!",
    "Calibration cancelled!",
    "Change to ambient target...",
    "Change to cold target...",
};

// Phase numbers as the status reply reports them; they index kPhaseMessages.
enum Phase : int32_t {
    kInternalAmbient = 1, kExternalAmbient = 2, kCold = 3, kColdNoise = 4, kCalculating = 5, kResults = 6,
    kNoColdResponse = 7, kNoNoiseResponse = 8, kSaved = 9, kCancelled = 10, kChangeToAmbient = 11, kChangeToCold = 12,
};

// Receivers count from 1, so panel rows and mask bits use receiver - 1.
bool validReceiver(int32_t receiver) { return receiver >= 1 && receiver <= kAbsCalReceivers; }

} // namespace

std::string absCalPanelName(int receiver, int polarisation, AbsCalQuantity quantity) {
    // e.g. receiver 3, polarisation 1 and Tsys give "R3VTsys"; any polarisation other than 0 gives
    // V.
    return cformat("R%d%c%s", receiver, polarisation == 0 ? 'H' : 'V', kQuantityNames[static_cast<size_t>(quantity)]);
}

const char* absCalPhaseMessage(int32_t phase) {
    return phase >= 1 && phase < static_cast<int32_t>(kPhaseMessages.size()) ? kPhaseMessages[static_cast<size_t>(phase)]
                                                                             : "";
}

// Callers check validReceiver first; a receiver_ outside 1..6 would index outside panels.
std::string& AbsCalRun::panel(int polarisation, AbsCalQuantity quantity) {
    return view_.panels[static_cast<size_t>(receiver_ - 1)][static_cast<size_t>(polarisation)]
                       [static_cast<size_t>(quantity)];
}

void AbsCalRun::show() {
    view_.start = true;
    view_.proceed = false;
    view_.cancel = false;
    view_.nitrogen.clear();
    view_.ambient.clear();
    view_.message.clear();
    view_.timeOnLoad.clear();
}

AbsoluteCalibrationRequest AbsCalRun::start(bool manualPressure, float pressureHpa) {
    view_.start = view_.proceed = view_.quit = false;
    // While the run goes on, only Cancel stays enabled.
    view_.cancel = true;
    view_.receivers = false;
    if (validReceiver(receiver_))
        for (int p = 0; p < 2; ++p)
            for (int q = 0; q < kAbsCalQuantities; ++q) panel(p, static_cast<AbsCalQuantity>(q)).clear();
    AbsoluteCalibrationRequest request;
    request.manualPressure = manualPressure ? 1 : 0;
    request.pressureHpa = pressureHpa;
    request.receiver = receiver_;
    // Kept apart from receiver_, so a later selectReceiver does not change which receiver phase 9
    // marks.
    runReceiver_ = receiver_;
    request.integrationSeconds = integration_;
    return request;
}

void AbsCalRun::cancelled() {
    view_.nitrogen.clear();
    view_.ambient.clear();
    view_.timeOnLoad.clear();
    view_.quit = view_.start = true;
    view_.cancel = view_.proceed = false;
    view_.message = kCancelledMessage;
}

void AbsCalRun::takeNitrogen(const LiquidNitrogenReply& reply) {
    view_.nitrogen = cformat("%-.2f K", static_cast<double>(reply.temperature));
}

bool AbsCalRun::takeStatus(const AbsoluteCalibrationStatusReply& reply) {
    seconds_ = reply.secondsOnLoad;
    phase_ = reply.phase;
    // Voltages come only from the integrating phases 1 to 4; later replies leave the last ones.
    if (phase_ < kCalculating) {
        status_.voltageH = reply.voltageH;
        status_.voltageV = reply.voltageV;
    }
    if (phase_ == kInternalAmbient) {
        status_.ambientTarget = reply.ambientTarget;
        status_.environment = reply.environment;
    }
    return phase_ != kResults;
}

void AbsCalRun::takeResults(const AbsoluteCalibrationResultReply& reply) { results_ = reply; }

void AbsCalRun::showVoltages(AbsCalQuantity quantity) {
    if (!validReceiver(receiver_)) return;
    for (int p = 0; p < 2; ++p) panel(p, quantity) = voltageTexts_[static_cast<size_t>(p)];
}

void AbsCalRun::showResults(const std::vector<float>& frequencies) {
    const size_t i = static_cast<size_t>(receiver_ - 1);
    // A receiver without a listed frequency counts as not low band.
    const bool lowBand = i < frequencies.size() && isLowBandReceiver(frequencies[i]);
    if (validReceiver(receiver_))
        for (int p = 0; p < 2; ++p) {
            const auto k = static_cast<size_t>(p);
            panel(p, AbsCalQuantity::Tsys) = cformat("%5.1f K", static_cast<double>(results_.systemTemperature[k]));
            panel(p, AbsCalQuantity::ND) = cformat("%5.1f K", static_cast<double>(results_.noiseDiode[k]));
            panel(p, AbsCalQuantity::BT) = cformat("%5.1f K", static_cast<double>(results_.brightness[k]));
            panel(p, AbsCalQuantity::DC) = cformat("%5.1f K", static_cast<double>(results_.dickeCorrection[k]));
            // The gain is shown scaled by 1000: e.g. 0.0025 shows "2.5 mV/K".
            panel(p, AbsCalQuantity::Al) = cformat("%3.1f mV/K", static_cast<double>(results_.gain[k]) * 1000.0);
            const double leakage = results_.leakage[k];
            // Low band shows the leakage as a ratio, otherwise as a percentage: e.g. 0.012 gives "
            // 0.012" or " 1.200%".
            panel(p, AbsCalQuantity::LK) = lowBand ? cformat("%6.3f", leakage) : cformat("%6.3f%%", leakage * 100.0);
        }
    // Only Continue and Cancel remain, so closeAllowed is false until the operator answers.
    view_.proceed = view_.cancel = true;
    view_.start = view_.receivers = view_.quit = false;
}

void AbsCalRun::listCalibrated(const std::vector<float>& frequencies) {
    view_.calibratedModules.clear();
    // Only the first 32 receivers fit the mask's bits.
    for (size_t k = 0; k < frequencies.size() && k < 32; ++k)
        if (calibratedMask_ & (1u << k))
            view_.calibratedModules.push_back(cformat(" %-.3f GHz", static_cast<double>(frequencies[k])));
}

void AbsCalRun::display(const std::vector<float>& frequencies) {
    view_.timeOnLoad = cformat(" %d sec", seconds_);
    // Formatted before the switch so that showVoltages below writes this reply's voltages.
    if (phase_ < kCalculating)
        voltageTexts_ = {cformat("%-.3f V", static_cast<double>(status_.voltageH)),
                         cformat("%-.3f V", static_cast<double>(status_.voltageV))};
    const char* message = absCalPhaseMessage(phase_);
    // A phase without a message keeps the previous one.
    if (*message) view_.message = message;
    // While the radiometer integrates or computes there is nothing to answer: a status
    // of phase 11 or 12 still under way when Continue was pressed must not leave the
    // button enabled (and the window unclosable) for the rest of the run.
    if (phase_ >= kInternalAmbient && phase_ <= kCalculating) view_.proceed = false;
    switch (phase_) {
    case kInternalAmbient:
        showVoltages(AbsCalQuantity::Amb);
        view_.ambient = cformat("%-.1f K", static_cast<double>(status_.ambientTarget));
        view_.environment = cformat(" %-.1f K", static_cast<double>(status_.environment));
        break;
    case kExternalAmbient:
        showVoltages(AbsCalQuantity::Amb2);
        view_.ambient = cformat("%-.1f K", static_cast<double>(status_.ambientTarget));
        break;
    case kCold: showVoltages(AbsCalQuantity::Cold); break;
    case kColdNoise: showVoltages(AbsCalQuantity::ColdN); break;
    case kResults: showResults(frequencies); break;
    case kNoColdResponse:
    // The run has ended: Quit and the receiver choice return, while Start stays as start() left
    // it.
    case kNoNoiseResponse: view_.quit = view_.receivers = true; break;
    case kSaved:
        view_.proceed = view_.cancel = false;
        view_.quit = view_.start = view_.receivers = true;
        // The run's receiver, not the one chosen since: the radiometer goes on reporting
        // phase 9 after the save, while the operator may pick the next receiver.
        if (validReceiver(runReceiver_)) calibratedMask_ |= 1u << static_cast<unsigned>(runReceiver_ - 1);
        listCalibrated(frequencies);
        break;
    case kCancelled:
        view_.proceed = false;
        view_.quit = view_.start = view_.receivers = true;
        break;
    // Phases 11 and 12 ask the operator to change targets, and Continue answers them.
    case kChangeToAmbient: view_.proceed = true; break;
    case kChangeToCold:
        view_.start = view_.receivers = false;
        view_.proceed = true;
        break;
    default: break;
    }
}

} // namespace kalto
