/*
 * Holds the calibration history window's list together with its source, label and receiver
 * frequency. The radiometer path takes two calls: download decides whether to queue the request,
 * and takeDownload later accepts the reply. takeFile is the file path. entryRoute and entryAction
 * then choose what a click or an action does from the source and the connection.
 * currentCalibrationReceivers stands apart and picks receivers out of a GET_ALL_CALS reply.
 */
#include "calibration/cal_history.h"

#include "calibration/cal_record_texts.h"
#include "common/cformat.h"

namespace kalto {

std::string downloadedHistoryLabel(float frequencyGhz) {
    return cformat("%6.2f GHz Module (Radiometer Download)", frequencyGhz);
}

std::vector<std::string> CalHistoryState::entryTexts() const {
    std::vector<std::string> texts;
    texts.reserve(entries_.size());
    for (const auto& e : entries_) texts.push_back(calHistoryEntryText(e.type, e.time));
    return texts;
}

HistoryStep CalHistoryState::download(bool connected) {
    if (!connected) return HistoryStep::NotConnected;
    // The source switches before any reply arrives. From then on, receiverChoiceDownloads and
    // entryAction treat the list as downloaded while it still holds the earlier entries.
    source_ = HistorySource::Radiometer;
    return HistoryStep::Queue;
}

CalHistoryState::Taken CalHistoryState::takeDownload(const ReceiverHistoryReply& reply, float frequencyGhz) {
    // A refused reply touches nothing. An accepted empty reply still clears the entries but keeps
    // the previous label and frequency.
    if (reply.entries.size() > static_cast<size_t>(kMaxHistoryEntries)) return Taken::Refused;
    entries_ = reply.entries;
    if (entries_.empty()) return Taken::Empty;
    frequency_ = frequencyGhz;
    label_ = downloadedHistoryLabel(frequencyGhz);
    return Taken::Listed;
}

std::string CalHistoryState::refusalMessage(size_t count) {
    return cformat("Reply refused: history entry count %zu out of range 0..%d!| |Calibration History", count,
                   kMaxHistoryEntries);
}

std::string CalHistoryState::takeFile(const std::string& path, const CalHistoryList& list) {
    switch (list.state) {
    // Missing returns no message and changes nothing. The refusals return their message and also
    // change nothing.
    case CalHistoryList::State::Missing: return {};
    case CalHistoryList::State::NotHistory: return kNotCalHistoryMessage;
    case CalHistoryList::State::TooLong: return kCalHistoryTooLongMessage;
    case CalHistoryList::State::Loaded: break;
    }
    // The file name is taken even for an empty list. An empty list clears the entries and label
    // but keeps the earlier source and frequency.
    fileName_ = path;
    entries_.clear();
    if (list.entries.empty()) {
        label_.clear();
        return {};
    }
    label_ = calHistoryFileLabel(path);
    frequency_ = calHistoryFrequency(path);
    source_ = HistorySource::File;
    entries_ = list.entries;
    return {};
}

CalHistoryState::EntryRoute CalHistoryState::entryRoute(bool connected, int index) const {
    // For example, with 3 entries an index of 3 or -1 routes nowhere.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return EntryRoute::Nothing;
    if (source_ == HistorySource::File) return EntryRoute::File;
    if (source_ == HistorySource::Radiometer && connected) return EntryRoute::Radiometer;
    return EntryRoute::Nothing;
}

HistoryStep CalHistoryState::entryAction(bool connected) const {
    if (!connected) return HistoryStep::NotConnected;
    return source_ == HistorySource::Radiometer ? HistoryStep::Queue : HistoryStep::Nothing;
}

std::vector<int> currentCalibrationReceivers(const AllCalibrationsReply& reply, int receivers) {
    std::vector<int> shown;
    // More than 10 records refuses the whole reply. Otherwise the loop stops at the smaller count:
    // 4 receivers with 2 records checks only r = 0 and 1.
    if (reply.records.size() > static_cast<size_t>(kMaxCurrentCalibrations)) return shown;
    for (int r = 0; r < receivers && r < static_cast<int>(reply.records.size()); ++r)
        if (reply.present[static_cast<size_t>(r)] != 0) shown.push_back(r);
    return shown;
}

} // namespace kalto
