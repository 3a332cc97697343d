#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include "link/sync_events.h"

namespace kalto {

class EthernetCom;

// Texts of the connection reports.
inline constexpr const char* kResultsConnecting = "Connecting to radiometer in progress...";
inline constexpr const char* kResultsSuccess = "Connection successfully established.";
inline constexpr const char* kResultsFailure = "Radiometer does not respond! Connection not established.";
inline constexpr const char* kMessageConnected = "Message: Radiometer connected";
inline constexpr const char* kMessageConnectionFailed = "Message: Radiometer connection failed!";
inline constexpr const char* kConnectionFailureMessage = "Master radiometer does not respond!| |Connection Failure";

// The serial side of the procedure. The serial link builds on this library and hands itself
// to the procedure; without one the procedure runs over the LAN only.
class SerialBranch {
public:
    virtual ~SerialBranch() = default;
    // The interface is serial.
    virtual bool selected() const = 0;
    // Scans the four ports and, on the serial interface, sets the chosen one up. With
    // `connect`, true when a cabled port is set up, so that the attempt goes on.
    virtual bool establish(bool connect) = 0;
    // Baud-rate programming and identification on the port the scan set up; the results
    // window's text of the attempt goes to `resultsText`.
    virtual bool connect(std::string& resultsText) = 0;
};

// The connection procedure over the LAN: TEstablishCOMs asks for the password status
// (which shows whether the radiometer PC answers), TRadConnect asks for the identity
// and reports success or failure, TCollectResults closes the results window and tells
// the operator. The three run on their own threads, because they wait for the LAN
// client while the user-interface thread runs the display steps; Start starts all
// three, and TRadConnect waits until TEstablishCOMs is done.
class ConnectionProcedure {
public:
    explicit ConnectionProcedure(EthernetCom& com);
    // Joins the threads; they end once the LAN client has answered or is stopped.
    ~ConnectionProcedure();
    ConnectionProcedure(const ConnectionProcedure&) = delete;
    ConnectionProcedure& operator=(const ConnectionProcedure&) = delete;

    // Starts the procedure, whose first step shows the results window and sets "Auto
    // Connect". Returns false (and does nothing) while an earlier procedure is still
    // running. The caller clears the client-blocked flag where its action does (Connect,
    // the dialog button).
    bool Start();
    // The interface dialog's scan: TEstablishCOMs alone, without the results window and
    // without connecting. Returns false while a procedure is running.
    bool StartScan();
    void setSerialBranch(SerialBranch* branch) { serial_ = branch; }
    bool running() const { return running_; }
    bool waitUntilFinished(std::chrono::milliseconds timeout);
    // Outcome of the last finished procedure: the radiometer answered the identity.
    bool connected() const { return connected_; }

private:
    bool begin(bool scanOnly);
    void TEstablishCOMs();
    void TRadConnect();
    void TCollectResults();
    void reportSuccess(const std::string& resultsText);
    void reportFailure(const std::string& resultsText);
    void joinAll();

    EthernetCom& com_;
    SerialBranch* serial_ = nullptr;
    // Fixed for one run at its start: the serial branch runs it, and whether the attempt
    // goes on after the scan (a port without cable ends the run with the scan's display).
    bool serialRun_ = false;
    bool scanOnly_ = false;
    std::atomic<bool> attempt_{true};
    std::mutex startMutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> connected_{false};
    ManualResetEvent established_;
    ManualResetEvent done_;
    ManualResetEvent finished_{true};
    std::thread establish_;
    std::thread radConnect_;
    std::thread collect_;
};

} // namespace kalto
