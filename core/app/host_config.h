#pragma once
#include <cstdint>
#include <string>

namespace kalto {

// The settings of "KALTO.CFG", in file order. Texts are held as the program uses
// them (8-bit, "/" paths with a trailing "/"); the codec writes them as counted strings.
struct HostConfig {
    std::string dataDirectory;       // 1
    std::string quicklookDirectory;  // 2
    std::string mdfDirectory;        // 3
    std::string stationLocation = "ORVEN Lindenfeld"; // 4
    int32_t temperatureUnit = 0;     // 5: 0 Kelvin, 1 Celsius, 2 Fahrenheit
    int32_t autoStore = 1;           // 6
    int32_t autoAscii = 0;           // 7
    int32_t autoConnect = 0;         // 8
    int32_t autoArchive = 1;         // 9
    int32_t archiveDaily = 1;        // 10: 1 daily, 0 monthly
    float latitude = 50.0f;          // 11
    float longitude = 7.0f;          // 12
    int32_t autoConcat = 1;          // 13
    int32_t deleteHourFiles = 1;     // 14
    int32_t autoNetCdf = 0;          // 15
    int32_t archiveDelay = 0;        // 16: 0 none, 1 after midnight, 2 two days
    uint8_t interfaceLan = 0;        // 17: 0 serial, 1 LAN
    int32_t userPasswordChecksum = 0; // 18
    int32_t serialCableMode = 0;     // 19
    int32_t serialPort = -1;         // 20
    int32_t baudRate = 115200;       // 21
    uint8_t skipCableCheck = 0;      // 22
    int32_t syncToGpsClock = 0;      // 23
    int32_t modelNumber = 4;         // 24
    int32_t pointingModelEnabled = 0; // 25
    int32_t pointingAW = -2271;      // 26
    int32_t pointingAN = 264;        // 27
    int32_t pointingCA = -1549;      // 28
    int32_t pointingIE = -337;       // 29
    int32_t pointingIA = 1003;       // 30
    uint32_t radiometerIp = 0x0100A8C0; // 31: 192.168.0.1, first octet in the lowest byte
    float positionerRefElevation = 0.0f;   // 32
    float positionerRefAzimuth = 180.0f;   // 33
    float absCalElevation = -90.0f;        // 34
    float absCalAzimuth = 180.0f;          // 35

    // Defaults that depend on the working directory (fields 1 to 3).
    static HostConfig defaultsFor(const std::string& workingDirectory);
};

} // namespace kalto
