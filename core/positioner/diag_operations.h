#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace kalto {

// What an operation of the diagnostics window checks first.
enum class DiagGuard {
    Link,       // the LAN link must be up
    Positioner, // the link, then a reported positioner
    None,       // nothing (the correction commands are guarded by the password alone)
};

// One operation of the diagnostics window, declared once: the checks run in the order
// guard, password, question; then the payload is prepared, the command queued and the
// message shown. Messages and questions are "line|line|title" texts.
struct DiagOperation {
    const char* control;         // the control's name
    uint8_t command;
    DiagGuard guard;
    bool administrator;          // asks the password dialog at level 2
    const char* refusedMessage;  // shown when the password is refused (nullptr: nothing)
    const char* question;        // confirmation (nullptr: none)
    const char* queuedMessage;   // shown once the command is queued (nullptr: none)
};

// What an operation needs from the program.
struct DiagPorts {
    std::function<bool()> linkUp;
    std::function<bool()> positionerPresent;
    std::function<void(const std::string& text)> message;
    std::function<bool(const std::string& text)> decide;
    std::function<bool(int level)> checkPassword;
    std::function<void(uint8_t command)> queue;
};

inline constexpr const char* kDiagNotConnected = "Not connected to radiometer!| |No Connection";
inline constexpr const char* kDiagNoPositioner = "No positioner detected!| |No Positioner";
inline constexpr int kAdministratorLevel = 2;

// The guard alone: false after showing its message.
bool passDiagGuard(DiagGuard guard, const DiagPorts& ports);

// Runs the operation; `prepare` writes the payload before the command is queued.
// Returns whether the command was queued.
bool runDiagOperation(const DiagOperation& operation, const DiagPorts& ports,
                      const std::function<void()>& prepare = {});

// The operation of a control, by its name; nullptr for names without one.
const DiagOperation* findDiagOperation(const std::string& control);

} // namespace kalto
