#pragma once
#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace kalto {

// Asks for the radiometer's DNS name; Enter stores the typed text and closes.
class TEnterBox : public QDialog {
    Q_OBJECT
public:
    explicit TEnterBox(QWidget* parent = nullptr);

    // Receives the typed name as 8-bit text, the form the LAN link sends.
    std::function<void(const std::string& dnsName)> storeDnsName;

    QLineEdit* edit() const { return edit_; }

private:
    void EditReturnPressed();
    QLineEdit* edit_;
};

} // namespace kalto
