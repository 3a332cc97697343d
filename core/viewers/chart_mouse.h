#pragma once
// The mouse on a viewer chart as a small state machine: idle, drawing a rubber band,
// or carrying a picked-up view. The window feeds it presses, moves and releases and acts
// on what it returns.
#include "viewers/chart_geometry.h"

namespace kalto {

enum class ChartMouseMode { Idle, RubberBand, Moving };

struct ChartMouseAction {
    enum Kind {
        None,
        BandStarted,  // show the band from `from` to `to`
        BandChanged,
        BandFinished, // evaluate the band from `from` to `to`
        PickedUp,     // change the cursor; the view follows the mouse
        Following,    // the picked-up view is shown shifted by `to - from`
        PutDown,      // move the view from `from` (pick-up) to `to` (put-down)
    };
    Kind kind = None;
    PixelPoint from;
    PixelPoint to;
};

class ChartMouse {
public:
    // `canMove`: a double click inside the plot picks the view up (brightness temperature
    // chart); otherwise a double click is an ordinary press.
    explicit ChartMouse(bool canMove) : canMove_(canMove) {}

    ChartMouseAction press(PixelPoint p, bool doubleClick, bool insidePlot);
    ChartMouseAction move(PixelPoint p);
    ChartMouseAction release(PixelPoint p);
    // Forgets a band or a picked-up view (a new file, a redraw from elsewhere).
    void cancel() { mode_ = ChartMouseMode::Idle; }

    ChartMouseMode mode() const { return mode_; }

private:
    bool canMove_;
    ChartMouseMode mode_ = ChartMouseMode::Idle;
    PixelPoint anchor_;
};

} // namespace kalto
