/*
 * Builds the Network Passwords window and turns each button click or Return press into a
 * PasswordStep from the password rules, which carryOut then applies to the link. The typed
 * administrator password is checked against the administrator checksum in the link's state.
 * AdminPasswordEnter enables the administrator and user-change controls when that check passes and
 * disables them when it fails, and FormShow disables them again and empties every field and
 * status. The change and settings actions read the current checksums and link state through
 * holding() just before their step is built, and the change, clear and lock-out actions first ask
 * a yes/no question.
 */
#include "gui/netadmin/tethernetpw.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/cp1252.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/link/window_room.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace {

// Passwords reach the rules as code page 1252 text, not as the widget's UTF-8.
std::string typed(const QLineEdit* edit) { return utf8ToCp1252(edit->text().toStdString()); }

// Status texts are Latin-1 constants; a refusal turns red, anything else resets the style sheet to
// the default colour.
void showStatus(QLabel* label, const char* text, bool refusal) {
    label->setText(QString::fromLatin1(text));
    label->setStyleSheet(refusal ? QStringLiteral("color: red;") : QString());
}

} // namespace

// saveConfig_ may be empty; carryOut then skips saving the configuration.
TEthernetPW::TEthernetPW(EthernetCom& com, std::function<bool()> saveConfig, QWidget* parent)
    : QDialog(parent), com_(com), saveConfig_(std::move(saveConfig)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("EthernetPW"));
    setWindowTitle(QStringLiteral("Network Passwords"));

    auto* adminBox = new QGroupBox(QStringLiteral("Administrator"), this);
    auto* adminForm = new QFormLayout(adminBox);
    // passwordField parents each edit to the dialog; addRow then moves it into its group box.
    admin_ = passwordField(QStringLiteral("AdminPassword"));
    adminStatus_ = new QLabel(adminBox);
    newAdmin_ = passwordField(QStringLiteral("NewAdminPassword"));
    confirmAdmin_ = passwordField(QStringLiteral("ConfirmAdminPassword"));
    changePassword_ = new QPushButton(QStringLiteral("Change Password"), adminBox);
    lockOut_ = new QPushButton(QStringLiteral("Lock Out Current Client"), adminBox);
    adminForm->addRow(QStringLiteral("Administrator password:"), admin_);
    adminForm->addRow(adminStatus_);
    adminForm->addRow(QStringLiteral("New password:"), newAdmin_);
    adminForm->addRow(QStringLiteral("Confirm password:"), confirmAdmin_);
    adminForm->addRow(changePassword_);
    adminForm->addRow(lockOut_);

    auto* userBox = new QGroupBox(QStringLiteral("User"), this);
    auto* userForm = new QFormLayout(userBox);
    user_ = passwordField(QStringLiteral("UserPassword"));
    userStatus_ = new QLabel(userBox);
    // Lock In and the clear button are not kept as members, so setAdministratorControls never
    // reaches them and they stay usable without administrator acceptance.
    auto* lockIn = new QPushButton(QStringLiteral("Lock In"), userBox);
    newUser_ = passwordField(QStringLiteral("NewUserPassword"));
    confirmUser_ = passwordField(QStringLiteral("ConfirmUserPassword"));
    enableCheck_ = new QCheckBox(QStringLiteral("Enable Password Check"), userBox);
    changeSettings_ = new QPushButton(QStringLiteral("Change Settings"), userBox);
    auto* clear = new QPushButton(QStringLiteral("Clear User Password on this Host PC"), userBox);
    userForm->addRow(QStringLiteral("User password:"), user_);
    userForm->addRow(userStatus_);
    userForm->addRow(lockIn);
    userForm->addRow(QStringLiteral("New user password:"), newUser_);
    userForm->addRow(QStringLiteral("Confirm password:"), confirmUser_);
    userForm->addRow(enableCheck_);
    userForm->addRow(changeSettings_);
    userForm->addRow(clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(adminBox);
    layout->addWidget(userBox);

    // Only Return in a password field starts a check; leaving the field without Return does
    // nothing.
    connect(admin_, &QLineEdit::returnPressed, this, &TEthernetPW::AdminPasswordEnter);
    connect(changePassword_, &QPushButton::clicked, this, &TEthernetPW::ChangePasswordClick);
    connect(lockOut_, &QPushButton::clicked, this, &TEthernetPW::LockOutClick);
    connect(user_, &QLineEdit::returnPressed, this, &TEthernetPW::UserPasswordEnter);
    connect(lockIn, &QPushButton::clicked, this, &TEthernetPW::LockInClick);
    connect(changeSettings_, &QPushButton::clicked, this, &TEthernetPW::ChangeSettingsClick);
    connect(clear, &QPushButton::clicked, this, &TEthernetPW::ClearUserPasswordClick);
}

QLineEdit* TEthernetPW::passwordField(const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    // The widget itself caps input at kPasswordFieldLength characters.
    edit->setMaxLength(int(kPasswordFieldLength));
    return edit;
}

// Toggled together: every control that changes a password, the check setting or the client slot;
// the two password fields, Lock In and the clear button are left out of the list.
void TEthernetPW::setAdministratorControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{newAdmin_, confirmAdmin_, changePassword_, lockOut_, newUser_,
                                                      confirmUser_, enableCheck_, changeSettings_})
        w->setEnabled(enabled);
}

void TEthernetPW::FormShow() {
    // Each show resets the size, recentres on the main window when one exists, forgets every typed
    // password and status, and locks the administrator controls.
    resize(329, 435);
    if (TForm1* form = TForm1::instance()) move(form->geometry().center() - rect().center());
    for (QLineEdit* edit : {admin_, newAdmin_, confirmAdmin_, user_, newUser_, confirmUser_}) edit->clear();
    adminStatus_->clear();
    userStatus_->clear();
    setAdministratorControls(false);
}

// FormShow runs first so its status clearing does not wipe the red refusal; show and raise bring a
// hidden or covered window to the front.
void TEthernetPW::showForWrongPassword() {
    FormShow();
    showStatus(userStatus_, kUserWrongText, true);
    show();
    raise();
    user_->setFocus();
}

// One snapshot supplies both the administrator and the radiometer user checksum, so they come from
// the same moment; the host's user checksum and the link flag are read separately.
PasswordHolding TEthernetPW::holding() const {
    const LinkState state = com_.snapshot();
    return {state.adminChecksum, com_.userPasswordChecksum(), state.radiometerUserChecksum, com_.linkUp()};
}

void TEthernetPW::AdminPasswordEnter() {
    // Each entry replaces authorised_, so a wrong password after a right one locks the controls
    // again.
    authorised_ = administratorAccepted(typed(admin_), com_.snapshot().adminChecksum);
    showStatus(adminStatus_, authorised_ ? kAdminCorrectText : kAdminWrongText, !authorised_);
    setAdministratorControls(authorised_);
}

// Applies every part of the step that is set, in a fixed order: the checksums and arguments first,
// then saving, then queuing, so a queued command that sends the arguments finds the new values;
// focus, closing and the message come last.
void TEthernetPW::carryOut(const PasswordStep& step) {
    if (step.adminChecksum) {
        const int32_t checksum = *step.adminChecksum;
        // The new administrator checksum goes into the local state, which later acceptance checks
        // read, and into the command arguments.
        com_.updateState([checksum](LinkState& s) { s.adminChecksum = checksum; });
        com_.editArguments([checksum](CommandArguments& a) { a.newAdminChecksum = checksum; });
    }
    if (step.userChecksum) com_.setUserPasswordChecksum(*step.userChecksum);
    if (step.passwordCheckEnabled) {
        const uint8_t enabled = *step.passwordCheckEnabled ? 1 : 0;
        com_.editArguments([enabled](CommandArguments& a) { a.passwordCheckEnabled = enabled; });
    }
    // Skipped when no save callback was given; its bool result is not looked at.
    if (step.saveConfiguration && saveConfig_) saveConfig_();
    for (uint8_t code : step.queue) com_.Queue_Command(code);
    if (step.focus == PasswordFocus::NewPassword) newAdmin_->setFocus();
    if (step.focus == PasswordFocus::Confirmation) confirmAdmin_->setFocus();
    // The window closes before the message box opens, with the window still given as its parent.
    if (step.closeWindow) close();
    // An empty message means the step has nothing to report.
    if (!step.message.empty()) TOKMess::PMess(QString::fromLatin1(step.message.c_str()), this);
}

void TEthernetPW::ChangePasswordClick() {
    // Declining the question leaves the fields and the link untouched.
    if (!TYesNoDialog::decide(QString::fromLatin1(kChangeAdminQuestion), this)) return;
    carryOut(changeAdministratorPassword(typed(newAdmin_), typed(confirmAdmin_), holding()));
}

// The typed user password alone decides this step; no holding is read.
void TEthernetPW::UserPasswordEnter() { carryOut(enterUserPassword(typed(user_))); }

void TEthernetPW::LockInClick() { carryOut(lockInUserPassword()); }

void TEthernetPW::ChangeSettingsClick() {
    // The checkbox state is passed whether or not the new-password fields are filled; the rules
    // decide what changes.
    carryOut(changeUserSettings(enableCheck_->isChecked(), typed(newUser_), typed(confirmUser_), holding()));
}

void TEthernetPW::ClearUserPasswordClick() {
    if (!TYesNoDialog::decide(QString::fromLatin1(kClearUserQuestion), this)) return;
    carryOut(clearUserPassword());
}

void TEthernetPW::LockOutClick() {
    if (!TYesNoDialog::decide(QString::fromLatin1(kLockOutQuestion), this)) return;
    carryOut(lockOutCurrentClient());
}

} // namespace kalto
