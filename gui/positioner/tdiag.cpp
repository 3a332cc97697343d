/*
 * Builds the diagnostics dialog as a tab widget of four pages, each wrapped in a PageScroller,
 * plus the shared noise-diode and Dicke check boxes and an OK button. Pages 0 and 3 are built here
 * directly. Pages 1 and 2 come from registered factories, or from an empty DiagPage when none is
 * registered yet; installPage later swaps in a factory page through the installer callback. On
 * showing, every page gets windowShown and then the current one gets pageActivated; a tab change
 * calls pageLeft on the old page and pageActivated on the new one; closing offers each step of
 * kCloseSteps to every page in turn.
 */
#include "gui/positioner/tdiag.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/netadmin/passwords/tpassword.h"
#include "gui/positioner/diag_page_registry.h"
#include "gui/positioner/diag_widgets.h"
#include "gui/positioner/positioner_page.h"
#include "gui/positioner/system_page.h"
#include "gui/link/window_room.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {
// Indexed by tab position, which is also the DiagPageKind value used in the casts below, so the
// order must match pages_ and the enum.
constexpr const char* kPageCaptions[] = {"Positioner", "Channel Voltages", "Sensor Calibration", "System"};

// A page in a scroll area that wants the page's whole size: the window opens as large as
// its pages, and only a screen lower than a page (1280 x 800) makes the page scroll.
class PageScroller final : public QScrollArea {
public:
    explicit PageScroller(QWidget* page) {
        setWidget(page);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
    }
    // Adds the vertical scroll bar's width to the page's own hint so the bar has room when it
    // appears; with no page set it falls back to the default hint.
    QSize sizeHint() const override {
        const QSize bars(verticalScrollBar()->sizeHint().width(), 0);
        return widget() ? widget()->sizeHint() + bars : QScrollArea::sizeHint();
    }
};
// FormClose runs these in this order, and every page sees one step before the next step starts.
constexpr DiagCloseStep kCloseSteps[] = {DiagCloseStep::StopChannelVoltages, DiagCloseStep::ResetSwitches,
                                         DiagCloseStep::ResetPosition, DiagCloseStep::StopSwitching,
                                         DiagCloseStep::StopSensorTimer};
} // namespace

TDiag::TDiag(TForm1& form, EthernetCom& com, QWidget* parent) : QDialog(parent), form_(form), com_(com) {
    // As large as its pages, inside the screen's free area.
    keepInsideScreen(this, FirstSize::AsContentsAsk);
    setObjectName(QStringLiteral("Diag"));
    setWindowTitle(QStringLiteral("Diagnostics and manual control"));
    // Both boxes are owned by the dialog and handed to pages through noiseDiodeBox() and
    // dickeSwitchBox(), so a page's layout may take them over.
    noiseDiode_ = namedCheck("MADiagNDRec1", QStringLiteral("Noise Diode"), this);
    dicke_ = namedCheck("Dicke1", QStringLiteral("Dicke Sw."), this);
    connect(noiseDiode_, &QCheckBox::clicked, this, &TDiag::StaticSwitchClick);
    connect(dicke_, &QCheckBox::clicked, this, &TDiag::StaticSwitchClick);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl"));
    pages_[0] = new PositionerPage(*this, tabs_);
    pages_[3] = new SystemPage(*this, tabs_);
    for (int i = 0; i < 4; ++i) {
        // Only slots 1 and 2 are still empty here; a registered factory's page replaces the
        // placeholder.
        if (!pages_[i]) {
            pages_[i] = new DiagPage(tabs_);
            if (auto factory = diagPageFactory(static_cast<DiagPageKind>(i)))
                pages_[i] = factory(form_, *this, tabs_);
        }
        tabs_->addTab(new PageScroller(pages_[i]), QString::fromLatin1(kPageCaptions[i]));
    }
    if (!diagPageFactory(DiagPageKind::ChannelVoltages)) {
        // Until the voltage page comes, the static switches stand on its empty page.
        auto* boxes = new QHBoxLayout(pages_[1]);
        boxes->addWidget(noiseDiode_);
        boxes->addWidget(dicke_);
        boxes->addStretch();
    }
    // Lets a page library registered after construction replace its placeholder; the destructor
    // clears the installer so no call reaches a destroyed dialog.
    setDiagPageInstaller([this](DiagPageKind kind) { installPage(kind); });
    connect(tabs_, &QTabWidget::currentChanged, this, &TDiag::PageControlChange);

    ok_ = namedButton("ButDiagLeave", QStringLiteral("&OK"), this);
    connect(ok_, &QPushButton::clicked, this, &TDiag::ButDiagLeaveClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    listenToReplies();
}

TDiag::~TDiag() { setDiagPageInstaller({}); }

// Does nothing without a registered factory. The old scroller and page go through deleteLater, so
// they are not destroyed while the current event may still use them.
void TDiag::installPage(DiagPageKind kind) {
    const int index = static_cast<int>(kind);
    auto factory = diagPageFactory(kind);
    if (!factory) return;
    DiagPage* old = pages_[index];
    const bool current = tabs_->currentIndex() == index;
    pages_[index] = factory(form_, *this, tabs_);
    // Removing and reinserting the tab would otherwise emit currentChanged, and PageControlChange
    // would call pageLeft or pageActivated on the page being replaced.
    tabs_->blockSignals(true);
    QWidget* oldScroller = tabs_->widget(index);
    tabs_->removeTab(index);
    tabs_->insertTab(index, new PageScroller(pages_[index]), QString::fromLatin1(kPageCaptions[index]));
    oldScroller->deleteLater();
    if (current) tabs_->setCurrentIndex(index);
    tabs_->blockSignals(false);
    old->deleteLater();
}

// The casts rely on slots 0 and 3 holding the PositionerPage and SystemPage made in the
// constructor.
PositionerPage* TDiag::positionerPage() const { return static_cast<PositionerPage*>(pages_[0]); }
SystemPage* TDiag::systemPage() const { return static_cast<SystemPage*>(pages_[3]); }

bool TDiag::linkUp() const { return com_.linkUp(); }
// Any nonzero model flag counts as present.
bool TDiag::positionerPresent() const { return com_.snapshot().model.positionerPresent != 0; }

// Bundles the dialog's services as callbacks for the guard and operation code; each one captures
// this, so the ports must not outlive the dialog.
DiagPorts TDiag::ports() {
    return {[this] { return linkUp(); },
            [this] { return positionerPresent(); },
            [this](const std::string& text) { message(QString::fromStdString(text)); },
            [this](const std::string& text) { return decide(QString::fromStdString(text)); },
            [this](int level) { return checkPassword(level); },
            [this](uint8_t command) { queue(command); }};
}

bool TDiag::requireLink() { return passDiagGuard(DiagGuard::Link, ports()); }
bool TDiag::requirePositioner() { return passDiagGuard(DiagGuard::Positioner, ports()); }
bool TDiag::checkPassword(int level) { return TPassword::check_password(level, this); }
void TDiag::message(const QString& text) { TOKMess::PMess(text, this); }
bool TDiag::decide(const QString& text) { return TYesNoDialog::decide(text, this); }
DiagPageKind TDiag::currentPage() const { return static_cast<DiagPageKind>(tabs_->currentIndex()); }

// Returns false when no operation is registered for the control, otherwise the operation's own
// result.
bool TDiag::run(const char* control, const std::function<void()>& prepare) {
    const DiagOperation* op = findDiagOperation(control);
    return op && runDiagOperation(*op, ports(), prepare);
}

void TDiag::queue(uint8_t command) { com_.Queue_Command(command); }

void TDiag::setCurrentPage(DiagPageKind kind) { tabs_->setCurrentIndex(static_cast<int>(kind)); }

void TDiag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Records elevation and azimuth at opening. shownPage_ is reset to the current tab so that the
// next tab change calls pageLeft on the right page.
void TDiag::FormShow() {
    const LinkState state = com_.snapshot();
    positions_.atOpening = {state.status.elevation, state.status.azimuth};
    const bool connected = com_.linkUp();
    for (DiagPage* p : pages_) p->windowShown(connected);
    shownPage_ = tabs_->currentIndex();
    pages_[shownPage_]->pageActivated();
}

bool TDiag::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

// The reply to this request reaches the listener set up in listenToReplies, which updates both
// check boxes.
void TDiag::FormActivate() {
    if (com_.linkUp()) queue(GET_NDDS_STATUS);
}

// A negative index comes from an emptied tab widget. Selecting the page already shown calls only
// pageActivated, with no pageLeft.
void TDiag::PageControlChange(int index) {
    if (index < 0) return;
    if (index != shownPage_) pages_[shownPage_]->pageLeft();
    shownPage_ = index;
    pages_[index]->pageActivated();
}

// Leaving is all or nothing: if any page refuses, for example the voltage page in cursor or move
// mode, no page gets leaving() and the window stays open.
void TDiag::ButDiagLeaveClick() {
    for (DiagPage* p : pages_)
        if (!p->allowsLeave()) return;
    for (DiagPage* p : pages_) p->leaving();
    close();
}

// Closing by any means runs the close steps: the title bar and close() come here, the
// Escape key through reject().
void TDiag::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TDiag::reject() {
    FormClose();
    QDialog::reject();
}

// At ResetSwitches, both switch states are sent as zero only when the link is up, but the
// noise-diode box is unchecked either way.
void TDiag::FormClose() {
    for (DiagCloseStep step : kCloseSteps) {
        if (step == DiagCloseStep::ResetSwitches) {
            if (com_.linkUp()) {
                // Both fields are set before the queue call so that SET_NDDS carries them.
                com_.editArguments([](CommandArguments& a) { a.noiseDiodeState = a.dickeSwitchState = 0; });
                queue(SET_NDDS);
            }
            noiseDiode_->setChecked(false);
        }
        for (DiagPage* p : pages_) p->closeStep(step);
    }
}

// Sends both boxes' states in one SET_NDDS, so a click on either box also resends the other's
// state. With the link down nothing is sent.
void TDiag::StaticSwitchClick() {
    if (!com_.linkUp()) return;
    const int32_t diode = noiseDiode_->isChecked() ? 1 : 0;
    const int32_t dicke = dicke_->isChecked() ? 1 : 0;
    com_.editArguments([&](CommandArguments& a) {
        a.noiseDiodeState = diode;
        a.dickeSwitchState = dicke;
    });
    queue(SET_NDDS);
}

// Expects this reply to hold a SwitchStatusReply; std::get throws for any other alternative.
void TDiag::listenToReplies() {
    com_.addReplyListener(GET_NDDS_STATUS, [this](uint8_t, const Reply& reply) {
        const auto& s = std::get<SwitchStatusReply>(reply);
        noiseDiode_->setChecked(s.noiseDiode != 0);
        dicke_->setChecked(s.dickeSwitch != 0);
    });
}

} // namespace kalto
