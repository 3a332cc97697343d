#pragma once
// TAbsCalHis, "Absolute Calibration History": a receiver's calibration history downloaded
// from the radiometer or read from a ".HIS" file, any entry shown in full, and for a
// downloaded list the choice of the current calibration and deletion. The rules of the
// list live in CalHistoryState.
#include <QDialog>
#include <array>
#include <functional>

#include "calibration/cal_history.h"
#include "link/channel_model.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kalto {

class Files;
class TCalRes;

class TAbsCalHis : public QDialog {
    Q_OBJECT
public:
    static constexpr int kReceiverButtons = 6;

    struct Hooks {
        std::function<bool()> linkUp;
        std::function<void(uint8_t code)> queue;
        std::function<ChannelModel()> model;
        // The history receiver and entry index of the next history request.
        std::function<void(int32_t receiver, int32_t entry)> setHistoryRequest;
        std::function<void(const QString&)> message;
        std::function<bool(const QString&)> decide;
    };
    TAbsCalHis(Files& files, Hooks hooks, QWidget* parent = nullptr);
    // The open dialog; it gives an empty path when the operator cancels.
    void setChooser(std::function<QString()> chooseFile) { chooseFile_ = std::move(chooseFile); }

    void FormShow();
    void DownloadHisClick();
    void FRBClick(int receiver);
    void LoadHistoryButClick();
    void CalibListLBClick(int index);
    void EntryAsCurrentButClick();
    void DelEntryButClick();
    void LoadCurrCalButClick();

    // Replies, on the user-interface thread.
    void takeHistoryList(const ReceiverHistoryReply& reply);
    void takeHistoryEntry(const CalibrationHistoryReply& reply);
    void takeAllCalibrations(const AllCalibrationsReply& reply);

    const CalHistoryState& state() const { return state_; }
    QListWidget* calibrationList() const { return list_; }
    QLabel* identification() const { return hisRadId_; }
    TCalRes* results() const { return results_; }
    QRadioButton* receiverButton(int receiver) const { return receivers_[static_cast<size_t>(receiver - 1)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool connected() const;
    ChannelModel channelModel() const;
    int checkedReceiver() const;
    void showList();
    void entryChange(uint8_t code, const char* question, const char* done);
    bool circular() const;

    Files& files_;
    Hooks hooks_;
    std::function<QString()> chooseFile_;
    CalHistoryState state_;
    int historyReceiver_ = 1; // the receiver of the last download
    QLabel* hisRadId_;
    QListWidget* list_;
    std::array<QRadioButton*, kReceiverButtons> receivers_{};
    TCalRes* results_;
};

} // namespace kalto
