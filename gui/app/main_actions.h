#pragma once
#include <QStyle>
#include <span>

namespace kalto {

// Every action of the main window; menus and tool buttons share them.
enum class ActionId : int {
    Connect,
    SerConf,
    MeasureDef,
    SendCFG,
    DataTrans,
    ManualControl,
    AbsolutCal,
    OpenBT,
    OpenSENS,
    StopMeasurement,
    ContinueMeasurement,
    EndMeasurement,
    AbsCalHistory,
    CalHistory,
    DataDirectory,
    ConcatFiles,
    ASCII,
    SaveConfiguration,
    AdjustAzimuth,
    StopPositioner,
    ScreenSize,
    AddSkyTipCal,
    OpenFile,
    Quit,
    BRTWin,
    CutConnection,
    IWVWin,
    LWPWin,
    OpenLIW,
    PostProcessor,
    Count
};

enum class MainMenu : int { None = -1, File, Radiometer, Measurement, Calibration, Data, Positioner, Options, Count };

// What an action checks before it runs; a refusal shows the operator message instead.
enum class ActionGuard {
    None,
    AnyLink,                // serial or LAN link up
    LanLinkWithPositioner,  // LAN link up, then a positioner reported
};

struct ActionSpec {
    ActionId id;
    const char* name;      // object name, as other windows refer to it
    const char* caption;   // menu text
    MainMenu menu;
    int toolGroup;         // tool bar group, -1: no tool button; a new group starts a separator
    const char* toolText;  // short text under the tool button icon
    QStyle::StandardPixmap icon;
    ActionGuard guard;
    const char* hint;      // tool tip and status tip
};

std::span<const ActionSpec> mainActions();
const ActionSpec& actionSpec(ActionId id);
const char* menuTitle(MainMenu menu);

} // namespace kalto
