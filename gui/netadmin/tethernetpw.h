#pragma once
#include <QDialog>
#include <functional>

#include "netadmin/network_passwords.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalto {

class EthernetCom;

// "Network Passwords": the administrator and user passwords shared with the radiometer
// and the take-over of its client slot. The rules are in network_passwords.h; this
// window reads the fields, asks the questions and carries out the steps.
class TEthernetPW : public QDialog {
    Q_OBJECT
public:
    TEthernetPW(EthernetCom& com, std::function<bool()> saveConfig, QWidget* parent = nullptr);

    void FormShow();
    // Opened by the link after a wrong user password: the user field focused, the
    // refusal in red.
    Q_INVOKABLE void showForWrongPassword();

    void AdminPasswordEnter();
    void ChangePasswordClick();
    void UserPasswordEnter();
    void LockInClick();
    void ChangeSettingsClick();
    void ClearUserPasswordClick();
    void LockOutClick();

    bool administratorAuthorised() const { return authorised_; }

    // For the tests.
    QLineEdit* adminEdit() const { return admin_; }
    QLineEdit* newAdminEdit() const { return newAdmin_; }
    QLineEdit* confirmAdminEdit() const { return confirmAdmin_; }
    QLineEdit* userEdit() const { return user_; }
    QLineEdit* newUserEdit() const { return newUser_; }
    QLineEdit* confirmUserEdit() const { return confirmUser_; }
    QCheckBox* enableCheckBox() const { return enableCheck_; }
    QLabel* adminStatus() const { return adminStatus_; }
    QLabel* userStatus() const { return userStatus_; }
    QPushButton* changePasswordButton() const { return changePassword_; }
    QPushButton* changeSettingsButton() const { return changeSettings_; }
    QPushButton* lockOutButton() const { return lockOut_; }

private:
    QLineEdit* passwordField(const QString& name);
    void setAdministratorControls(bool enabled);
    void carryOut(const PasswordStep& step);
    PasswordHolding holding() const;

    EthernetCom& com_;
    std::function<bool()> saveConfig_;
    bool authorised_ = false;

    QLineEdit* admin_;
    QLabel* adminStatus_;
    QLineEdit* newAdmin_;
    QLineEdit* confirmAdmin_;
    QPushButton* changePassword_;
    QPushButton* lockOut_;
    QLineEdit* user_;
    QLabel* userStatus_;
    QLineEdit* newUser_;
    QLineEdit* confirmUser_;
    QCheckBox* enableCheck_;
    QPushButton* changeSettings_;
};

} // namespace kalto
