#pragma once
// TAbsCal, "Absolute Calibration": the liquid-nitrogen calibration of one receiver, run
// by the radiometer and followed here phase by phase. The phase rules live in AbsCalRun;
// this window shows its view and carries the operator's buttons to the link.
#include <QDialog>
#include <array>
#include <functional>

#include "calibration/abscal_run.h"
#include "link/channel_model.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kalto {

class TAbsCal : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> linkUp;
        std::function<void(uint8_t code)> queue;
        std::function<ChannelModel()> model;
        std::function<void(const AbsoluteCalibrationRequest&)> setRequest; // before SEND_ABSCAL_INFO
        std::function<void(float elevation, float azimuth)> setGotoTarget; // before POSI_GOTO_ELAZ
        std::function<void(uint8_t mode)> setOperatingMode;
        std::function<float&()> elevation; // the calibration angles kept in the host configuration
        std::function<float&()> azimuth;
        std::function<void(const QString&)> message;
    };
    explicit TAbsCal(Hooks hooks, QWidget* parent = nullptr);

    void FormShow();
    void MAACStartButClick();
    void MAACContBut2Click();
    void MAACCancelButClick();
    void butAbsCalGotoClick();
    void MAACIntTimeLBClick(int row);
    void SelRClick(int receiver);
    void PressureValueExit();
    void AbsCalElevExit();
    void AbsCalAziExit();

    // Replies, on the user-interface thread.
    void takeNitrogen(const LiquidNitrogenReply& reply);
    void takeStatus(const AbsoluteCalibrationStatusReply& reply);
    void takeResults(const AbsoluteCalibrationResultReply& reply);
    // The positioner's angles from the live status.
    void showAngles(float elevation, float azimuth);

    const AbsCalRun& run() const { return run_; }
    QLabel* panel(int receiver, int polarisation, AbsCalQuantity quantity) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool connected() const;
    ChannelModel channelModel() const;
    // Refuses while Continue waits for the operator; otherwise gives the poll back.
    bool mayClose();
    void build();
    QGroupBox* buildReceiver(int receiver);
    void showReceivers();
    void showView();
    std::vector<float> frequencies() const;
    bool connectedOrSay();

    Hooks hooks_;
    AbsCalRun run_;
    float pressure_ = 950.0f;
    bool modeTaken_ = false; // Start set the absolute calibration mode
    std::array<QGroupBox*, kAbsCalReceivers> groups_{};
    std::array<QRadioButton*, kAbsCalReceivers> select_{};
    std::array<std::array<std::array<QLabel*, kAbsCalQuantities>, 2>, kAbsCalReceivers> panels_{};
    QLabel* nitrogen_;
    QLabel* ambient_;
    QLabel* environment_;
    QLabel* angles_;
    QLabel* timeOnLoad_;
    QLabel* intTime_;
    QLabel* message_;
    QListWidget* intTimeList_;
    QRadioButton* autoPress_;
    QRadioButton* manualPress_;
    QLineEdit* pressureValue_;
    QLineEdit* elevation_;
    QLineEdit* azimuth_;
    QPushButton* goto_;
    QListWidget* calibrated_;
    QPushButton* start_;
    QPushButton* proceed_;
    QPushButton* cancel_;
    QPushButton* quit_;
};

} // namespace kalto
