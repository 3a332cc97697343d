#pragma once
// The road of a measurement on the host, wired once for every front end: the batch the
// next TRANSFER_MBF carries, the measurement timer's request, and everything done with
// the replies — new-file notices, samples into the temporary files and on into the data
// directory, sky-tip results into CAL.LOG — under the live-storage lock.
//
// Threads: the LAN thread only hands each reply over (observers queue work, never wait);
// all disk work runs on the session's own worker, in the order the replies arrived, so
// the samples of a reply always precede the finish its mode causes. What the operator
// is to see goes to the Listener through UiBridge::post, never waited for.
//
// Without the storage lock (another program stores through the same directory, or the
// directory cannot be written) the session only watches: it never polls measurement
// data, since every poll takes samples from the radiometer, and stores nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "common/clock.h"
#include "common/ui_bridge.h"
#include "datafiles/storage/live_storage.h"
#include "link/ethernet_com.h"
#include "measdef/control/batch_transcription.h"
#include "measdef/control/send_window.h"

namespace kalto {

class LiveCharts;

class MeasurementSession {
public:
    enum class Role {
        Storing,  // holds the storage lock: polls measurement data and stores it
        Watching, // status only
    };

    // What the front end shows. Every call arrives through UiBridge::post.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void transferAccepted() {}
        // message: kBatchNotTransferred and the reason, "first line|second line|title".
        virtual void transferFailed(const std::string& message) {}
        // The radiometer refused this host (wrong password, occupied, client blocked).
        virtual void accessRefused(ExchangeFailure why) {}
        virtual void newFiles(const MeasurementInformation& information) {}
        virtual void stored(const StoredFile& file) {}
        // Storage problems and recoveries ("first line|second line|title").
        virtual void storageMessage(const std::string& message) {}
        // The mode went from a running mode to standby; the data files are finished next.
        virtual void measurementFinished() {}
        // A transfer's MDFs are being read (name, entries done), and one that was left out.
        virtual void transferProgress(const std::string& name, int done) {}
        virtual void leftOut(const std::string& entry) {}
    };

    struct Setup {
        StorageSettings storage;
        std::string logDirectory;   // CAL.LOG
        LiveCharts* charts = nullptr; // fed on the UI thread
        const Clock* clock = nullptr; // host UTC clock of the time-stamp suffixes
    };

    MeasurementSession(Files& files, EthernetCom& com, UiBridge& ui, Listener& listener, const Setup& setup);
    // Finishes nothing: the files of a running measurement stay in the temporary
    // directory for the next start (see stop()).
    ~MeasurementSession();
    MeasurementSession(const MeasurementSession&) = delete;
    MeasurementSession& operator=(const MeasurementSession&) = delete;

    Role role() const;
    // Why the session only watches ("" while storing).
    const std::string& watchReason() const;

    // Start-up, before anything connects: samples a crashed run left in the temporary
    // directory go to the data directory. Runs on the worker.
    void recoverTemporaryFiles();
    void setStorageSettings(const StorageSettings& settings);

    // Queues TRANSFER_MBF with this batch. Refused while the link is down.
    enum class TransferRequest { Queued, NotConnected, NothingToSend };
    TransferRequest transfer(const HeldBatch& batch, const PointingModel& pointing);
    bool transferPending() const;

    // One tick of the measurement timer: queues the request the operating mode asks for
    // (none while the link is down or blocked) and returns the next interval.
    std::optional<int> pollTick();

    // Finishes the files now (the program ends while the radiometer goes on measuring).
    void finishFiles();
    // Waits until the disk work handed over so far is done. Not from a listener call.
    void flush();

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

} // namespace kalto
