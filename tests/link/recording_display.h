/*
 * Implements LinkDisplay by recording each call: text calls append to a list per kind and the
 * others only bump a counter, so tests can check what was shown and how often. The link calls it
 * from its worker threads while the test thread reads, so each write and read takes the one mutex,
 * and readers get copies rather than references into the lists.
 */
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "link/link_display.h"

namespace kalto::test {

// Keeps every display step the link asks for, so tests can read what the operator saw.
class RecordingDisplay final : public LinkDisplay {
public:
    void showConnectionText(const std::string& text) override { add(connectionTexts_, text); }
    void showRequestLength(const std::string& text) override { add(requestTexts_, text); }
    void showReplyLength(const std::string& text) override { add(replyTexts_, text); }
    void startRepeatTimer() override { bump(repeatTimerStarts_); }
    void enableQuitRepetition() override { bump(quitEnabled_); }
    void showMessage(const std::string& text) override { add(messages_, text); }
    void showAlert(const std::string& text) override { add(alerts_, text); }
    void showWrongPassword() override { bump(wrongPassword_); }
    // The state passed in is not kept; only the call is counted.
    void showStatus(const LinkState&) override { bump(statusDisplays_); }
    void showConnection(const LinkState&) override { bump(connectionDisplays_); }
    void showResultsOutcome(const std::string& text) override { add(outcomes_, text); }
    // Message and mode are kept as one "message / mode" string.
    void showStatusBar(const std::string& message, const std::string& mode) override {
        add(statusBar_, message + " / " + mode);
    }
    void closeResultsWindow() override { bump(resultsClosed_); }
    void closePasswordAndInterfaceWindows() override { bump(passwordWindowsClosed_); }

    std::vector<std::string> connectionTexts() const { return get(connectionTexts_); }
    std::vector<std::string> requestTexts() const { return get(requestTexts_); }
    std::vector<std::string> replyTexts() const { return get(replyTexts_); }
    std::vector<std::string> messages() const { return get(messages_); }
    std::vector<std::string> alerts() const { return get(alerts_); }
    std::vector<std::string> outcomes() const { return get(outcomes_); }
    std::vector<std::string> statusBar() const { return get(statusBar_); }
    // An empty string when no connection text has been shown yet.
    std::string lastConnectionText() const {
        const auto texts = connectionTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    // Searches a copy, so the lock is not held during the loop.
    bool sawConnectionText(const std::string& text) const {
        for (const auto& t : connectionTexts())
            if (t == text) return true;
        return false;
    }
    int repeatTimerStarts() const { return count(repeatTimerStarts_); }
    int quitEnabled() const { return count(quitEnabled_); }
    int wrongPassword() const { return count(wrongPassword_); }
    int statusDisplays() const { return count(statusDisplays_); }
    int connectionDisplays() const { return count(connectionDisplays_); }
    int resultsClosed() const { return count(resultsClosed_); }
    int passwordWindowsClosed() const { return count(passwordWindowsClosed_); }

private:
    // Every append takes the lock, since the link's threads call it while tests read.
    void add(std::vector<std::string>& list, const std::string& text) {
        std::lock_guard lock(mutex_);
        list.push_back(text);
    }
    void bump(int& counter) {
        std::lock_guard lock(mutex_);
        ++counter;
    }
    // Returns a copy made under the lock, so the caller can iterate while the link keeps
    // appending.
    std::vector<std::string> get(const std::vector<std::string>& list) const {
        std::lock_guard lock(mutex_);
        return list;
    }
    // Read under the same lock as bump.
    int count(const int& counter) const {
        std::lock_guard lock(mutex_);
        return counter;
    }

    // Mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> connectionTexts_, requestTexts_, replyTexts_, messages_, alerts_, outcomes_, statusBar_;
    int repeatTimerStarts_ = 0, quitEnabled_ = 0, wrongPassword_ = 0, statusDisplays_ = 0, connectionDisplays_ = 0;
    int resultsClosed_ = 0, passwordWindowsClosed_ = 0;
};

} // namespace kalto::test
