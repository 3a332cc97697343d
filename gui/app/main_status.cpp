/*
 * Lists the seven status-bar fields with their bar, initial text and pixel width, four on the
 * lower bar and three on the upper, handed out by statusFields().
 */
#include "gui/app/main_status.h"

#include <iterator>

namespace kalto {
namespace {
constexpr StatusFieldSpec kFields[] = {
    {StatusField::Message, StatusBar::Lower, "Message:", 400},
    {StatusField::Mode, StatusBar::Lower, "Mode: DISCONNECTED", 250},
    {StatusField::Com, StatusBar::Lower, "COM:", 180},
    {StatusField::PosiPort, StatusBar::Lower, "Posi. Port: NONE", 150},
    {StatusField::TcpIp, StatusBar::Upper, "TCP / IP:", 400},
    {StatusField::Sent, StatusBar::Upper, ">:", 100},
    {StatusField::Received, StatusBar::Upper, "<:", 100},
};
// Checks the count only, not that each row sits at its field's index.
static_assert(std::size(kFields) == static_cast<size_t>(StatusField::Count));
} // namespace

std::span<const StatusFieldSpec> statusFields() { return kFields; }

} // namespace kalto
