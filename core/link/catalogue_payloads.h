/*
 * Declares the payload functions that command_catalogue.cpp names in its table. Builders write a
 * request body from CommandArguments into a ByteWriter. Decoders read a reply through a
 * ReplyReader, guided by a DecodeContext, into a Reply. A catalogue row may carry neither, one or
 * both, and several functions serve more than one command code. readGpsAndWeather, writeText,
 * writePortBE and requireReceivers do not appear in the table and have signatures of their own.
 */
#pragma once
// Request builders and reply decoders of the command catalogue, by area. Each has the
// signature of RequestBuilder or ReplyDecoder (command_catalogue.h).
#include "link/command_catalogue.h"

namespace kalto::payloads {

// Status block and identity.
void readGpsAndWeather(ReplyReader& r, StatusBlock& s);
// The catalogue's decoder for GET_GROUP_INFO, paired with the statusBlock handler.
void decodeStatusBlock(ReplyReader& r, const DecodeContext& c, Reply& out);
// The catalogue's decoder for IDENTITY. The identity is what tells the receiver count n, which
// requireReceivers checks before layouts that depend on it.
void decodeIdentity(ReplyReader& r, const DecodeContext& c, Reply& out);

// Connection, system, password and network commands.
void buildRadiometerConfiguration(ByteWriter& w, const CommandArguments& a);
// Reply of SEND_RECOV_STAT. SET_RECOVERY and CLEAR_RECOVERY have no decoder, only a fixed message.
void decodeRecoveryStatus(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildChangePassword(ByteWriter& w, const CommandArguments& a);
void buildChangeAdminPassword(ByteWriter& w, const CommandArguments& a);
void decodePasswordStatus(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeServerIps(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildSetServerIps(ByteWriter& w, const CommandArguments& a);
// Decodes the reply to SET_SERVER_IPS, whose request buildSetServerIps writes from
// CommandArguments::newServer.
void decodeServerIpsChange(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeHomeDirectory(ReplyReader& r, const DecodeContext& c, Reply& out);

// File-system commands.
void buildDriveIndex(ByteWriter& w, const CommandArguments& a);
void buildChangeDirectory(ByteWriter& w, const CommandArguments& a);
void buildTreeDirectory(ByteWriter& w, const CommandArguments& a);
void buildListDirectory(ByteWriter& w, const CommandArguments& a);
void buildSendFile(ByteWriter& w, const CommandArguments& a);
void buildAppendFile(ByteWriter& w, const CommandArguments& a);
// Shared by RECEIVE_FILE and RECEIVE_APPEND_FILE, which both take their name from the single
// receiveFile field and both decode with decodeFileChunk.
void buildReceiveFile(ByteWriter& w, const CommandArguments& a);
void buildDeleteFile(ByteWriter& w, const CommandArguments& a);
void buildRenameFile(ByteWriter& w, const CommandArguments& a);
void buildRenameDirectory(ByteWriter& w, const CommandArguments& a);
void buildAddSubDirectory(ByteWriter& w, const CommandArguments& a);
void buildDeleteDirectory(ByteWriter& w, const CommandArguments& a);
// Decodes the replies of both SEND_CURR_DIR_TREE and CHANGE_CURR_DIR_TREE.
void decodeDirectoryView(ReplyReader& r, const DecodeContext& c, Reply& out);
// Decodes the replies of both GET_RAD_TREE and GET_RAD_DIR.
void decodeRemoteListing(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeFileChunk(ReplyReader& r, const DecodeContext& c, Reply& out);

// Positioner commands.
void decodeElevationAzimuth(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodePositionerParameters(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildStorePositionerParameters(ByteWriter& w, const CommandArguments& a);
void buildGotoElevationAzimuth(ByteWriter& w, const CommandArguments& a);
// POSI_GOTO_ELAZ, POSI_GOTO_EL and POSI_GOTO_AZ have separate builders, but they share the
// gotoElevation and gotoAzimuth fields.
void buildGotoElevation(ByteWriter& w, const CommandArguments& a);
void buildGotoAzimuth(ByteWriter& w, const CommandArguments& a);
void buildAzimuthOffset(ByteWriter& w, const CommandArguments& a);
// Reply of GET_AZI_OFFSET. SET_AZI_OFFSET, built by buildAzimuthOffset, has no reply layout.
void decodeAzimuthOffset(ReplyReader& r, const DecodeContext& c, Reply& out);

// Sensor and receiver diagnostics commands.
void buildSensorNumber(ByteWriter& w, const CommandArguments& a);
void decodeSensorVoltage(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeSensorCalibration(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildSensorCalibration(ByteWriter& w, const CommandArguments& a);
void decodeSensorVoltages(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeCalibrationCorrections(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeNoiseDiodeTemperatures(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildDickeCorrectionTarget(ByteWriter& w, const CommandArguments& a);
void buildNoiseDiodeCorrectionTarget(ByteWriter& w, const CommandArguments& a);
void buildCalibrationParameters(ByteWriter& w, const CommandArguments& a);
void decodeCalibrationParameters(ReplyReader& r, const DecodeContext& c, Reply& out);
// START_SWITCHING and STOP_SWITCHING read separate selector fields, so queuing both back to back
// keeps each value.
void buildStartSwitching(ByteWriter& w, const CommandArguments& a);
void buildStopSwitching(ByteWriter& w, const CommandArguments& a);
void decodeSwitchStatus(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeChannelVoltages(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildSetSwitches(ByteWriter& w, const CommandArguments& a);

// Measurement and calibration commands.
void buildBatchTransfer(ByteWriter& w, const CommandArguments& a);
void decodeMeasurementData(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeSkyTipTiming(ReplyReader& r, const DecodeContext& c, Reply& out);
// The reply to SEND_ABSCAL_INFO is decoded by decodeLiquidNitrogen.
void buildAbsoluteCalibrationInfo(ByteWriter& w, const CommandArguments& a);
void decodeLiquidNitrogen(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeAbsoluteCalibrationStatus(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeAbsoluteCalibrationResult(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildAdjustmentScan(ByteWriter& w, const CommandArguments& a);
void decodeAdjustmentData(ReplyReader& r, const DecodeContext& c, Reply& out);
void buildHistoryReceiver(ByteWriter& w, const CommandArguments& a);
// Shared by GET_CAL_HIST, OVERW_CAL and DEL_CAL, the codes whose fields historyReceiver and
// historyEntry are tagged with.
void buildHistoryEntry(ByteWriter& w, const CommandArguments& a);
void decodeReceiverHistory(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeCalibrationHistory(ReplyReader& r, const DecodeContext& c, Reply& out);
void decodeAllCalibrations(ReplyReader& r, const DecodeContext& c, Reply& out);

// Shared pieces.
void writeText(ByteWriter& w, const std::string& text); // the characters up to the first NUL, then a NUL
// ServerSettings keeps the port as a host number, and this writes it in network byte order.
void writePortBE(ByteWriter& w, uint16_t port);
// Refuses layouts that depend on n while no identity has told n.
bool requireReceivers(ReplyReader& r, const DecodeContext& c);

inline constexpr size_t kMaxTextLength = 4096;

} // namespace kalto::payloads
