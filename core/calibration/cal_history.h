#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/cal_history_file.h"
#include "link/measurement_records.h"

namespace kalto {

// Where the listed history came from.
enum class HistorySource : int32_t { Nothing = 0, Radiometer = 1, File = 2 };

// What a window does after an operator's radiometer action.
enum class HistoryStep {
    NotConnected, // show the not-connected message, queue nothing
    Queue,        // queue the action's command
    Nothing,      // the action does not apply to what is listed
};

inline constexpr const char* kOverwriteQuestion =
    "Are you sure to overwrite the current|calibration with the marked one?|Attention";
inline constexpr const char* kDeleteQuestion = "Are you sure to delete the marked|calibration from the history file?|Attention";
inline constexpr const char* kOverwrittenMessage = "Current calibration has been successfully changed.| |Calibration";
inline constexpr const char* kDeletedMessage = "The marked calibration has been successfully deleted!| |Calibration";

// "%6.2f GHz Module (Radiometer Download)".
std::string downloadedHistoryLabel(float frequencyGhz);

// The rules of the calibration history window: what is listed, where it came from,
// which receiver it belongs to, and which radiometer actions apply to it.
class CalHistoryState {
public:
    HistorySource source() const { return source_; }
    const std::string& fileName() const { return fileName_; }
    float frequency() const { return frequency_; }
    const std::vector<ReceiverHistoryReply::Entry>& entries() const { return entries_; }
    std::vector<std::string> entryTexts() const;
    const std::string& label() const { return label_; }

    // "Download History from Radiometer": a connected radiometer lists its history.
    HistoryStep download(bool connected);
    // A receiver button downloads again only while a downloaded list is shown.
    bool receiverChoiceDownloads(bool connected) const { return connected && source_ == HistorySource::Radiometer; }

    enum class Taken { Listed, Empty, Refused };
    // A GET_REC_HIST_DAT reply for the receiver of `frequencyGhz`. More than 10000
    // entries are refused and leave everything as it was.
    Taken takeDownload(const ReceiverHistoryReply& reply, float frequencyGhz);
    // "Reply refused: history entry count %d out of range 0..10000!| |Calibration History".
    static std::string refusalMessage(size_t count);

    // A history file's list read from `path`; the operator message when it is refused
    // (then everything stays as it was), empty otherwise.
    std::string takeFile(const std::string& path, const CalHistoryList& list);

    // A click on an entry: from a downloaded list the radiometer is asked (only while
    // connected), from a file the record is read there.
    enum class EntryRoute { Nothing, Radiometer, File };
    EntryRoute entryRoute(bool connected, int index) const;

    // "Use Entry as Current Calibration" and "Delete Entry".
    HistoryStep entryAction(bool connected) const;

private:
    HistorySource source_ = HistorySource::Nothing;
    std::string fileName_;
    float frequency_ = 0.0f;
    std::vector<ReceiverHistoryReply::Entry> entries_;
    std::string label_;
};

// The receivers (0 .. receivers-1) whose current calibration a GET_ALL_CALS reply holds,
// in receiver order; none when the reply counts more records than the table holds.
std::vector<int> currentCalibrationReceivers(const AllCalibrationsReply& reply, int receivers);

} // namespace kalto
