/*
 * The dialog's buttons and list clicks first ask CalHistoryState which step to take, then either
 * queue a link command through the hooks or read the history file through Files. The radiometer's
 * answers come back through the take methods, which fill the list or hand records to the TCalRes
 * window. The receiver radio buttons choose whose history is asked for. historyReceiver_ remembers
 * the receiver of the last download, so its reply is paired with the right frequency even if the
 * choice changes meanwhile. Each hook is tested before it is called, so a missing hook turns its
 * action into nothing.
 */
#include "gui/calibration/tabscalhis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calibration/cal_history_file.h"
#include "calibration/cal_messages.h"
#include "gui/calibration/tcalres.h"
#include "gui/link/window_room.h"
#include "link/command_codes.h"

namespace kalto {

TAbsCalHis::TAbsCalHis(Files& files, Hooks hooks, QWidget* parent)
    : QDialog(parent), files_(files), hooks_(std::move(hooks)) {
    keepInsideScreen(this);
    setObjectName(QStringLiteral("AbsCalHis"));
    setWindowTitle(QStringLiteral("Absolute Calibration History"));
    hisRadId_ = new QLabel(this);
    hisRadId_->setObjectName(QStringLiteral("HisRadID"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("CalibListLB"));
    list_->setMinimumWidth(380);
    // The clicked item's row is the entry index that CalHistoryState and the history request use.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { CalibListLBClick(list_->row(item)); });

    auto* choice = new QHBoxLayout;
    // Buttons are numbered from 1 for their names and clicks but stored from index 0.
    for (int r = 1; r <= kReceiverButtons; ++r) {
        auto* button = new QRadioButton(this);
        button->setObjectName(QStringLiteral("F%1RB").arg(r));
        receivers_[static_cast<size_t>(r - 1)] = button;
        choice->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this, r] { FRBClick(r); });
    }
    // One button starts checked so a download before any click asks for receiver 1.
    receivers_[0]->setChecked(true);

    struct ButtonRow {
        const char* name;
        const char* caption;
        void (TAbsCalHis::*click)();
    };
    // Each row pairs an object name and caption with the member function its click calls.
    const ButtonRow rows[] = {
        {"LoadHistoryBut", "&Load History File", &TAbsCalHis::LoadHistoryButClick},
        {"DownloadHis", "Download History from Radiometer", &TAbsCalHis::DownloadHisClick},
        {"EntryAsCurrentBut", "Use Entry as Current Calibration", &TAbsCalHis::EntryAsCurrentButClick},
        {"DelEntryBut", "Delete Entry", &TAbsCalHis::DelEntryButClick},
        {"LoadCurrCalBut", "&Load Current Radiometer Calibration", &TAbsCalHis::LoadCurrCalButClick},
    };
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(choice);
    for (const ButtonRow& row : rows) {
        auto* b = new QPushButton(QString::fromLatin1(row.caption), this);
        b->setObjectName(QString::fromLatin1(row.name));
        connect(b, &QPushButton::clicked, this, row.click);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseCalHisBut"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Calibration List:"), this));
    left->addWidget(hisRadId_);
    left->addWidget(list_);
    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives the list all spare width; the button column keeps its natural size.
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // One results window, owned by this dialog, is reused for every record shown.
    results_ = new TCalRes(this);
}

void TAbsCalHis::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred over its owner on every show, not only the first.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

bool TAbsCalHis::circular() const { return channelModel().circular; }

// Without a linkUp hook the link counts as down.
bool TAbsCalHis::connected() const { return hooks_.linkUp && hooks_.linkUp(); }

ChannelModel TAbsCalHis::channelModel() const { return hooks_.model ? hooks_.model() : ChannelModel{}; }

// Buttons past the model's receiver count are hidden, and only visible ones get a label. With
// three receivers, F1RB to F3RB show their trimmed frequency text plus " GHz".
void TAbsCalHis::FormShow() {
    const ChannelModel model = channelModel();
    for (int r = 0; r < kReceiverButtons; ++r) {
        const bool present = r < model.receivers;
        receivers_[size_t(r)]->setVisible(present);
        if (present)
            receivers_[size_t(r)]->setText(QString::fromStdString(frequencyText(model.frequencies[size_t(r)])).trimmed() +
                                           " GHz");
    }
}

// Returns a receiver number from 1; if no button is checked it falls back to 1.
int TAbsCalHis::checkedReceiver() const {
    for (int r = 0; r < kReceiverButtons; ++r)
        if (receivers_[size_t(r)]->isChecked()) return r + 1;
    return 1;
}

// Rebuilds the list from the state, so a list row is the same index as a state entry.
void TAbsCalHis::showList() {
    list_->clear();
    for (const std::string& text : state_.entryTexts()) list_->addItem(QString::fromStdString(text));
    hisRadId_->setText(QString::fromStdString(state_.label()));
}

// Entry 0 is requested with the receiver, and the reply reaches takeHistoryList, which reads
// historyReceiver_ to find the frequency.
void TAbsCalHis::DownloadHisClick() {
    if (state_.download(connected()) == HistoryStep::NotConnected) {
        if (hooks_.message) hooks_.message(QString::fromLatin1(kCalNotConnectedMessage));
        return;
    }
    historyReceiver_ = checkedReceiver();
    if (hooks_.setHistoryRequest) hooks_.setHistoryRequest(historyReceiver_, 0);
    if (hooks_.queue) hooks_.queue(GET_REC_HIST_DAT);
}

void TAbsCalHis::FRBClick(int receiver) {
    // The button is checked here as well so the method also works when called directly, not only
    // from a click.
    receivers_[static_cast<size_t>(receiver - 1)]->setChecked(true);
    // A new choice downloads again only when the state says it does for this link state.
    if (state_.receiverChoiceDownloads(connected())) DownloadHisClick();
}

void TAbsCalHis::LoadHistoryButClick() {
    // Without a chooser, or when the operator cancels, the path is empty and nothing happens.
    const QString path = chooseFile_ ? chooseFile_() : QString();
    if (path.isEmpty()) return;
    const std::string name = path.toStdString();
    // takeFile gives an empty message when the file was taken; otherwise the message is shown and
    // the old list stays.
    const std::string message = state_.takeFile(name, loadCalHistoryList(files_, name));
    if (!message.empty()) {
        if (hooks_.message) hooks_.message(QString::fromStdString(message));
        return;
    }
    showList();
}

void TAbsCalHis::CalibListLBClick(int index) {
    // A downloaded list asks the radiometer for the entry; a list read from a file takes the
    // record straight from that file.
    switch (state_.entryRoute(connected(), index)) {
    case CalHistoryState::EntryRoute::Nothing: return;
    case CalHistoryState::EntryRoute::Radiometer:
        if (hooks_.setHistoryRequest) hooks_.setHistoryRequest(checkedReceiver(), index);
        if (hooks_.queue) hooks_.queue(GET_CAL_HIST);
        return;
    case CalHistoryState::EntryRoute::File:
        if (const auto record = loadCalHistoryRecord(files_, state_.fileName(), index))
            results_->showRecords({{*record, state_.frequency()}}, circular());
        return;
    }
}

// Overwrite and delete share this path: the state must say Queue, then the operator must confirm
// through decide. Without a decide hook nothing is sent. The done message is shown as soon as the
// command is queued, not when the radiometer answers.
void TAbsCalHis::entryChange(uint8_t code, const char* question, const char* done) {
    const HistoryStep step = state_.entryAction(connected());
    if (step == HistoryStep::NotConnected && hooks_.message) hooks_.message(QString::fromLatin1(kCalNotConnectedMessage));
    if (step != HistoryStep::Queue) return;
    if (!hooks_.decide || !hooks_.decide(QString::fromLatin1(question))) return;
    if (hooks_.setHistoryRequest) hooks_.setHistoryRequest(checkedReceiver(), list_->currentRow());
    if (hooks_.queue) hooks_.queue(code);
    if (hooks_.message) hooks_.message(QString::fromLatin1(done));
}

void TAbsCalHis::EntryAsCurrentButClick() { entryChange(OVERW_CAL, kOverwriteQuestion, kOverwrittenMessage); }

void TAbsCalHis::DelEntryButClick() { entryChange(DEL_CAL, kDeleteQuestion, kDeletedMessage); }

void TAbsCalHis::LoadCurrCalButClick() {
    if (!(connected())) {
        if (hooks_.message) hooks_.message(QString::fromLatin1(kCalNotConnectedMessage));
        return;
    }
    if (hooks_.queue) hooks_.queue(GET_ALL_CALS);
}

// The frequency comes from the receiver of the last download, not the button checked now;
// historyReceiver_ 2 reads frequencies[1], and an index past the list gives 0.
void TAbsCalHis::takeHistoryList(const ReceiverHistoryReply& reply) {
    const ChannelModel model = channelModel();
    const size_t r = static_cast<size_t>(historyReceiver_ - 1);
    const float ghz = r < model.frequencies.size() ? model.frequencies[r] : 0.0f;
    switch (state_.takeDownload(reply, ghz)) {
    case CalHistoryState::Taken::Refused:
        // The refusal text is built from the number of entries the reply carried.
        if (hooks_.message) hooks_.message(QString::fromStdString(CalHistoryState::refusalMessage(reply.entries.size())));
        return;
    case CalHistoryState::Taken::Empty:
        list_->clear();
        return;
    case CalHistoryState::Taken::Listed: showList(); return;
    }
}

void TAbsCalHis::takeHistoryEntry(const CalibrationHistoryReply& reply) {
    results_->showRecords({{reply.record, state_.frequency()}}, circular());
}

// The receiver count is capped at kMaxReceivers; each receiver the reply lists is shown with the
// record and model frequency at the same index.
void TAbsCalHis::takeAllCalibrations(const AllCalibrationsReply& reply) {
    const ChannelModel model = channelModel();
    std::vector<TCalRes::Shown> shown;
    for (int r : currentCalibrationReceivers(reply, std::min<int>(model.receivers, kMaxReceivers)))
        shown.push_back({reply.records[static_cast<size_t>(r)], model.frequencies[static_cast<size_t>(r)]});
    results_->showRecords(shown, model.circular);
}

} // namespace kalto
