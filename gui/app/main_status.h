#pragma once
#include <span>

namespace kalto {

// The fields of the main window's two status bars.
enum class StatusField : int { Message, Mode, Com, PosiPort, TcpIp, Sent, Received, Count };
enum class StatusBar : int { Lower, Upper };

struct StatusFieldSpec {
    StatusField field;
    StatusBar bar;
    const char* initialText;
    int width; // pixels
};

std::span<const StatusFieldSpec> statusFields();

} // namespace kalto
