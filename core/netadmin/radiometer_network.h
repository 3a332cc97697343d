#pragma once
#include <optional>
#include <string_view>
#include "link/command_arguments.h"
#include "link/link_records.h"

namespace kalto {

class EthernetCom;

inline constexpr const char* kAdministratorRefusedMessage =
    "The entered Administrator password is not correct!|Process aborted...|Invalid Password";

// The radiometer PC's network settings over a running LAN client, one command at a
// time (never on the user-interface thread). Nothing when the reply did not come.
std::optional<ServerIpsReply> readRadiometerNetwork(EthernetCom& com);

// The password dialog's administrator check without the dialog: the entry's checksum
// against the administrator checksum learnt from the radiometer (GET_PW_STATUS is asked
// first), or the master password.
bool administratorPasswordAccepted(EthernetCom& com, std::string_view cp1252Entry);

// Sends SET_SERVER_IPS; the link's reply handler shows the change status, adopts a new
// address or port and waits as the radiometer needs. False when the command was not run.
bool sendRadiometerNetwork(EthernetCom& com, const ServerSettings& settings);

} // namespace kalto
