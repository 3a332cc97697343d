/*
 * Tests the table mapping COM port numbers 1 to 4 onto device paths: its defaults, decoding from
 * and encoding to its text form, and loading and saving it in the CONFIG directory of a work root.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "app/work_dirs.h"
#include "fileio/files.h"
#include "link/serial/com_map.h"

namespace kalto {
namespace {

TEST(ComMap, DefaultsAndOverrides) {
    const ComMap defaults;
    EXPECT_EQ(defaults.deviceOf(1), "/dev/ttyS0");
    EXPECT_EQ(defaults.deviceOf(4), "/dev/ttyS3");
    EXPECT_FALSE(defaults.deviceOf(0));
    EXPECT_FALSE(defaults.deviceOf(5));
    // Decoding accepts CRLF and LF, skips ports outside 1 to 4, unparsed lines and an empty
    // device, so COM3 keeps /dev/ttyS2, and keeps sim: paths as plain text.
    const ComMap map = decodeComMap("COM2 /dev/ttyUSB0\r\nCOM9 /dev/x\nnonsense\nCOM4 sim:/tmp/kalto.sock\nCOM3 \n");
    EXPECT_EQ(map.devices[0], "/dev/ttyS0");
    EXPECT_EQ(map.devices[1], "/dev/ttyUSB0");
    EXPECT_EQ(map.devices[2], "/dev/ttyS2");
    EXPECT_EQ(map.devices[3], "sim:/tmp/kalto.sock");
    EXPECT_EQ(decodeComMap(encodeComMap(map)).devices, map.devices);
}

TEST(ComMap, KeptBesideTheConfiguration) {
    // The process id keeps concurrent runs apart; the first load finds no file and returns the
    // defaults.
    const auto root = std::filesystem::temp_directory_path() / ("kalto-com-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "CONFIG");
    const WorkDirs dirs = WorkDirs::below(root.string() + "/");
    Files files(dirs.log);
    EXPECT_EQ(loadComMap(files, dirs).devices, ComMap{}.devices);
    ComMap map;
    map.devices[0] = "/dev/serial/by-id/usb-FTDI_adapter-if00-port0";
    ASSERT_TRUE(saveComMap(files, dirs, map));
    EXPECT_TRUE(std::filesystem::exists(root / "CONFIG" / kComMapFileName));
    EXPECT_EQ(loadComMap(files, dirs).devices, map.devices);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace kalto
