#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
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
    bool running() const { return running_; }
    bool waitUntilFinished(std::chrono::milliseconds timeout);
    // Outcome of the last finished procedure: the radiometer answered the identity.
    bool connected() const { return connected_; }

private:
    void TEstablishCOMs();
    void TRadConnect();
    void TCollectResults();
    void joinAll();

    EthernetCom& com_;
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
