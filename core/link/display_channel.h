#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include "common/ui_bridge.h"
#include "link/link_display.h"

namespace kalto {

// The road of the link's display steps to the front end: the display that shows them
// and the bridge that runs them on the user-interface thread. While it is closed the
// steps are dropped, also those already waiting for the UI thread, so that the UI
// thread can wait for the link's threads without a deadlock.
class DisplayChannel {
public:
    // Wiring. Without a bridge the steps run on the calling thread, one at a time;
    // without a display they show nothing.
    void setUiBridge(UiBridge* bridge);
    void setDisplay(LinkDisplay* display);

    // Runs `step` on the UI thread and waits for it; false when the channel dropped it.
    bool show(const std::function<void(LinkDisplay&)>& step);
    bool runOnUi(const std::function<void()>& step);

    // Closing nests: the channel opens again when every close has its open.
    void close();
    void open();
    // Closes for good, waits for the steps still under way to return and drops the
    // display, then the bridge.
    void detach();

private:
    struct Route {
        UiBridge* bridge;
        LinkDisplay* display;
        std::stop_token closed;
    };
    Route enter();
    void leave();

    std::mutex mutex_;
    std::condition_variable idle_;
    UiBridge* bridge_ = nullptr;
    LinkDisplay* display_ = nullptr;
    DirectUiBridge ownBridge_;
    LinkDisplay silentDisplay_;
    std::stop_source closing_;
    int closes_ = 0;
    int underWay_ = 0;
};

} // namespace kalto
