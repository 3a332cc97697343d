/*
 * Checks the command catalogue, the 256-entry names table and request framing by building requests
 * and comparing them byte for byte. `buildRequest` writes a five-byte header (the code byte, then
 * the checksum as a little-endian int32) and then the command's payload, and returns the total
 * length. It returns 0 for a code with no command or for a request too large for the send buffer.
 * The table of payload cases, together with the coverage test near the end, ties each catalogue
 * entry that has a builder to an exact expected payload.
 */
#include <gtest/gtest.h>
#include <set>
#include "link/command_catalogue.h"
#include "link/command_codes.h"
#include "link/command_names.h"
#include "link/lan_frame.h"

namespace kalto {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a request with checksum 0 and returns only the payload after the header; the two checks
// confirm that the returned length matches the buffer and that at least a full header was written.
Bytes payloadOf(uint8_t code, const CommandArguments& args) {
    Bytes request;
    const size_t length = buildRequest(code, 0, args, request);
    EXPECT_EQ(length, request.size());
    EXPECT_GE(length, kRequestHeaderSize);
    return Bytes(request.begin() + kRequestHeaderSize, request.end());
}

TEST(CommandNames, TableHasEveryCommandAndTheSpecialReplies) {
    const auto& table = commandNamesTable();
    // The table has one slot per possible code byte, so any `uint8_t` indexes it without a range
    // check; empty strings mark codes with no command.
    EXPECT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], "");
    // The top two codes name the radiometer's special replies rather than requests.
    EXPECT_EQ(table[254], "COM_OCCUPIED");
    EXPECT_EQ(table[255], "PW_ERROR");
    EXPECT_EQ(commandName(1), "GET_GROUP_INFO");
    EXPECT_EQ(commandName(30), "IDENTITY");
    EXPECT_EQ(commandName(115), "SEND_MEAS_DATA");
    EXPECT_EQ(commandName(122), "GET_RAD_HOMEDIR");
    EXPECT_EQ(commandName(2), "");
    EXPECT_EQ(commandName(200), "");
    // Every catalogued command must have a name, so a new catalogue entry also needs an entry in
    // the names table.
    for (const auto& entry : commandCatalogue()) EXPECT_FALSE(commandName(entry.code).empty()) << int(entry.code);
}

TEST(CommandCatalogue, EachCodeAppearsOnce) {
    std::set<uint8_t> seen;
    // `set::insert` reports false on a repeat, so a code listed twice fails here with its number
    // shown.
    for (const auto& entry : commandCatalogue()) EXPECT_TRUE(seen.insert(entry.code).second) << int(entry.code);
    // Code 2 has no entry, so the lookup returns `nullptr` instead of a default entry.
    EXPECT_EQ(findCommand(2), nullptr);
    ASSERT_NE(findCommand(GET_EL_AZ), nullptr);
    EXPECT_EQ(findCommand(GET_EL_AZ)->code, GET_EL_AZ);
}

TEST(Framing, RequestWithoutPayloadIsCodeAndChecksum) {
    Bytes request;
    // Checksum 0x12345678 is written low byte first: 78 56 34 12.
    EXPECT_EQ(buildRequest(GET_GROUP_INFO, 0x12345678, {}, request), 5u);
    EXPECT_EQ(request, (Bytes{0x01, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(buildRequest(IDENTITY, 0, {}, request), 5u);
    EXPECT_EQ(request, (Bytes{30, 0, 0, 0, 0}));
}

TEST(Framing, NegativeChecksumTravelsLittleEndian) {
    Bytes request;
    // 0x8FFFFFFF does not fit in an `int32_t`, so the cast makes it negative; its bytes still go
    // out low byte first as FF FF FF 8F.
    buildRequest(PW_CHECK, static_cast<int32_t>(0x8FFFFFFFu), {}, request);
    EXPECT_EQ(request, (Bytes{20, 0xFF, 0xFF, 0xFF, 0x8F}));
}

TEST(Framing, CodeWithoutCommandBuildsNothing) {
    // The buffer starts non-empty to show that a refused code clears it instead of leaving old
    // bytes behind.
    Bytes request{1, 2, 3};
    EXPECT_EQ(buildRequest(2, 0, {}, request), 0u);
    EXPECT_TRUE(request.empty());
}

TEST(Framing, RequestBeyondTheSendBufferIsRefused) {
    CommandArguments args;
    args.sendChunk.remoteName = "X";
    // A data block the full size of the LAN buffer, plus the name and the length field, cannot
    // fit, so the whole request is refused with length 0.
    args.sendChunk.data.assign(kLanBufferSize, 0);
    Bytes request;
    EXPECT_EQ(buildRequest(SEND_FILE, 0, args, request), 0u);
}

TEST(Catalogue, RenameFileOfTwoFiveCharacterNamesIs17Bytes) {
    CommandArguments args;
    args.renameFile = {"A.TXT", "B.TXT"};
    Bytes request;
    // 17 = 5 header bytes + "A.TXT" and its NUL (6) + "B.TXT" and its NUL (6).
    EXPECT_EQ(buildRequest(REN_RAD_FILE, 0, args, request), 17u);
    EXPECT_EQ(Bytes(request.begin() + 5, request.end()),
              (Bytes{'A', '.', 'T', 'X', 'T', 0, 'B', '.', 'T', 'X', 'T', 0}));
}

TEST(Catalogue, SetServerIpsBytes) {
    CommandArguments args;
    // The address, mask and gateway are written low byte first, so 0x0200A8C0 goes out as C0 A8 00
    // 02. The port is written high byte first: 7777 is 0x1E61, which goes out as 1E 61.
    args.newServer = {0x0200A8C0, 0x00FFFFFF, 0x0100A8C0, 7777};
    Bytes request;
    // 19 = 5 header bytes + three four-byte addresses + a two-byte port.
    EXPECT_EQ(buildRequest(SET_SERVER_IPS, 0, args, request), 19u);
    EXPECT_EQ(Bytes(request.begin() + 5, request.end()),
              (Bytes{0xC0, 0xA8, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x00, 0x01, 0x1E, 0x61}));
}

TEST(Catalogue, StorePositionerParametersInDriverOrder) {
    CommandArguments args;
    args.positionerParameters.azSlow = 1;
    args.positionerParameters.elSlowUp = 2;
    args.positionerParameters.elSlowDown = 3;
    args.positionerParameters.azFast = 4;
    args.positionerParameters.elFastUp = 5;
    args.positionerParameters.elFastDown = 6;
    Bytes request;
    // 29 = 5 header bytes + six little-endian int32 values. The distinct values 1..6 show that the
    // fields go out in the order azSlow, elSlowUp, elSlowDown, azFast, elFastUp, elFastDown, not
    // in declaration or alphabetical order.
    EXPECT_EQ(buildRequest(STORE_POSI_PARS, 0, args, request), 29u);
    EXPECT_EQ(Bytes(request.begin() + 5, request.end()),
              (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0}));
}

TEST(Catalogue, ElevationAzimuthReplyBytes) {
    // The reply is the code byte followed by two little-endian IEEE floats: 00 00 B4 42 is 90.0
    // and 00 00 34 43 is 180.0.
    const Bytes reply{GET_EL_AZ, 0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x34, 0x43};
    const auto decoded = decodeReply(GET_EL_AZ, reply, {});
    ASSERT_EQ(decoded.fit, ReplyFit::Complete);
    const auto& angles = std::get<ElevationAzimuthReply>(decoded.reply);
    EXPECT_FLOAT_EQ(angles.elevation, 90.0f);
    EXPECT_FLOAT_EQ(angles.azimuth, 180.0f);
}

// Every command with a payload, with the bytes it must produce.
struct PayloadCase {
    // The code under test; `fill` sets just the arguments that the command's builder reads on a
    // default-constructed `CommandArguments`.
    uint8_t code;
    void (*fill)(CommandArguments&);
    // The payload alone, without the five header bytes, as `payloadOf` returns it.
    Bytes payload;
};

// Some cases pin down encodings that are easy to get wrong. CHANGE_PW writes a single byte.
// TRANSFER_MBF writes five single bytes. STORE_POSI_PARS -1 becomes FF FF FF FF and 256 becomes 00
// 01 00 00. SEND_CAL_PARS 600 becomes 58 02 00 00. START_SWITCHING 1000 becomes E8 03 00 00.
// DEL_CAL 258 becomes 02 01 00 00. SEND_ABSCAL_INFO with a first byte of 0 leaves out the pressure
// float (999.0) entirely. START_AZEL_ADJ writes a byte, an int32 and a float. File chunks write
// the name and its NUL, then an int32 length, then the data.
const PayloadCase kPayloadCases[] = {
    {STORE_RAD_CONFIG, [](CommandArguments& a) { a.radiometerConfiguration = {1, 2, 3, 4, 5}; },
     {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0}},
    {CHANGE_PW, [](CommandArguments& a) { a.passwordCheckEnabled = 1; }, {1}},
    {CHANGE_ADMIN_PW, [](CommandArguments& a) { a.newAdminChecksum = -2; }, {0xFE, 0xFF, 0xFF, 0xFF}},
    {SET_SERVER_IPS, [](CommandArguments& a) { a.newServer = {0x0A00000A, 0x0000FFFF, 0x0100000A, 80}; },
     {10, 0, 0, 10, 0xFF, 0xFF, 0, 0, 10, 0, 0, 1, 0x00, 0x50}},
    {SEND_CURR_DIR_TREE, [](CommandArguments& a) { a.driveIndex = 3; }, {3}},
    {CHANGE_CURR_DIR_TREE, [](CommandArguments& a) { a.changeDirectory = "C:\\D"; }, {'C', ':', '\\', 'D', 0}},
    {GET_RAD_TREE, [](CommandArguments& a) { a.treeDirectory = "T"; }, {'T', 0}},
    {GET_RAD_DIR, [](CommandArguments& a) { a.listDirectory = "L"; }, {'L', 0}},
    {SEND_FILE, [](CommandArguments& a) { a.sendChunk = {"F", {7, 8}}; }, {'F', 0, 2, 0, 0, 0, 7, 8}},
    {APPEND_FILE, [](CommandArguments& a) { a.appendChunk = {"G", {9}}; }, {'G', 0, 1, 0, 0, 0, 9}},
    {RECEIVE_FILE, [](CommandArguments& a) { a.receiveFile = "R"; }, {'R', 0}},
    {RECEIVE_APPEND_FILE, [](CommandArguments& a) { a.receiveFile = "R"; }, {'R', 0}},
    {DEL_RAD_FILE, [](CommandArguments& a) { a.deleteFile = "X"; }, {'X', 0}},
    {REN_RAD_FILE, [](CommandArguments& a) { a.renameFile = {"a", "b"}; }, {'a', 0, 'b', 0}},
    {REN_RAD_DIR, [](CommandArguments& a) { a.renameDirectory = {"c", "d"}; }, {'c', 0, 'd', 0}},
    {ADD_SUB_DIR, [](CommandArguments& a) { a.addSubDirectory = {"p", "n"}; }, {'p', 0, 'n', 0}},
    {DEL_RADAR_DIR, [](CommandArguments& a) { a.deleteDirectory = "Z"; }, {'Z', 0}},
    {STORE_POSI_PARS, [](CommandArguments& a) { a.positionerParameters = {-1, 0, 0, 0, 0, 256}; },
     {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    {POSI_GOTO_ELAZ, [](CommandArguments& a) { a.gotoElevation = 90.0f; a.gotoAzimuth = 180.0f; },
     {0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x34, 0x43}},
    {POSI_GOTO_EL, [](CommandArguments& a) { a.gotoElevation = 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
    {POSI_GOTO_AZ, [](CommandArguments& a) { a.gotoAzimuth = 2.0f; }, {0x00, 0x00, 0x00, 0x40}},
    {SET_AZI_OFFSET, [](CommandArguments& a) { a.azimuthOffset = -2.0f; }, {0x00, 0x00, 0x00, 0xC0}},
    {ACQU_SENS_DAT, [](CommandArguments& a) { a.sensorNumber = 8; }, {8, 0, 0, 0}},
    {DET_DICKE_CORR, [](CommandArguments& a) { a.dickeCorrectionTarget = 6; }, {6, 0, 0, 0}},
    {DET_ND_CORR, [](CommandArguments& a) { a.noiseDiodeCorrectionTarget = 0; }, {0, 0, 0, 0}},
    {SEND_CAL_PARS, [](CommandArguments& a) { a.smoothingFactor = 3; a.calibrationPeriod = 600; },
     {3, 0, 0, 0, 0x58, 0x02, 0, 0}},
    {START_SWITCHING, [](CommandArguments& a) { a.switchingSelector = 2; a.switchingPeriodMs = 1000; },
     {2, 0, 0, 0, 0xE8, 0x03, 0, 0}},
    {STOP_SWITCHING, [](CommandArguments& a) { a.stopSwitchingSelector = 1; }, {1, 0, 0, 0}},
    {SET_NDDS, [](CommandArguments& a) { a.noiseDiodeState = 1; a.dickeSwitchState = 0; }, {1, 0, 0, 0, 0, 0, 0, 0}},
    {TRANSFER_MBF, [](CommandArguments& a) { a.batchTransfer = {1, 0, 0, 0, 9}; }, {1, 0, 0, 0, 9}},
    {SEND_ABSCAL_INFO, [](CommandArguments& a) { a.absoluteCalibration = {0, 999.0f, 3, 20}; },
     {0, 3, 0, 0, 0, 20, 0, 0, 0}},
    {START_AZEL_ADJ, [](CommandArguments& a) { a.adjustmentScan = {1, 41, 20.0f}; },
     {1, 41, 0, 0, 0, 0x00, 0x00, 0xA0, 0x41}},
    {GET_REC_HIST_DAT, [](CommandArguments& a) { a.historyReceiver = 4; }, {4, 0, 0, 0}},
    {GET_CAL_HIST, [](CommandArguments& a) { a.historyReceiver = 2; a.historyEntry = 7; }, {2, 0, 0, 0, 7, 0, 0, 0}},
    {OVERW_CAL, [](CommandArguments& a) { a.historyReceiver = 1; a.historyEntry = 0; }, {1, 0, 0, 0, 0, 0, 0, 0}},
    {DEL_CAL, [](CommandArguments& a) { a.historyReceiver = 6; a.historyEntry = 258; }, {6, 0, 0, 0, 2, 1, 0, 0}},
};

TEST(Catalogue, PayloadBuildersWriteTheirBytes) {
    for (const auto& c : kPayloadCases) {
        CommandArguments args;
        c.fill(args);
        // The command name is streamed on failure so the failing case is identifiable inside the
        // loop.
        EXPECT_EQ(payloadOf(c.code, args), c.payload) << commandName(c.code);
    }
}

TEST(Catalogue, SensorCalibrationRequestIs101Bytes) {
    CommandArguments args;
    args.sensorCalibration.calibrated = {1, 0, 0, 0, 0, 0, 0, 1};
    args.sensorCalibration.offsets[0] = 1.0f;
    args.sensorCalibration.gains[6] = 2.0f;
    args.sensorCalibration.pressureOffset = 0.5f;
    args.sensorCalibration.pressureGain = 4.0f;
    Bytes request;
    // 101 = 5 header bytes + 8 int32 flags (32) + 7 offset floats (28) + 7 gain floats (28) +
    // pressure offset and gain (8).
    ASSERT_EQ(buildRequest(SEND_SENS_CAL, 0, args, request), 101u);
    // The first flag starts right after the header.
    EXPECT_EQ(Bytes(request.begin() + 5, request.begin() + 9), (Bytes{1, 0, 0, 0}));
    // The eighth flag occupies 33..37, which is 5 + 7*4.
    EXPECT_EQ(Bytes(request.begin() + 33, request.begin() + 37), (Bytes{1, 0, 0, 0}));        // flag 8
    // Offsets start at 37, right after the flags; 00 00 80 3F is 1.0.
    EXPECT_EQ(Bytes(request.begin() + 37, request.begin() + 41), (Bytes{0, 0, 0x80, 0x3F}));  // A1 = 1.0
    // Gains start at 37 + 28 = 65, so gains[6] sits at 65 + 24 = 89; 00 00 00 40 is 2.0.
    EXPECT_EQ(Bytes(request.begin() + 89, request.begin() + 93), (Bytes{0, 0, 0, 0x40}));    // G7 = 2.0
    // The last eight bytes are 0.5 (00 00 00 3F) and 4.0 (00 00 80 40), in that order.
    EXPECT_EQ(Bytes(request.begin() + 93, request.begin() + 101), (Bytes{0, 0, 0, 0x3F, 0, 0, 0x80, 0x40}));
}

TEST(Catalogue, EveryBuilderHasAByteCase) {
    // SEND_SENS_CAL starts as covered because the 101-byte test above checks its bytes rather than
    // the case table.
    std::set<uint8_t> covered{SEND_SENS_CAL};
    for (const auto& c : kPayloadCases) covered.insert(c.code);
    for (const auto& entry : commandCatalogue())
        if (entry.build) EXPECT_TRUE(covered.count(entry.code)) << commandName(entry.code);
}

TEST(Catalogue, AbsoluteCalibrationWithManualPressureCarriesIt) {
    CommandArguments args;
    // A first field of 1 makes the builder write the pressure; compare the case table, where 0
    // leaves it out.
    args.absoluteCalibration = {1, 1013.0f, 1, 10};
    EXPECT_EQ(payloadOf(SEND_ABSCAL_INFO, args),
              (Bytes{1, 0x00, 0x40, 0x7D, 0x44, 1, 0, 0, 0, 10, 0, 0, 0}));
}

TEST(Catalogue, EveryCommandOfTheNamesTableIsInTheCatalogue) {
    // Codes 0, 254 and 255 are skipped because they are the empty slot and the special replies,
    // which have no catalogue entries.
    for (int code = 1; code < 254; ++code)
        if (!commandName(static_cast<uint8_t>(code)).empty())
            EXPECT_NE(findCommand(static_cast<uint8_t>(code)), nullptr) << commandName(static_cast<uint8_t>(code));
}

TEST(Catalogue, TextsEndAtTheirFirstNul) {
    CommandArguments args;
    // The two-argument constructor keeps the embedded NUL, so the string really is five characters
    // long.
    args.deleteFile = std::string("AB\0CD", 5);
    // Only "AB" and one terminating NUL are sent; "CD" after the first NUL is dropped.
    EXPECT_EQ(payloadOf(DEL_RAD_FILE, args), (Bytes{'A', 'B', 0}));
}

} // namespace
} // namespace kalto
