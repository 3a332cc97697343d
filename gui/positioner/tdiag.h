#pragma once
// "Diagnostics and manual control": four pages ("Positioner", "Channel Voltages",
// "Sensor Calibration", "System") with the opening, activation, page change and closing
// order of the window; the two middle pages come from their own libraries (diag_page.h).
#include <QDialog>
#include <array>
#include <functional>

#include "gui/positioner/diag_page.h"
#include "positioner/diag_operations.h"
#include "positioner/manual_control.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace kalto {

class PositionerPage;
class SystemPage;

class TDiag : public QDialog, public DiagServices {
    Q_OBJECT
public:
    TDiag(TForm1& form, EthernetCom& com, QWidget* parent = nullptr);
    ~TDiag() override;

    // DiagServices.
    TForm1& form() override { return form_; }
    EthernetCom& link() override { return com_; }
    bool linkUp() const override;
    bool positionerPresent() const override;
    bool requireLink() override;
    bool requirePositioner() override;
    bool checkPassword(int level) override;
    void message(const QString& text) override;
    bool decide(const QString& text) override;
    QCheckBox* noiseDiodeBox() override { return noiseDiode_; }
    QCheckBox* dickeSwitchBox() override { return dicke_; }
    DiagPageKind currentPage() const override;

    // Runs the operation of a control (diag_operations.cpp); `prepare` writes its payload.
    bool run(const char* control, const std::function<void()>& prepare = {});
    void queue(uint8_t command);
    DiagPositions& positions() { return positions_; }

    DiagPage* page(DiagPageKind kind) const { return pages_[static_cast<size_t>(kind)]; }
    PositionerPage* positionerPage() const;
    SystemPage* systemPage() const;
    QTabWidget* pageControl() const { return tabs_; }
    void setCurrentPage(DiagPageKind kind);

    // Handlers (public so that tests can drive them where no window system activates).
    void FormShow();
    void FormActivate();
    void FormClose();
    void ButDiagLeaveClick();
    void StaticSwitchClick();
    // Escape: the close steps run as for any other way of closing.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PageControlChange(int index);
    void installPage(DiagPageKind kind);
    void listenToReplies();
    DiagPorts ports();

    TForm1& form_;
    EthernetCom& com_;
    DiagPositions positions_;
    QTabWidget* tabs_ = nullptr;
    std::array<DiagPage*, 4> pages_{};
    int shownPage_ = 0;
    QCheckBox* noiseDiode_ = nullptr;
    QCheckBox* dicke_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace kalto
