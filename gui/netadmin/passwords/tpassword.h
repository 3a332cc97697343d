#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "netadmin/passwords/password_rules.h"

class QLabel;
class QLineEdit;

namespace kalto {

// The password dialog that windows ask before an operation reserved for authorised
// personnel. Levels: 0 user, 1 network user, 2 administrator, 3 manufacturer (see
// PasswordLevel). The caller shows its own refusal message.
class TPassword : public QDialog {
    Q_OBJECT
public:
    explicit TPassword(QWidget* parent = nullptr);

    // Asks modally (centred over the main window) and evaluates one entry; true when it
    // opens the level. Closing the dialog refuses.
    static bool check_password(int level, QWidget* parent = nullptr);

    // Tests and scripted runs type the entry here instead of an operator: the text
    // typed, or nullopt for closing the dialog. The acceptance rules run on it as usual.
    static inline std::function<std::optional<QString>(int level)> typedEntry;
    // Where the stored user and administrator checksums come from; by default the LAN
    // layer's user checksum (UAPW) and the administrator checksum it learnt (AMPW).
    static inline std::function<StoredChecksums()> storedChecksums;

    // Clears the entry and sets the caption of `level`.
    void prepare(int level);
    // Evaluates the entry at the prepared level.
    bool accepted() const;

    QLineEdit* entry() const { return entry_; }

private:
    void centreOverMainWindow();

    PasswordLevel level_ = PasswordLevel::Administrator;
    QLineEdit* entry_;
};

} // namespace kalto
