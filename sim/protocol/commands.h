/*
 * Declares every handler and custom payload parser that the command table points to, grouped by
 * the source file that defines them. Each handler gets the same signature from one macro, so its
 * address fits the Handler pointer type in a CommandEntry. A handler reads fields from a
 * ParsedRequest that either a layout string or one of the parse functions declared here filled in.
 * The handler acts on the World and appends its reply to the ByteWriter.
 */
#pragma once
#include "protocol/command_table.h"

// Handlers and payload parsers of the command table, grouped by concern in the
// commands_*.cpp files.
namespace kalto::sim::commands {

// Expands to the exact Handler signature, so a mismatched declaration would fail to convert when
// it is stored in the table; the macro is undefined again at the end of the header.
#define KALTO_SIM_HANDLER(name) void name(World& world, const ParsedRequest& request, ByteWriter& reply)

// commands_system.cpp: status, identity, client, system, passwords, network
KALTO_SIM_HANDLER(groupInfo);
KALTO_SIM_HANDLER(identity);
KALTO_SIM_HANDLER(acknowledge);
KALTO_SIM_HANDLER(reloadSoftware);
KALTO_SIM_HANDLER(reboot);
KALTO_SIM_HANDLER(shutdown);
KALTO_SIM_HANDLER(recoveryStatus);
KALTO_SIM_HANDLER(setRecovery);
KALTO_SIM_HANDLER(clearRecovery);
KALTO_SIM_HANDLER(storeConfiguration);
KALTO_SIM_HANDLER(changePassword);
KALTO_SIM_HANDLER(passwordStatus);
KALTO_SIM_HANDLER(changeAdminPassword);
KALTO_SIM_HANDLER(serverAddresses);
KALTO_SIM_HANDLER(setServerAddresses);
KALTO_SIM_HANDLER(homeDirectory);

// commands_positioner.cpp
KALTO_SIM_HANDLER(elevationAzimuth);
KALTO_SIM_HANDLER(loadDriverParameters);
KALTO_SIM_HANDLER(storeDriverParameters);
KALTO_SIM_HANDLER(manualMove);
KALTO_SIM_HANDLER(zeroHere);
KALTO_SIM_HANDLER(gotoAngles);
KALTO_SIM_HANDLER(gotoElevation);
KALTO_SIM_HANDLER(gotoAzimuth);
KALTO_SIM_HANDLER(randomMove);
KALTO_SIM_HANDLER(emergencyStop);
KALTO_SIM_HANDLER(setAzimuthOffset);
KALTO_SIM_HANDLER(azimuthOffset);

// commands_diagnostics.cpp: sensors, corrections, switching, channel voltages
KALTO_SIM_HANDLER(sensorVoltage);
KALTO_SIM_HANDLER(loadSensorCalibration);
KALTO_SIM_HANDLER(storeSensorCalibration);
KALTO_SIM_HANDLER(sensorVoltages);
KALTO_SIM_HANDLER(dickeCorrections);
KALTO_SIM_HANDLER(noiseDiodeTemperatures);
KALTO_SIM_HANDLER(determineDickeCorrections);
KALTO_SIM_HANDLER(determineNoiseDiodeCorrections);
KALTO_SIM_HANDLER(storeCalibrationParameters);
KALTO_SIM_HANDLER(calibrationParameters);
KALTO_SIM_HANDLER(startSwitching);
KALTO_SIM_HANDLER(stopSwitching);
KALTO_SIM_HANDLER(startChannelVoltages);
KALTO_SIM_HANDLER(stopChannelVoltages);
KALTO_SIM_HANDLER(switchStates);
KALTO_SIM_HANDLER(channelVoltages);
KALTO_SIM_HANDLER(setSwitchStates);

// commands_files.cpp
KALTO_SIM_HANDLER(driveView);
KALTO_SIM_HANDLER(changeDirectory);
KALTO_SIM_HANDLER(directoryTree);
KALTO_SIM_HANDLER(directoryFiles);
KALTO_SIM_HANDLER(storeFile);
KALTO_SIM_HANDLER(appendFile);
KALTO_SIM_HANDLER(firstChunk);
KALTO_SIM_HANDLER(nextChunk);
KALTO_SIM_HANDLER(deleteFile);
KALTO_SIM_HANDLER(renameEntry);
KALTO_SIM_HANDLER(addDirectory);
KALTO_SIM_HANDLER(deleteDirectory);
// Used instead of a layout because a file block carries a variable byte count after its name.
ParseStatus parseFileBlock(RequestReader& in, ParsedRequest& out);

// commands_measurement.cpp
KALTO_SIM_HANDLER(transferBatch);
KALTO_SIM_HANDLER(terminateBatch);
KALTO_SIM_HANDLER(measurementData);
KALTO_SIM_HANDLER(haltMeasurement);
KALTO_SIM_HANDLER(continueMeasurement);
KALTO_SIM_HANDLER(skyTipTiming);
KALTO_SIM_HANDLER(startSkyTip);
KALTO_SIM_HANDLER(removeDefinitions);
// Fills ParsedRequest::batch, which a layout string has no token for.
ParseStatus parseBatchTransfer(RequestReader& in, ParsedRequest& out);

// commands_calibration.cpp: absolute calibration, sun scan, calibration history
KALTO_SIM_HANDLER(startAbsoluteCalibration);
KALTO_SIM_HANDLER(absoluteCalibrationStatus);
KALTO_SIM_HANDLER(continueAbsoluteCalibration);
KALTO_SIM_HANDLER(cancelAbsoluteCalibration);
KALTO_SIM_HANDLER(absoluteCalibrationResults);
KALTO_SIM_HANDLER(startAdjustmentScan);
KALTO_SIM_HANDLER(adjustmentData);
KALTO_SIM_HANDLER(terminateAdjustmentScan);
KALTO_SIM_HANDLER(calibrationEntry);
KALTO_SIM_HANDLER(allCalibrations);
KALTO_SIM_HANDLER(calibrationHistory);
KALTO_SIM_HANDLER(useCalibration);
KALTO_SIM_HANDLER(deleteCalibration);
// The pressure field is present only when the mode byte asks for it, so no fixed layout can
// describe this payload.
ParseStatus parseAbsoluteCalibrationStart(RequestReader& in, ParsedRequest& out);

#undef KALTO_SIM_HANDLER

} // namespace kalto::sim::commands
