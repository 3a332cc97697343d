#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include "app/work_dirs.h"

namespace kalto {

class Files;

// "MainFormSize.DAT" in the CONFIG directory: size choice, width, height (three int32).
struct MainFormSize {
    int32_t choice = 0;
    int32_t width = 0;
    int32_t height = 0;
};

constexpr const char* kMainFormSizeFileName = "MainFormSize.DAT";
constexpr const char* kReadFormSizeRoutine = "Main --> TForm1::FormCreate";
constexpr const char* kWriteFormSizeRoutine = "AppSize --> TAppSize::OKButtonClick";

// The choices of "Define Application Screen Size"; choice 0 (width and height 0) means
// the screen's own size.
struct ScreenSizeChoice {
    int32_t choice;
    int32_t width;
    int32_t height;
};
constexpr int kScreenSizeChoiceCount = 21;
std::span<const ScreenSizeChoice> screenSizeChoices();

// The size a choice stands for; choice 0 and unknown choices give the screen size.
MainFormSize sizeForChoice(int32_t choice, int32_t screenWidth, int32_t screenHeight);

// The main window is never laid out smaller than 1024 x 720 (each side raised alone).
constexpr int32_t kMinLayoutWidth = 1024;
constexpr int32_t kMinLayoutHeight = 720;
struct LayoutSize {
    int32_t width;
    int32_t height;
};
LayoutSize layoutSizeFor(int32_t width, int32_t height);

std::array<uint8_t, 12> encodeMainFormSize(const MainFormSize& size);
// Refuses a short file, an unknown choice and a side that is not positive.
std::optional<MainFormSize> decodeMainFormSize(std::span<const uint8_t> bytes);

// nullopt when the file is missing or unusable: the caller takes choice 0 at screen size.
std::optional<MainFormSize> loadMainFormSize(Files& files, const WorkDirs& dirs);
// Writes the file anew.
bool saveMainFormSize(Files& files, const WorkDirs& dirs, const MainFormSize& size);

} // namespace kalto
