#pragma once
// What the background runs show. The runs call these from their own threads; a window
// implementation hands each call to the user-interface thread without waiting for it
// (so a run never blocks on a window, not even while the program closes). The default
// shows nothing (command line, tests).
#include <string>

namespace kalto {

class BackgroundUi {
public:
    virtual ~BackgroundUi() = default;

    // Archiving run.
    virtual void archiveControlsEnabled(bool enabled) {}
    virtual void attentionShow(const std::string& firstLine, const std::string& breakCaption) {}
    virtual void attentionSecondLine(const std::string& text) {}
    virtual void attentionClose() {}
    virtual void messagePanel(const std::string& text) {}

    // List conversion and directory walk.
    virtual void progressShow(const std::string& label, const std::string& breakCaption, int maximum) {}
    virtual void progressPosition(int position) {}
    virtual void progressClose() {}

    // Daily run of the concatenation dialog.
    virtual void concatKind(const std::string& kind) {}
    virtual void concatProgress(int position, int maximum) {}
    virtual void concatFinished() {}

    // "first line|second line|title"
    virtual void operatorMessage(const std::string& text) {}
};

} // namespace kalto
