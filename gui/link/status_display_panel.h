#pragma once
#include <QFrame>
#include <array>
#include <vector>

#include "link/link_state.h"
#include "link/status_texts.h"

class QLabel;
class QGroupBox;

namespace kalto {

// The main window's live status: radiometer clock and controller, GPS, environment,
// positioner and the receivers 1 to 6 (hidden beyond the instrument's n, labelled with
// their frequencies). It shows what the link hands it; it decides nothing itself.
class StatusDisplayPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kShownReceivers = 6;

    explicit StatusDisplayPanel(QWidget* parent = nullptr);

    // Status display after every status reply.
    void showStatus(const LinkState& state);
    // Connection display after the identity: relabels for the channel model, then the status.
    void showConnection(const LinkState& state);
    void setTemperatureUnit(TemperatureUnit unit);
    // The link is down: the values stay, greyed, until the next status reply.
    void showLinkDown();
    bool showsLinkDown() const { return stale_; }
    bool showsLiveValues() const { return haveState_ && !stale_; }

    QLabel* field(const char* name) const;
    bool receiverShown(int index) const; // 0-based
    QString receiverLabel(int index) const;
    QString stabilityColourName(int index) const;

private:
    struct ReceiverRow {
        QLabel* frequency;
        QLabel* temperature;
        QLabel* indicator;
        QLabel* stability;
    };
    QLabel* addField(QGroupBox* group, int row, const QString& caption, const char* name, const char* widest);
    void relabel(const ChannelModel& model);

    TemperatureUnit unit_ = TemperatureUnit::Kelvin;
    LinkState last_;
    bool haveState_ = false;
    bool stale_ = false;
    std::vector<QGroupBox*> groups_;
    std::array<ReceiverRow, kShownReceivers> receivers_{};
};

} // namespace kalto
