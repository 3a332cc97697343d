/*
 * Turns the simulator's command line into a SimOptions value and produces its help text. One
 * static table holds each option's section, value placeholder, help text and apply function.
 * parseOptions looks each argument up in that table and calls its apply function, and helpText
 * walks the same rows in order, so one new row adds both the option and its help. Options are
 * applied strictly left to right into one shared SimOptions. A later option therefore overwrites
 * an earlier one, and --receivers works on whatever frequencies are set at that point.
 */
#include "options.h"
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>
#include "common/ipv4.h"
#include "common/timestamp.h"

namespace kalto::sim {

namespace {

// Accepts only text that strtod consumes entirely, without a range error, finite and within [low,
// high]. On failure `out` is left untouched, so the default already in SimOptions survives. The
// texts "inf" and "nan" parse but fail the finiteness test.
bool toDouble(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

bool toInt(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < low || v > high) return false;
    out = v;
    return true;
}

// Splits on commas without trimming. "1,,2" yields an empty middle part that the numeric parsers
// reject. A trailing comma adds no part, and empty text yields no parts at all.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}

// Reads a date and a time separated by one character, which must be 'T' or a space, as in
// "2024-05-06T07:08:09". Anything after the seconds is not examined.
bool toStartTime(const std::string& text, double& out) {
    CalendarTime c;
    char separator = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &c.year, &c.month, &c.day, &separator, &c.hour, &c.minute,
                    &c.second) != 7 || (separator != 'T' && separator != ' '))
        return false;
    // %d accepts signs, so negative hours, minutes and seconds must be refused here. The day is
    // checked against daysInMonth for that year and month, and the year must lie in 2001..2067.
    if (c.year < 2001 || c.year > 2067 || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > daysInMonth(c.year, c.month) || c.hour > 23 || c.minute > 59 || c.second > 59 || c.hour < 0 ||
        c.minute < 0 || c.second < 0)
        return false;
    out = encodeTimestamp(c);
    return true;
}

using Apply = std::function<bool(SimOptions&, const std::string&)>;

// One command-line option. section groups it in the help, value is the placeholder shown in help
// and error messages, and apply stores the text into SimOptions and reports whether it was
// accepted.
struct Option {
    const char* section;
    const char* name;
    const char* value; // nullptr: a switch without value
    const char* help;
    Apply apply;
};

// The table is built once, on the first call. Row order is the help order, and rows of one section
// must stay together, because helpText prints a heading whenever the section name changes.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"Network", "--address", "ADDR", "IPv4 address to listen on (default 127.0.0.1)",
         [](SimOptions& o, const std::string& v) {
             // ipv4FromText returns an optional, and the address is overwritten only when the text
             // parsed.
             auto a = ipv4FromText(v);
             if (a) o.server.address = *a;
             return a.has_value();
         }},
        {"Network", "--port", "PORT", "TCP port (default 7777); 0 picks a free port",
         [](SimOptions& o, const std::string& v) {
             // The range 0..65535 fits uint16_t, so the cast below loses nothing.
             long p;
             if (!toInt(v, 0, 65535, p)) return false;
             o.server.port = static_cast<uint16_t>(p);
             return true;
         }},
        {"Network", "--files", "DIR",
         "directory holding the radiometer PC's drives C:\nand D:, kept after the run (default: a temporary\ndirectory removed at exit)",
         [](SimOptions& o, const std::string& v) {
             // The directory is only recorded here; an empty value is refused.
             o.world.filesRoot = v;
             return !v.empty();
         }},
        {"Instrument", "--model", "N", "model number reported in the identity (default 0)",
         [](SimOptions& o, const std::string& v) {
             long m;
             if (!toInt(v, 0, 255, m)) return false;
             o.world.instrument.model = static_cast<int>(m);
             return true;
         }},
        {"Instrument", "--frequencies", "F1,F2,...",
         "receiver frequencies in GHz, 1 to 8 of them\n(default 1.4,6.9,10.65,18.7,23.8,36.5)",
         [](SimOptions& o, const std::string& v) {
             // The list is built aside and replaces the configured frequencies only after every
             // part has passed, so a bad entry leaves the defaults intact. Each value must lie in
             // 0.1..1000.
             std::vector<float> f;
             for (const auto& part : splitList(v)) {
                 double x;
                 if (!toDouble(part, 0.1, 1000, x)) return false;
                 f.push_back(static_cast<float>(x));
             }
             // An empty argument gives no parts and is refused here, as are more than
             // kMaxReceivers values.
             if (f.empty() || f.size() > kMaxReceivers) return false;
             o.world.instrument.frequencies = f;
             return true;
         }},
        {"Instrument", "--receivers", "N",
         "number of receivers, 1 to 8: the first N frequencies\n(89 and 150 GHz beyond the sixth)",
         [](SimOptions& o, const std::string& v) {
             // The count is limited to 1..kMaxReceivers before the list is touched.
             long n;
             if (!toInt(v, 1, kMaxReceivers, n)) return false;
             auto& f = o.world.instrument.frequencies;
             const float extra[] = {89.0f, 150.0f, 183.3f, 31.4f};
             // Pads from `extra`, cycling through its four values, then truncates. With six
             // frequencies, N = 8 adds 89 and 150, and N = 3 keeps the first three. It acts on the
             // frequencies set so far, so a --frequencies given after it replaces its result.
             for (int i = 0; static_cast<long>(f.size()) < n; ++i) f.push_back(extra[i % 4]);
             f.resize(n);
             return true;
         }},
        {"Instrument", "--polarisation", "linear|circular", "polarisation kind (default linear)",
         [](SimOptions& o, const std::string& v) {
             // Only the two listed words are accepted; any other value makes parsing fail.
             o.world.instrument.circular = v == "circular";
             return v == "linear" || v == "circular";
         }},
        {"Instrument", "--gps", "fix|nofix|none", "GPS receiver with a fix, without one, or absent\n(default fix)",
         [](SimOptions& o, const std::string& v) {
             auto& g = o.world.instrument.gps;
             if (v == "fix") g = GpsSetting::Fix;
             else if (v == "nofix") g = GpsSetting::NoFix;
             else if (v == "none") g = GpsSetting::Absent;
             else return false;
             return true;
         }},
        {"Instrument", "--latitude", "DEG", "site latitude, north positive (default 47.05)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, -90, 90, o.world.instrument.latitude); }},
        {"Instrument", "--longitude", "DEG", "site longitude, east positive (default 8.31)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, -180, 180, o.world.instrument.longitude); }},
        {"Instrument", "--no-positioner", nullptr, "the instrument has no positioner (it looks at the zenith)",
         [](SimOptions& o, const std::string&) {
             o.world.instrument.positionerPresent = false;
             return true;
         }},
        {"Instrument", "--no-main-controller", nullptr, "the main controller does not respond",
         [](SimOptions& o, const std::string&) {
             o.world.instrument.mainControllerResponding = false;
             return true;
         }},
        {"Instrument", "--software-version", "X.XX", "radiometer software version (default 8.02)",
         [](SimOptions& o, const std::string& v) {
             double x;
             if (!toDouble(v, 0, 100, x)) return false;
             o.world.instrument.softwareVersion = static_cast<float>(x);
             return true;
         }},
        {"Instrument", "--name", "TEXT", "radiometer name (default KALTO-SIM)",
         [](SimOptions& o, const std::string& v) {
             // Accepts 1 to 99 characters.
             o.world.instrument.name = v;
             return !v.empty() && v.size() < 100;
         }},
        {"Instrument", "--uncalibrated", "R1,R2,...", "receivers (1..8) without an absolute calibration",
         [](SimOptions& o, const std::string& v) {
             for (const auto& part : splitList(v)) {
                 long r;
                 if (!toInt(part, 1, kMaxReceivers, r)) return false;
                 // Receiver r sets bit r - 1, so "1,3" gives 0b101. Bits only accumulate: repeated
                 // options add to the mask, and an empty list changes nothing.
                 o.world.instrument.uncalibratedReceivers |= 1u << (r - 1);
             }
             return true;
         }},
        {"Instrument", "--disk-mb", "MB", "free disk space at start (default 20000;\nbelow 50 raises the host's alarm)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, 0, 1e7, o.world.instrument.diskMegabytes); }},
        {"Instrument", "--rain", "auto|never|always", "rain: occasional showers (default), none, or all the time",
         [](SimOptions& o, const std::string& v) {
             auto& r = o.world.instrument.rain;
             if (v == "auto") r = RainSetting::Auto;
             else if (v == "never") r = RainSetting::Never;
             else if (v == "always") r = RainSetting::Always;
             else return false;
             return true;
         }},
        {"Instrument", "--misalignment", "DEG", "how far the azimuth scale is off, as a sun scan\nfinds it (default 0.6)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, -20, 20, o.world.instrument.azimuthMisalignment); }},
        {"Instrument", "--calibration-abort", "cold|noise",
         "absolute calibrations abort for lack of cold-target\n(or noise-diode) response",
         [](SimOptions& o, const std::string& v) {
             if (v == "cold") o.world.calibrationAbort = AbsoluteCalibration::Abort::Cold;
             else if (v == "noise") o.world.calibrationAbort = AbsoluteCalibration::Abort::NoiseDiode;
             else return false;
             return true;
         }},
        {"Instrument", "--cold-start", nullptr, "the receivers warm up to their set point after the\nstart (about ten minutes of simulated time)",
         [](SimOptions& o, const std::string&) {
             o.world.instrument.coldStart = true;
             return true;
         }},
        {"Instrument", "--seed", "N", "seed of weather, noise and drifts (default 1)",
         [](SimOptions& o, const std::string& v) {
             long s;
             // The seed is limited to 0..0x7FFFFFFF and widened to 64 bits.
             if (!toInt(v, 0, 0x7FFFFFFF, s)) return false;
             o.world.instrument.seed = static_cast<uint64_t>(s);
             return true;
         }},
        {"Time", "--speed", "N", "simulated time runs N times faster than real\ntime (default 1)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, 0.001, 100000, o.world.speed); }},
        {"Time", "--start-time", "YYYY-MM-DDTHH:MM:SS", "radiometer clock (UTC) at start\n(default: this computer's clock)",
         [](SimOptions& o, const std::string& v) {
             // startTimeGiven records that the clock was set explicitly; the parsed value goes to
             // world.startTime.
             o.startTimeGiven = true;
             return toStartTime(v, o.world.startTime);
         }},
        {"Time", "--offline-seconds", "S", "how long a reboot keeps the radiometer PC away\n(default 20; a software restart half of it)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, 0, 3600, o.world.offlineSeconds); }},
        {"Access", "--password", "TEXT", "user password; the password check is on from the start",
         [](SimOptions& o, const std::string& v) {
             o.access.userPassword = v;
             return !v.empty();
         }},
        {"Access", "--admin-password", "TEXT", "administrator password (default KALTOADMIN)",
         [](SimOptions& o, const std::string& v) {
             o.access.adminPassword = v;
             return !v.empty();
         }},
        {"Access", "--occupied-by", "ADDR", "another client (this IPv4 address) holds the\nclient slot at start",
         [](SimOptions& o, const std::string& v) {
             // The optional itself is stored, so a failed parse leaves it empty, and the false
             // return stops parsing.
             o.access.occupiedBy = ipv4FromText(v);
             return o.access.occupiedBy.has_value();
         }},
        {"Access", "--slot-timeout", "S", "free the client slot after S real seconds of\nsilence (default 0: never)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, 0, 1e6, o.access.slotTimeout); }},
        {"Faults", "--refuse-connections", nullptr, "the port is reserved but refuses every connection",
         [](SimOptions& o, const std::string&) {
             o.faults.refuseConnections = true;
             return true;
         }},
        {"Faults", "--delay-reply", "S", "hold each reply S seconds (the host gives up after 10)",
         [](SimOptions& o, const std::string& v) { return toDouble(v, 0.001, 3600, o.faults.replyDelaySeconds); }},
        {"Faults", "--close-without-reply", nullptr, "read the request, do nothing, close the connection",
         [](SimOptions& o, const std::string&) {
             o.faults.closeWithoutReply = true;
             return true;
         }},
        {"Faults", "--wrong-first-byte", nullptr, "replace the reply's first byte by 0",
         [](SimOptions& o, const std::string&) {
             o.faults.wrongFirstByte = true;
             return true;
         }},
        {"Faults", "--split-reply", nullptr, "send each reply in two TCP segments 100 ms apart",
         [](SimOptions& o, const std::string&) {
             o.faults.splitReply = true;
             return true;
         }},
        {"Faults", "--hostile-file-names", nullptr,
         "directory views and listings also name files outside\ntheir directory (\"..\", \"/\", other drives)",
         [](SimOptions& o, const std::string&) {
             o.hostileFileNames = true;
             return true;
         }},
        {"Faults", "--reboot", nullptr,
         "the radiometer PC reboots instead of answering (offline\nfor --offline-seconds; with --fault-commands/-skip/-count)",
         [](SimOptions& o, const std::string&) {
             o.faults.reboot = true;
             return true;
         }},
        {"Faults", "--fault-commands", "NAMES", "the faults above hit only these commands\n(names or codes, comma-separated)",
         [](SimOptions& o, const std::string& v) {
             // Each part is tried first as an exact command name through commandByName, and only
             // then as a number in 1..255. Codes without a table row are therefore accepted too,
             // and repeated options add to the same set.
             for (const auto& part : splitList(v)) {
                 long code;
                 if (auto c = commandByName(part)) o.faults.onlyCommands.insert(*c);
                 else if (toInt(part, 1, 255, code)) o.faults.onlyCommands.insert(static_cast<uint8_t>(code));
                 else return false;
             }
             return true;
         }},
        {"Faults", "--fault-count", "N", "only the first N requests the faults hit suffer them",
         [](SimOptions& o, const std::string& v) {
             long n;
             if (!toInt(v, 0, 1000000000, n)) return false;
             o.faults.count = static_cast<int>(n);
             return true;
         }},
        {"Faults", "--fault-skip", "N",
         "the first N requests the faults would hit pass unharmed\n(faults that begin in the middle of a run)",
         [](SimOptions& o, const std::string& v) {
             long n;
             if (!toInt(v, 0, 1000000000, n)) return false;
             o.faults.skip = static_cast<int>(n);
             return true;
         }},
        {"Serial", "--serial-pty", nullptr,
         "also serve a two-line serial cable on a pseudo-terminal;\nprints \"serial PATH\" (open PATH as the host's port)",
         [](SimOptions& o, const std::string&) {
             o.serial.pty = true;
             return true;
         }},
        {"Serial", "--serial-null-modem", "PATH",
         "also serve a six-line serial cable on the virtual null-modem,\na Unix socket at PATH (the host's COM device \"sim:PATH\")",
         [](SimOptions& o, const std::string& v) {
             o.serial.nullModemPath = v;
             return !v.empty();
         }},
        {"Serial", "--serial-break-after", "N", "a break after N bytes of the next six-line frame it sends",
         [](SimOptions& o, const std::string& v) {
             long n;
             if (!toInt(v, 0, 100000, n)) return false;
             o.serial.breakAfterBytes = static_cast<int>(n);
             return true;
         }},
        {"Serial", "--serial-bad-checks", "K", "the next K serial frames it sends carry wrong check bytes",
         [](SimOptions& o, const std::string& v) {
             long n;
             if (!toInt(v, 0, 1000000, n)) return false;
             o.serial.badCheckFrames = static_cast<int>(n);
             return true;
         }},
        {"Serial", "--serial-lose-answer", nullptr, "the answer to the host's next serial block is lost",
         [](SimOptions& o, const std::string&) {
             o.serial.loseBlockAnswer = true;
             return true;
         }},
        {"Serial", "--serial-silence-after", "N", "the next serial frame it sends stops after N bytes",
         [](SimOptions& o, const std::string& v) {
             long n;
             if (!toInt(v, 0, 100000, n)) return false;
             o.serial.silenceAfterBytes = static_cast<int>(n);
             return true;
         }},
        {"Other", "--delivery-log", "FILE",
         "append a line \"<kind> <time>\" for every BRT, TRK and HKD\nrecord handed to the host (time in seconds since 2001)",
         [](SimOptions& o, const std::string& v) {
             o.world.deliveryLog = v;
             return !v.empty();
         }},
        {"Other", "--verbose", nullptr, "one line per request on standard error",
         [](SimOptions& o, const std::string&) {
             o.server.verbose = true;
             return true;
         }},
        {"Other", "--help", nullptr, "this text",
         [](SimOptions& o, const std::string&) {
             o.help = true;
             return true;
         }},
    };
    return table;
}
}

// Counts the system clock's seconds since the Unix epoch, with fractions, and subtracts 978307200,
// the Unix time of 2001-01-01 UTC, to reach the scale named in the header.
double systemRadiometerTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() - 978307200.0;
}

// Starts at argv[1], skipping the program name. The first error ends parsing with `error` set, and
// options applied before it stay in `out`.
bool parseOptions(int argc, char** argv, SimOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        // Only the first '=' splits, so "--name=a=b" gives the value "a=b". "--port=" gives an
        // empty inline value, which is still passed to apply.
        const size_t eq = arg.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Option* option = nullptr;
        // Each argument is searched linearly and must equal an option name exactly. An option may
        // appear several times, and each occurrence is applied.
        for (const auto& o : options())
            if (arg == o.name) option = &o;
        if (!option) {
            error = "unknown option " + arg;
            return false;
        }
        // A value-taking option without '=' consumes the next argument whatever it looks like, so
        // "--name --verbose" sets the name to "--verbose".
        if (option->value && !inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value " + option->value;
                return false;
            }
            value = argv[++i];
        } else if (!option->value && inlineValue) {
            error = arg + " takes no value";
            return false;
        }
        if (!option->apply(out, value)) {
            // The expected form comes from the placeholder; switches have none, so the parentheses
            // are empty.
            error = "value '" + value + "' of " + arg + " not accepted (" + (option->value ? option->value : "") + ")";
            return false;
        }
    }
    return true;
}

// Appends one block per table section after the fixed introduction, with option heads in a
// 29-column field and help texts starting in column 30.
std::string helpText() {
    std::string text =
        "usage: kalto-sim [OPTIONS]\n"
        "\n"
        "The simulated radiometer PC of the ORVEN-KALTO radiometer: it speaks the LAN protocol\n"
        "of the instrument software on a TCP port, one connection per command, and keeps the\n"
        "instrument's state between commands (operating mode, running batch, positioner, network\n"
        "settings, passwords, recovery mode, calibrations, files of its drives).\n"
        "\n"
        "The first line on standard output is \"listening ADDR:PORT\" (repeated when new network\n"
        "settings move the port). Requests it cannot read (unknown code, a count or choice out of\n"
        "range, bytes after the end) are answered by closing the connection; the reason goes to\n"
        "standard error. SIGINT or SIGTERM stop it cleanly; SHUTDOWN_RADAR_PC does too.\n"
        "\n"
        "Measurements: a transferred batch runs at once (or at its trigger time). Unlimited\n"
        "measurements begin a new data file at every multiple of \"new file every\" counted from\n"
        "0:00 UTC, named by the definition's filename convention (YYMMDDHH: 24050607). With\n"
        "--speed above 1, a definition that does not run without host keeps pace with the host:\n"
        "no sample is lost, and simulated time waits while the host has not fetched what was\n"
        "measured (each data poll fetches one sample of each kind). A batch that ends reports\n"
        "mode 1 until its last record has been fetched.\n";
    // Starts empty so that the first row always prints its section heading.
    const char* section = "";
    for (const auto& o : options()) {
        if (std::string(section) != o.section) {
            section = o.section;
            text += std::string("\n") + section + ":\n";
        }
        // With no placeholder the head is only the indented option name, as for switches.
        std::string head = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        std::string help = o.help;
        std::string indented;
        // Each line break inside a help text is followed by 30 spaces, so continuation lines sit
        // under the first line.
        for (char c : help) indented += c == '\n' ? std::string("\n") + std::string(30, ' ') : std::string(1, c);
        // Heads are padded to 29 columns and followed by a space. "  --port PORT" is 13 characters
        // and gets 16 spaces. A head of 29 or more, such as --start-time with its placeholder at
        // 34, moves the help to the next line behind 29 spaces plus that same space.
        if (head.size() < 29) head += std::string(29 - head.size(), ' ');
        else head += "\n" + std::string(29, ' ');
        text += head + " " + indented + "\n";
    }
    return text;
}

} // namespace kalto::sim
