#pragma once
#include <QDialog>
#include <functional>

#include "link/link_records.h"

class QLineEdit;

namespace kalto {

class EthernetCom;
class OctetRow;

// "Change Radiometer Network Settings": the radiometer PC's address, mask, gateway and
// server port, read with GET_SERVER_IPS on show and sent with SET_SERVER_IPS behind the
// administrator password. The reply's status and its waits are the link's (the
// SET_SERVER_IPS handler).
class TChangeNetwork : public QDialog {
    Q_OBJECT
public:
    // `askAdministrator`: the password dialog at administrator level.
    TChangeNetwork(EthernetCom& com, std::function<bool()> askAdministrator, QWidget* parent = nullptr);

    void FormShow();
    void SendClick();
    // The GET_SERVER_IPS reply (user-interface thread).
    void showSettings(const ServerIpsReply& settings);

    OctetRow* addressRow() const { return address_; }
    OctetRow* maskRow() const { return mask_; }
    OctetRow* gatewayRow() const { return gateway_; }
    QLineEdit* portEdit() const { return port_; }

private:
    EthernetCom& com_;
    std::function<bool()> askAdministrator_;
    OctetRow* address_;
    OctetRow* mask_;
    OctetRow* gateway_;
    QLineEdit* port_;
};

} // namespace kalto
