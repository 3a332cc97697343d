#pragma once
// The "Sensor Calibration" page of TDiag: two-point calibration of the receiver,
// environment and pressure sensors, their coefficients edited, sent and loaded, the live
// sensor voltages, and the editing of sensor calibration files.
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "gui/positioner/diag_page.h"
#include "positioner/sensors/scl_file.h"
#include "positioner/sensors/two_point.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kalto {

class TSensorPage : public DiagPage {
    Q_OBJECT
public:
    TSensorPage(DiagServices& services, QWidget* parent = nullptr);

    using FileChooser = std::function<QString(const QString& title, const QString& filter, bool save)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    const SensorCoefficients& coefficients() const { return coefficients_; }
    QTimer* voltageTimer() const { return voltageTimer_; }

    // The handlers, named after the controls.
    void measureClick(int point);
    void LoadCalibRadClick();
    void StoreCalibRadClick();
    void MADiagLoadClick();
    void MADiagSaveClick();

    void windowShown(bool connected) override;
    void pageActivated() override;
    void pageLeft() override;
    void closeStep(DiagCloseStep step) override;

private:
    // The controls of one sensor (1..8).
    struct SensorControls {
        QGroupBox* referenceGroup = nullptr;
        QGroupBox* editorGroup = nullptr;
        std::array<QLineEdit*, 2> references{};
        QLabel* status = nullptr;
        QLineEdit* offset = nullptr;
        QLineEdit* gain = nullptr;
        QCheckBox* calibrated = nullptr;
        QLabel* volts = nullptr;
        QLabel* result = nullptr;
    };
    void buildControls();
    QWidget* buildFileGroup();
    void listenToReplies();
    void pointMeasured(float volts);
    void showCoefficients(int sensor);
    void showLiveVoltages(const std::vector<float>& volts);
    void coefficientsLoaded(const SensorCalibrationReply& reply);
    SclContents fileFields() const;

    DiagServices& services_;
    SensorCoefficients coefficients_;
    CalibrationPoints points_;
    PendingPoint pending_;
    int receivers_ = 0;
    std::array<SensorControls, kSensorCount> sensors_{};
    QTimer* voltageTimer_ = nullptr;
    FileChooser chooseFile_;

    // The file group and the file last loaded.
    std::string sclPath_;
    bool sclLoaded_ = false;
    SclKind sclKind_ = SclKind::Receiver;
    QLabel* fileName_ = nullptr;
    QCheckBox* recFlag_ = nullptr;
    QLineEdit* recOffset_ = nullptr;
    QLineEdit* recGain_ = nullptr;
    QCheckBox* envFlag_ = nullptr;
    QCheckBox* pressFlag_ = nullptr;
    QLineEdit* envOffset_ = nullptr;
    QLineEdit* envGain_ = nullptr;
    QLineEdit* pressOffset_ = nullptr;
    QLineEdit* pressGain_ = nullptr;
};

} // namespace kalto
