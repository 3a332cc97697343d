#pragma once
// The "Positioner" page: manual control, random move, relative and absolute moves, the
// reference position, the motion status, the driver parameters, the zero offsets and
// the pointing model that travels with every batch.
#include <array>

#include "gui/positioner/diag_page.h"
#include "positioner/driver_parameters.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kalto {

struct HostConfig;
class TDiag;

class PositionerPage : public DiagPage {
    Q_OBJECT
public:
    PositionerPage(TDiag& diag, QWidget* parent);

    void windowShown(bool connected) override;
    void closeStep(DiagCloseStep step) override;

    // Handlers.
    void butPosiRandMoveClick();
    void butPosiElGotoClick();
    void butPosiAzGotoClick();
    void ButStepGotoClick();
    void ButMARefClick();
    void butStorePosiParsClick();
    // Shows reported angles in every field that shows the position.
    void showPosition(float elevation, float azimuth, bool intoAbsoluteFields);

private:
    QWidget* buildManualControl();
    QWidget* buildRelativeMove();
    QWidget* buildAbsolutePosition();
    QWidget* buildReferencePosition();
    QWidget* buildMotionStatus();
    QWidget* buildDriverParameters();
    QWidget* buildPointingModel();
    void takeReference();
    void showPointingModel(const HostConfig& config);
    void storePointingModel(HostConfig& config) const;
    void gotoTarget(const char* control, float elevation, float azimuth);
    void listenToReplies();

    TDiag& diag_;
    QPushButton* randomMove_ = nullptr;
    QLineEdit* elevSteps_ = nullptr;
    QLineEdit* aziSteps_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* cw_ = nullptr;
    QLineEdit* stepElev_ = nullptr;
    QLineEdit* stepAzi_ = nullptr;
    QLineEdit* refElev_ = nullptr;
    QLineEdit* refAzi_ = nullptr;
    QPushButton* gotoReference_ = nullptr;
    QCheckBox* resetPosition_ = nullptr;
    QLineEdit* elevPos_ = nullptr;
    QLineEdit* aziPos_ = nullptr;
    std::array<QLineEdit*, kDriverParameterCount> driver_{};
    QCheckBox* pmEnable_ = nullptr;
    std::array<QLineEdit*, 5> pmTerms_{};
};

} // namespace kalto
