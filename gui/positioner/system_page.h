#pragma once
// The "System" page: the embedded radiometer PC, power failure handling, the radiometer
// configuration, the azimuth offset, and the receiver corrections (Dicke switch and
// noise-diode corrections, periodic switching, calibration parameters).
#include <array>
#include <vector>

#include "calibration/corrections/correction_texts.h"
#include "calibration/corrections/switching.h"
#include "gui/positioner/diag_page.h"
#include "positioner/radiometer_configuration.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalto {

class TDiag;

class SystemPage : public DiagPage {
    Q_OBJECT
public:
    SystemPage(TDiag& diag, QWidget* parent);

    void windowShown(bool connected) override;
    void pageLeft() override;
    void closeStep(DiagCloseStep step) override;

    // Handlers.
    void DickeCorrClick(int receiver); // 0 all
    void NDCorrClick(int receiver);
    void SwitchingOnOffClick(SwitchedElement element);
    void butStoreConfClick();
    void SendAziOffsetButClick();
    void butSendParamsClick();
    // Shows the receivers' buttons of the connected radiometer (n receivers).
    void showReceivers(int receivers);

    // The panels of the loaded values, channel by channel.
    enum class Panel { DickeTemperature, DickeLeakage, NoiseDiode };
    QLabel* panel(Panel which, int channel) const;
    const SwitchingState& switching() const { return switching_; }

private:
    QWidget* buildEmbeddedPc();
    QWidget* buildPowerFailure();
    QWidget* buildConfiguration();
    QWidget* buildAzimuthOffset();
    QWidget* buildDicke();
    QWidget* buildNoiseDiode();
    QWidget* buildSwitching();
    QWidget* buildCalibrationParameters();
    QWidget* buildPanels(const char* title, Panel which, QWidget* parent);
    void stopSwitching();
    void showValues(Panel which, const std::vector<float>& values);
    void listenToReplies();

    TDiag& diag_;
    QWidget* content_ = nullptr;
    QLabel* recoveryStatus_ = nullptr;
    std::array<QComboBox*, kConfigurationListCount> configuration_{};
    QLineEdit* aziOffset_ = nullptr;
    std::array<QPushButton*, kMaxCorrectionReceivers + 2> dickeButtons_{}; // all, rec. 1-6, load
    std::array<QPushButton*, kMaxCorrectionReceivers + 2> ndButtons_{};
    std::array<std::array<QLabel*, 2 * kMaxCorrectionReceivers>, 3> panels_{};
    std::array<std::array<QLabel*, 2 * kMaxCorrectionReceivers>, 3> panelCaptions_{};
    QComboBox* dickePeriod_ = nullptr;
    QComboBox* noisePeriod_ = nullptr;
    QLabel* dickeStat_ = nullptr;
    QLabel* noiseStat_ = nullptr;
    QLineEdit* smoothing_ = nullptr;
    QLineEdit* calibrationPeriod_ = nullptr;
    SwitchingState switching_;
};

} // namespace kalto
