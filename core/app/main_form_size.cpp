/*
 * Maps the screen size choices to window sizes and keeps the chosen size as twelve bytes in
 * CONFIG/MainFormSize.DAT. Saving copies the three int32 in host byte order and rewrites the file.
 * Loading reads at most twelve bytes and passes however many arrived to the decoder, which refuses
 * short or out-of-range data, so the caller falls back to the screen size. Layout sizes are
 * separate from stored sizes.
 */
#include "app/main_form_size.h"
#include <algorithm>
#include <cstring>
#include "common/byte_reader.h"
#include "fileio/files.h"

namespace kalto {

namespace {
// Indexed by choice: each entry's first value equals its index, which sizeForChoice relies on when
// it reads kChoices[choice].
constexpr std::array<ScreenSizeChoice, kScreenSizeChoiceCount> kChoices = {{
    {0, 0, 0},         {1, 1024, 768},    {2, 1152, 768},    {3, 1280, 720},    {4, 1280, 768},
    {5, 1280, 800},    {6, 1280, 854},    {7, 1280, 960},    {8, 1280, 1024},   {9, 1366, 768},
    {10, 1400, 1050},  {11, 1440, 900},   {12, 1440, 960},   {13, 1600, 1200},  {14, 1680, 1050},
    {15, 1920, 1080},  {16, 1920, 1200},  {17, 2048, 1080},  {18, 2048, 1536},  {19, 2560, 1600},
    {20, 2560, 2048},
}};

std::string sizePath(const WorkDirs& dirs) { return dirs.config + kMainFormSizeFileName; }
} // namespace

std::span<const ScreenSizeChoice> screenSizeChoices() { return kChoices; }

MainFormSize sizeForChoice(int32_t choice, int32_t screenWidth, int32_t screenHeight) {
    // Negative choices and choices of 21 or more fall to the screen size with choice 0, as does
    // choice 0 itself; e.g. choice 9 gives 1366 x 768.
    if (choice > 0 && choice < kScreenSizeChoiceCount) return {choice, kChoices[choice].width, kChoices[choice].height};
    return {0, screenWidth, screenHeight};
}

LayoutSize layoutSizeFor(int32_t width, int32_t height) {
    // e.g. 1280 x 600 becomes 1280 x 720.
    return {std::max(width, kMinLayoutWidth), std::max(height, kMinLayoutHeight)};
}

std::array<uint8_t, 12> encodeMainFormSize(const MainFormSize& size) {
    std::array<uint8_t, 12> bytes{};
    std::memcpy(bytes.data(), &size.choice, 4);
    std::memcpy(bytes.data() + 4, &size.width, 4);
    std::memcpy(bytes.data() + 8, &size.height, 4);
    return bytes;
}

std::optional<MainFormSize> decodeMainFormSize(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    const auto choice = reader.i32();
    const auto width = reader.i32();
    const auto height = reader.i32();
    if (!choice || !width || !height) return std::nullopt;
    if (*choice < 0 || *choice >= kScreenSizeChoiceCount || *width <= 0 || *height <= 0) return std::nullopt;
    return MainFormSize{*choice, *width, *height};
}

std::optional<MainFormSize> loadMainFormSize(Files& files, const WorkDirs& dirs) {
    const FileHandle handle = files.Open_File(kReadFormSizeRoutine, sizePath(dirs), "rb");
    if (handle == kInvalidHandle) return std::nullopt;
    std::array<uint8_t, 12> bytes{};
    size_t got = 0;
    // The return value is not checked: got holds what was read, and a short count is refused by
    // the decoder.
    files.Read_From_File(kReadFormSizeRoutine, bytes.data(), 1, bytes.size(), handle, &got);
    files.Close_File(handle);
    return decodeMainFormSize(std::span(bytes.data(), got));
}

bool saveMainFormSize(Files& files, const WorkDirs& dirs, const MainFormSize& size) {
    const auto bytes = encodeMainFormSize(size);
    const FileHandle handle = files.Open_File(kWriteFormSizeRoutine, sizePath(dirs), "w+b");
    if (handle == kInvalidHandle) return false;
    const bool written = files.Write_To_File(kWriteFormSizeRoutine, bytes.data(), 1, bytes.size(), handle);
    files.Close_File(handle);
    return written;
}

} // namespace kalto
