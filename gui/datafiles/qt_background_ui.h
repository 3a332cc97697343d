/*
 * Turns each BackgroundUi call into a queued call of the matching Handlers function, run later on
 * the thread of the context object. The handlers are given once to the constructor and not changed
 * afterwards. A handler left empty makes its call do nothing. post copies the handler and every
 * argument into the queued lambda, so strings that the background run passes by reference need not
 * outlive the call.
 */
#pragma once
// BackgroundUi for the windows: every call from a background run is posted to the
// user-interface thread and runs there later; the run never waits for a window, so a
// closing program cannot deadlock on it. Calls for a context object that is gone are
// dropped.
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include "datafiles/background_ui.h"

namespace kalto {

class QtBackgroundUi : public BackgroundUi {
public:
    // One handler per override, named like it. Any may be left unset.
    struct Handlers {
        std::function<void(bool)> archiveControlsEnabled;
        std::function<void(const std::string&, const std::string&)> attentionShow;
        std::function<void(const std::string&)> attentionSecondLine;
        std::function<void()> attentionClose;
        std::function<void(const std::string&)> messagePanel;
        std::function<void(const std::string&, const std::string&, int)> progressShow;
        std::function<void(int)> progressPosition;
        std::function<void()> progressClose;
        std::function<void(const std::string&)> concatKind;
        std::function<void(int, int)> concatProgress;
        std::function<void()> concatFinished;
        std::function<void(const std::string&)> operatorMessage;
    };

    // QPointer turns null when the context QObject is destroyed, which post checks before
    // queueing.
    QtBackgroundUi(QObject* context, Handlers handlers) : context_(context), h_(std::move(handlers)) {}

    void archiveControlsEnabled(bool enabled) override { post(h_.archiveControlsEnabled, enabled); }
    void attentionShow(const std::string& line, const std::string& caption) override { post(h_.attentionShow, line, caption); }
    void attentionSecondLine(const std::string& text) override { post(h_.attentionSecondLine, text); }
    void attentionClose() override { post(h_.attentionClose); }
    void messagePanel(const std::string& text) override { post(h_.messagePanel, text); }
    void progressShow(const std::string& label, const std::string& caption, int maximum) override {
        post(h_.progressShow, label, caption, maximum);
    }
    void progressPosition(int position) override { post(h_.progressPosition, position); }
    void progressClose() override { post(h_.progressClose); }
    void concatKind(const std::string& kind) override { post(h_.concatKind, kind); }
    void concatProgress(int position, int maximum) override { post(h_.concatProgress, position, maximum); }
    void concatFinished() override { post(h_.concatFinished); }
    void operatorMessage(const std::string& text) override { post(h_.operatorMessage, text); }

private:
    // Qt::QueuedConnection makes invokeMethod return at once and run the lambda from the context
    // thread's event loop. The caller's thread therefore never blocks on the user interface.
    template <typename F, typename... A> void post(const F& handler, const A&... args) {
        if (!handler || !context_) return;
        QMetaObject::invokeMethod(context_.data(), [handler, args...] { handler(args...); }, Qt::QueuedConnection);
    }

    QPointer<QObject> context_;
    Handlers h_;
};

} // namespace kalto
