#pragma once
#include <memory>
#include <string>
#include "link/serial/marked_input.h"
#include "link/serial/serial_port.h"

namespace kalto {

// The simulator's virtual null-modem: a Unix stream socket that carries what a six-line
// cable carries, as two-byte messages in both directions:
//   'D' b   a data byte b
//   'L' m   the sender's output lines: from the host bit 0 RTS, bit 1 DTR; from the
//           radiometer bit 0 CTS, bit 1 RI
//   'B' 0   a break (radiometer to host)
// The cable loops the host's DTR back to its DSR, as a real data cable does.
inline constexpr const char* kNullModemPrefix = "sim:";

class NullModemPort final : public SerialPort {
public:
    static std::unique_ptr<NullModemPort> open(const std::string& socketPath);
    ~NullModemPort() override;
    NullModemPort(const NullModemPort&) = delete;
    NullModemPort& operator=(const NullModemPort&) = delete;

    bool configure(const PortSettings& settings) override;
    bool write(std::span<const uint8_t> bytes) override;
    size_t read(std::span<uint8_t> into) override;
    ModemStatus modemStatus() override;
    void setRts(bool on) override;
    void setDtr(bool on) override;
    void purge() override;
    LineEvents takeLineEvents() override;

private:
    explicit NullModemPort(int fd) : fd_(fd) {}
    // Takes in what the radiometer has sent, waiting up to `waitMs` for the first of it.
    void receive(int waitMs);
    bool sendLines();

    int fd_;
    bool twoLine_ = false;
    bool rts_ = false, dtr_ = false;
    bool cts_ = false, ri_ = false;
    std::vector<uint8_t> partial_;
    MarkedInput input_; // data bytes and breaks in their order
    LineEvents events_;
};

} // namespace kalto
