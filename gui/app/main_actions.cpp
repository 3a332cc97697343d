#include "gui/app/main_actions.h"

namespace kalto {
namespace {

using enum ActionId;
using MainMenu::File, MainMenu::Radiometer, MainMenu::Measurement, MainMenu::Calibration, MainMenu::Data,
    MainMenu::Positioner, MainMenu::Options;
constexpr int kNoTool = -1;

// clang-format off
constexpr ActionSpec kActions[] = {
    {Connect,             "Connect",             "&Connect",                       Radiometer,  0, "Connect",    QStyle::SP_DriveNetIcon,          ActionGuard::None},
    {SerConf,             "SerConf",             "&Serial Configuration",          Radiometer,  0, "Interfaces", QStyle::SP_ComputerIcon,          ActionGuard::None},
    {MeasureDef,          "MeasureDef",          "&Measurement Definition",        Measurement, 1, "Meas. Def.", QStyle::SP_FileDialogDetailedView, ActionGuard::None},
    {SendCFG,             "SendCFG",             "Send &Configuration",            Measurement, 1, "Send MBF",   QStyle::SP_ArrowUp,               ActionGuard::None},
    {DataTrans,           "DataTrans",           "DataTrans",                      Radiometer,  3, "DataTrans",  QStyle::SP_DirLinkIcon,           ActionGuard::AnyLink},
    {ManualControl,       "ManualControl",       "Manual Control",                 Positioner,  3, "Manual",     QStyle::SP_FileDialogContentsView, ActionGuard::None},
    {AbsolutCal,          "AbsolutCal",          "AbsolutCal",                     Calibration, 3, "AbsolutCal", QStyle::SP_DialogApplyButton,     ActionGuard::None},
    {OpenBT,              "OpenBT",              "Open Brightness Temp. File",     File,        4, "BRT File",   QStyle::SP_DialogOpenButton,      ActionGuard::None},
    {OpenSENS,            "OpenSENS",            "Open Housekeeping File",         File,        4, "HKD File",   QStyle::SP_DirOpenIcon,           ActionGuard::None},
    {StopMeasurement,     "StopMeasurement",     "StopMeasurement",                Measurement, 2, "Halt",       QStyle::SP_MediaPause,            ActionGuard::None},
    {ContinueMeasurement, "ContinueMeasurement", "ContinueMeasurement",            Measurement, 2, "Continue",   QStyle::SP_MediaPlay,             ActionGuard::None},
    {EndMeasurement,      "EndMeasurement",      "Terminate Measurement",          Measurement, 2, "Terminate",  QStyle::SP_MediaStop,             ActionGuard::None},
    {AbsCalHistory,       "AbsCalHistory",       "Absolute Calibration History",   Calibration, kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
    {CalHistory,          "CalHistory",          "Automatic Calibration History",  Calibration, kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
    {DataDirectory,       "DataDirectory",       "DataDirectory",                  Options,     kNoTool, "",     QStyle::SP_DirIcon,               ActionGuard::None},
    {ConcatFiles,         "ConcatFiles",         "ConcatFiles",                    Data,        kNoTool, "",     QStyle::SP_FileLinkIcon,          ActionGuard::None},
    {ASCII,               "ASCII",               "ASCII",                          Data,        kNoTool, "",     QStyle::SP_FileDialogListView,    ActionGuard::None},
    {SaveConfiguration,   "SaveConfiguration",   "SaveConfiguration",              Options,     5, "Save Cfg.",  QStyle::SP_DialogSaveButton,      ActionGuard::None},
    {AdjustAzimuth,       "AdjustAzimuth",       "AdjustAzimuth",                  Positioner,  kNoTool, "",     QStyle::SP_BrowserReload,         ActionGuard::None},
    {StopPositioner,      "StopPositioner",      "StopPositioner",                 Positioner,  3, "Stop Posi.", QStyle::SP_BrowserStop,           ActionGuard::LanLinkWithPositioner},
    {ScreenSize,          "ScreenSize",          "Define Application Screen Size", Options,     kNoTool, "",     QStyle::SP_TitleBarMaxButton,     ActionGuard::None},
    {AddSkyTipCal,        "AddSkyTipCal",        "AddSkyTipCal",                   Measurement, 2, "Sky-Tip",    QStyle::SP_ArrowDown,             ActionGuard::None},
    {OpenFile,            "OpenFile",            "OpenFile",                       File,        kNoTool, "",     QStyle::SP_DialogOpenButton,      ActionGuard::None},
    {Quit,                "Quit",                "Quit",                           File,        kNoTool, "",     QStyle::SP_DialogCloseButton,     ActionGuard::None},
    {BRTWin,              "BRTWin",              "BRTWin",                         Data,        kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
    {CutConnection,       "CutConnection",       "CutConnection",                  Radiometer,  kNoTool, "",     QStyle::SP_DialogCancelButton,    ActionGuard::None},
    {IWVWin,              "IWVWin",              "IWVWin",                         Data,        kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
    {LWPWin,              "LWPWin",              "LWPWin",                         Data,        kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
    {OpenLIW,             "OpenLIW",             "OpenLIW",                        File,        kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
    {PostProcessor,       "PostProcessor",       "PostProcessor",                  Data,        kNoTool, "",     QStyle::SP_FileIcon,              ActionGuard::None},
};
// clang-format on
static_assert(std::size(kActions) == static_cast<size_t>(ActionId::Count));

constexpr bool tableInIdOrder() {
    for (size_t i = 0; i < std::size(kActions); ++i)
        if (static_cast<size_t>(kActions[i].id) != i) return false;
    return true;
}
static_assert(tableInIdOrder(), "actionSpec() indexes the table by id");

constexpr const char* kMenuTitles[] = {"&File", "&Radiometer", "&Measurement", "&Calibration",
                                       "&Data",  "&Positioner", "&Options"};
static_assert(std::size(kMenuTitles) == static_cast<size_t>(MainMenu::Count));

} // namespace

std::span<const ActionSpec> mainActions() { return kActions; }
const ActionSpec& actionSpec(ActionId id) { return kActions[static_cast<size_t>(id)]; }
const char* menuTitle(MainMenu menu) { return kMenuTitles[static_cast<size_t>(menu)]; }

} // namespace kalto
