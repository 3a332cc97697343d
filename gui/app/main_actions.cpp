/*
 * Holds one constant row per main-window action, giving its object name, menu caption, menu,
 * tool-bar group and text, standard icon, guard and hint, plus the titles of the menus. Rows must
 * stay in ActionId order because actionSpec() picks a row by the id's integer value; compile-time
 * checks reject a table whose length or order differs from the enum. mainActions() hands out the
 * whole table and menuTitle() the title of one menu.
 */
#include "gui/app/main_actions.h"

namespace kalto {
namespace {

using enum ActionId;
using MainMenu::File, MainMenu::Radiometer, MainMenu::Measurement, MainMenu::Calibration, MainMenu::Data,
    MainMenu::Positioner, MainMenu::Options;
// Marks a row with no tool button, the -1 the toolGroup field reserves; such rows keep an empty
// tool text. Group numbers are not in table order: group 3 holds DataTrans, ManualControl and
// AbsolutCal, and StopPositioner joins it again after groups 4, 2 and 5 have appeared. Only
// DataTrans (AnyLink) and StopPositioner (LanLinkWithPositioner) carry a guard other than None.
constexpr int kNoTool = -1;

// clang-format off
constexpr ActionSpec kActions[] = {
    {Connect,             "Connect",             "&Connect",                        Radiometer,  0, "Connect",    QStyle::SP_DriveNetIcon,           ActionGuard::None,  "Connect to the radiometer"},
    {SerConf,             "SerConf",             "&Serial Configuration",           Radiometer,  0, "Interfaces", QStyle::SP_ComputerIcon,           ActionGuard::None,  "Define the serial and TCP/IP interfaces to the radiometer"},
    {MeasureDef,          "MeasureDef",          " Define Measurement Parameters",  Measurement, 1, "Meas. Def.", QStyle::SP_FileDialogDetailedView, ActionGuard::None, "Edit a measurement definition (MDF) or batch (MBF)"},
    {SendCFG,             "SendCFG",             "SendMDF / MBF to Radiometer",     Measurement, 1, "Send MBF",   QStyle::SP_ArrowUp,                ActionGuard::None,  "Send a measurement definition or batch to the radiometer"},
    {DataTrans,           "DataTrans",           "Transfer Data Files",             Radiometer,  3, "DataTrans",  QStyle::SP_DirLinkIcon,            ActionGuard::AnyLink, "Transfer files between this computer and the radiometer PC"},
    {ManualControl,       "ManualControl",       "Manual Control",                  Positioner,  3, "Manual",     QStyle::SP_FileDialogContentsView, ActionGuard::None,  "Diagnostics and manual control of the radiometer"},
    {AbsolutCal,          "AbsolutCal",          "Absolute Calibration",            Calibration, 3, "AbsolutCal", QStyle::SP_DialogApplyButton,      ActionGuard::None,  "Absolute (liquid nitrogen) calibration of a receiver"},
    {OpenBT,              "OpenBT",              "Open Brightness Temp. File",      File,        4, "BRT File",   QStyle::SP_DialogOpenButton,       ActionGuard::None,  "Show a brightness temperature file"},
    {OpenSENS,            "OpenSENS",            "Open Housekeeping File",          File,        4, "HKD File",   QStyle::SP_DirOpenIcon,            ActionGuard::None,  "Show a housekeeping file"},
    {StopMeasurement,     "StopMeasurement",     "Halt Measurement",                Measurement, 2, "Halt",       QStyle::SP_MediaPause,             ActionGuard::None,  "Halt Running Batch"},
    {ContinueMeasurement, "ContinueMeasurement", "Continue Measurement",            Measurement, 2, "Continue",   QStyle::SP_MediaPlay,              ActionGuard::None,  "Continue Interrupted Batch"},
    {EndMeasurement,      "EndMeasurement",      "Terminate Measurement",           Measurement, 2, "Terminate",  QStyle::SP_MediaStop,              ActionGuard::None,  "Terminate the running batch"},
    {AbsCalHistory,       "AbsCalHistory",       "Absolute Calibration History",    Calibration, kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Calibration history of the radiometer or of a history file"},
    {CalHistory,          "CalHistory",          "Automatic Calibration History",   Calibration, kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Inspect the logged sky-tip calibrations"},
    {DataDirectory,       "DataDirectory",       "Define Data Directories",         Options,     kNoTool, "",     QStyle::SP_DirIcon,                ActionGuard::None,  "Data directory, storage, ASCII and archiving settings"},
    {ConcatFiles,         "ConcatFiles",         "Concatenate Data Files",          Data,        kNoTool, "",     QStyle::SP_FileLinkIcon,           ActionGuard::None,  "Join data files of one kind into one file"},
    {ASCII,               "ASCII",               "Convert Binary to ASCII Format",  Data,        kNoTool, "",     QStyle::SP_FileDialogListView,     ActionGuard::None,  "Write binary data files as ASCII text"},
    {SaveConfiguration,   "SaveConfiguration",   "Save Configuration",              Options,     5, "Save Cfg.",  QStyle::SP_DialogSaveButton,       ActionGuard::None,  "Save the host configuration (KALTO.CFG)"},
    {AdjustAzimuth,       "AdjustAzimuth",       "Adjust Azimuth",                  Positioner,  kNoTool, "",     QStyle::SP_BrowserReload,          ActionGuard::None,  "Find the azimuth or elevation offset by a sun scan"},
    {StopPositioner,      "StopPositioner",      "Emergency Positioner Stop",       Positioner,  3, "Stop Posi.", QStyle::SP_BrowserStop,            ActionGuard::LanLinkWithPositioner, "Emergency Positioner Stop"},
    {ScreenSize,          "ScreenSize",          "Define Application Screen Size",  Options,     kNoTool, "",     QStyle::SP_TitleBarMaxButton,      ActionGuard::None,  "Choose the size of this window"},
    {AddSkyTipCal,        "AddSkyTipCal",        "Sky-Tip Calibration Timing",      Measurement, 6, "Sky-Tip",    QStyle::SP_ArrowDown,              ActionGuard::None,  "Times of the sky-tip calibrations of the running measurement"},
    {OpenFile,            "OpenFile",            "Open File",                       File,        kNoTool, "",     QStyle::SP_DialogOpenButton,       ActionGuard::None,  "Open a data file"},
    {Quit,                "Quit",                "&Quit",                           File,        kNoTool, "",     QStyle::SP_DialogCloseButton,      ActionGuard::None,  "Leave the program"},
    {BRTWin,              "BRTWin",              "Brightness Temperatures",         Data,        kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Brightness temperature window"},
    {CutConnection,       "CutConnection",       "Cut Connection",                  Radiometer,  kNoTool, "",     QStyle::SP_DialogCancelButton,     ActionGuard::None,  "Stop talking to the radiometer and drop the link"},
    {IWVWin,              "IWVWin",              "Integrated Water Vapour",         Data,        kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Integrated water vapour window"},
    {LWPWin,              "LWPWin",              "Liquid Water Path",               Data,        kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Liquid water path window"},
    {OpenLIW,             "OpenLIW",             "Open Liquid Water File",          File,        kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Show a liquid water file"},
    {PostProcessor,       "PostProcessor",       "Post Processor",                  Data,        kNoTool, "",     QStyle::SP_FileIcon,               ActionGuard::None,  "Process stored data files again"},
};
// clang-format on
static_assert(std::size(kActions) == static_cast<size_t>(ActionId::Count));

// Walks the rows and fails at the first row whose id differs from its index; for example OpenBT,
// the enumerator with value 7, must be the eighth row. Being constexpr, it runs inside the
// static_assert below, so a reordered or inserted row stops the build instead of making
// actionSpec() return another action's row.
constexpr bool tableInIdOrder() {
    for (size_t i = 0; i < std::size(kActions); ++i)
        if (static_cast<size_t>(kActions[i].id) != i) return false;
    return true;
}
// Together with the size check above, every ActionId below Count has exactly one row, at its own
// index.
static_assert(tableInIdOrder(), "actionSpec() indexes the table by id");

// Listed in MainMenu order from File to Options; the ampersand marks the letter Qt uses as the
// keyboard mnemonic. MainMenu::None has no title here.
constexpr const char* kMenuTitles[] = {"&File", "&Radiometer", "&Measurement", "&Calibration",
                                       "&Data",  "&Positioner", "&Options"};
// Checks only the count: swapping two titles would still compile and put the wrong title on a
// menu.
static_assert(std::size(kMenuTitles) == static_cast<size_t>(MainMenu::Count));

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const ActionSpec> mainActions() { return kActions; }
// Precondition: id is a real action, not ActionId::Count; the index is not checked at run time.
const ActionSpec& actionSpec(ActionId id) { return kActions[static_cast<size_t>(id)]; }
// Same indexing by value; the menu must be one of File through Options, since None and Count have
// no entry.
const char* menuTitle(MainMenu menu) { return kMenuTitles[static_cast<size_t>(menu)]; }

} // namespace kalto
