#pragma once
// The rules of the send window (TSendMDB, "Send Measurement Configuration"): its
// directory list, using a dropped or chosen file (an MBF read with load_Batch2, or a
// single MDF with its version check), and sending the batch held.
#include <cstdint>
#include <string>
#include <vector>
#include "measdef/send_batch.h"

namespace kalto {

class Files;

constexpr const char* kSendWindowTitle = "Send Measurement Configuration";
constexpr const char* kNotBatchFile = "The specified file is not a Measurement Batch File (MBF)! Process aborted.";
constexpr const char* kNoValidMdfInList = "No valid MDF in MBF list!| |No MDF";
constexpr const char* kNotValidMdf = "Not a valid MDF!| |No MDF";
constexpr const char* kNoBatchLoaded = "No batch file loaded! Process aborted.";
constexpr const char* kNoValidMdfInBatch = "No valid MDF in batch file! Process aborted.";
constexpr const char* kBatchQueued = "Transferring measurement batch to radiometer ...";
constexpr const char* kBatchTransferred = "Measurement batch successfully transferred to radiometer!";
constexpr const char* kBatchNotTransferred = "Measurement batch NOT transferred to radiometer!";
constexpr const char* kOpenBatchDialogTitle = "Open Configuration / Batch File";
constexpr const char* kOpenBatchDialogFilter = "Measurement Batch Files (*.MBF)|*.MBF|Measurement Def. Files (*.MDF)|*.MDF";
constexpr size_t kDirectoryLabelLength = 70;

// A blank followed by 112 dashes, between the MDF and the MBF names.
const std::string& directoryListSeparator();

// "*.MDF" names of `directory`, the separator, "*.MBF" names (extensions in any case,
// names beginning with "." left out, each group sorted).
std::vector<std::string> sendDirectoryList(const std::string& directory);
// Entries beginning with a blank (the separator) are not files.
bool isFileEntry(const std::string& entry);
// The directory (with or without its "/") joined with the entry.
std::string entryPath(const std::string& directory, const std::string& entry);
// The part of a path before its file name, with its "/".
std::string folderOf(const std::string& path);
// The directory as the window's label shows it.
std::string directoryLabel(const std::string& directory);

// The batch the window holds: what load_Batch2 reads, or the single MDF.
struct HeldBatch {
    bool loaded = false;
    bool singleMdf = false;
    std::string fileName;        // the batch-file field
    SendBatch batch;
    int32_t repetition() const { return batch.repetitionFactor.value_or(1); }
};

struct UseFileOutcome {
    std::string panelMessage;    // the main window's message panel ("" for none)
    std::string operatorMessage; // message box ("" for none)
    bool sendNow = false;        // send at once (the valid count is above 0)
    bool changed = false;        // the held batch and the lists changed
};

// Using a file: a name ending in ".MBF" (any case) is read with load_Batch2, and a
// failed read changes nothing; any other file is taken as a single MDF and its version
// checked.
UseFileOutcome useBatchFile(Files& files, const std::string& path, HeldBatch& held);

// "Rep.:" field.
std::string repetitionFieldText(const HeldBatch& held);

// A batch to send is queued; the window closes when the radiometer's reply has arrived.
struct SendOutcome {
    std::string panelMessage;
    bool queueTransfer = false;
};
SendOutcome sendHeldBatch(const HeldBatch& held);

// The entries a transfer carries: the valid ones, in batch order.
struct TransferEntry {
    std::string path;
    std::string name;
};
std::vector<TransferEntry> transferEntries(const HeldBatch& held);

} // namespace kalto
