#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace kalto {

// The name dialog of the file transfer window: one entry field, "Cancel" and a button
// that renames (host files, radiometer files or directories) or adds a radiometer
// sub-directory. Enter in the field moves to that button.
class TRenFile : public QDialog {
    Q_OBJECT
public:
    enum class Use { Rename, AddDirectory };

    explicit TRenFile(QWidget* parent = nullptr);
    void prepare(Use use, const QString& text);

    // Asks modally; the entered name, or nullopt for "Cancel".
    static std::optional<QString> askName(Use use, const QString& text, QWidget* parent = nullptr);
    // Tests answer here instead of an operator.
    static inline std::function<std::optional<QString>(Use use, const QString& text)> typedName;

    QLineEdit* entry() const { return entry_; }
    QPushButton* actionButton() const { return action_; }

private:
    QLineEdit* entry_;
    QPushButton* action_;
};

} // namespace kalto
