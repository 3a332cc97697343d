/*
 * Drives a three-state mouse machine for a viewer chart; each press, move and release returns the
 * action for the window to take. anchor_ keeps where a band started or the view was picked up and
 * is the `from` of every later action of that gesture.
 */
#include "viewers/chart_mouse.h"

namespace kalto {

ChartMouseAction ChartMouse::press(PixelPoint p, bool doubleClick, bool insidePlot) {
    // While carrying a view, any press puts it down, inside the plot or not, and a double click
    // counts as a single press.
    if (mode_ == ChartMouseMode::Moving) {
        // Put down anywhere on the chart.
        mode_ = ChartMouseMode::Idle;
        return {ChartMouseAction::PutDown, anchor_, p};
    }
    if (!insidePlot) return {};
    anchor_ = p;
    if (doubleClick && canMove_) {
        mode_ = ChartMouseMode::Moving;
        return {ChartMouseAction::PickedUp, p, p};
    }
    mode_ = ChartMouseMode::RubberBand;
    return {ChartMouseAction::BandStarted, p, p};
}

ChartMouseAction ChartMouse::move(PixelPoint p) {
    switch (mode_) {
    case ChartMouseMode::RubberBand: return {ChartMouseAction::BandChanged, anchor_, p};
    case ChartMouseMode::Moving: return {ChartMouseAction::Following, anchor_, p};
    case ChartMouseMode::Idle: break;
    }
    return {};
}

ChartMouseAction ChartMouse::release(PixelPoint p) {
    // Release ends only a band; a picked-up view follows the mouse until the next press.
    if (mode_ != ChartMouseMode::RubberBand) return {};
    mode_ = ChartMouseMode::Idle;
    return {ChartMouseAction::BandFinished, anchor_, p};
}

} // namespace kalto
