#pragma once
#include "link/link_records.h"

namespace kalto {

class EthernetCom;

// Takes a received status block into the stored status values: the position stays as
// it was without a fix, the angles stay as they were without a responding positioner.
void mergeStatus(StatusBlock& stored, const StatusBlock& received);

// Composes the SET_SERVER_IPS change message from its status word.
std::string serverChangeMessage(int32_t status);

} // namespace kalto

namespace kalto::handlers {

// Reply handlers of the catalogue (ReplyHandler): store, then run the display step.
void statusBlock(EthernetCom& com, const Reply& reply);
void identity(EthernetCom& com, const Reply& reply);
void passwordStatus(EthernetCom& com, const Reply& reply);
void passwordCheck(EthernetCom& com, const Reply& reply);
void recoveryStatus(EthernetCom& com, const Reply& reply);
void serverIpsChange(EthernetCom& com, const Reply& reply);
void elevationAzimuth(EthernetCom& com, const Reply& reply);
void positionerParameters(EthernetCom& com, const Reply& reply);
void measurementData(EthernetCom& com, const Reply& reply);
void batchTransferred(EthernetCom& com, const Reply& reply);
void absoluteCalibrationStatus(EthernetCom& com, const Reply& reply);
void adjustmentData(EthernetCom& com, const Reply& reply);

// The two special replies.
void wrongPassword(EthernetCom& com);
void occupied(EthernetCom& com, const OccupiedReply& reply);

// Before-send steps (BeforeSend).
void dropLink(EthernetCom& com);
void announceReboot(EthernetCom& com);

} // namespace kalto::handlers
