/*
 * Helpers for the end-to-end tests. ToolProcess forks kalto-tool with its standard output and
 * error on pipes; readSome is the one place that reads them, splitting output into lines and
 * keeping errors as raw text, and waitForLine, finish and errors all drain through it. finish
 * reaps the child once and caches the exit code, after which signal, errors and the destructor
 * leave the process alone. WorkDir owns a temporary directory, and the free functions write
 * config, MDF and MBF files through the project's codecs, read data files back, and exchange
 * single requests with the simulator directly.
 */
#include "run_e2e_support.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "common/timestamp.h"
#include "datafiles/file_layouts.h"
#include "fileio/files.h"
#include "measdef/file_bytes.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_codec.h"
#include "sim_process.h"

namespace kalto::run::e2e {

namespace {
// Seconds on the steady clock, so deadlines are not moved by changes to the wall clock.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

ToolProcess::ToolProcess(const std::string& workdir, std::vector<std::string> args) {
    int out[2], err[2];
    // If either pipe fails, no child is started and pid_, out_ and err_ all stay -1.
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    // In the child, stdout and stderr become the pipes' write ends and all four original
    // descriptors are closed. execv needs non-const char*, so the owning strings stay in scope.
    // _exit(127) keeps a failed exec from returning into the test.
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
        std::string binary = KALTO_TOOL_BINARY;
        std::string flag = "--workdir";
        std::string dir = workdir;
        std::vector<char*> argv{binary.data(), flag.data(), dir.data()};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

// Only a child that finish has not yet reaped is killed and waited for.
ToolProcess::~ToolProcess() {
    if (pid_ > 0 && !exit_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

// One poll covers both pipes, with a timeout in milliseconds. Each ready pipe gives at most 4096
// bytes per call. Output is split at '\n', and the remainder waits in partial_: a chunk "a\nb"
// adds "a" to lines_ and leaves "b", so a final line without a newline never reaches lines_.
// Returns true only if some byte was read.
bool ToolProcess::readSome(double seconds) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (::poll(fds, 2, int(seconds * 1000)) <= 0) return false;
    bool got = false;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n <= 0) continue;
        got = true;
        if (i == 1) {
            errors_.append(buffer, size_t(n));
            continue;
        }
        partial_.append(buffer, size_t(n));
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }
    return got;
}

// `seen` carries over between reads, so each line is tested once, and `found` counts matching
// lines: with occurrence 3 the third matching line ends the wait.
bool ToolProcess::waitForLine(const std::string& text, double seconds, int occurrence) {
    const double deadline = now() + seconds;
    size_t seen = 0;
    int found = 0;
    const auto scan = [&] {
        for (; seen < lines_.size(); ++seen)
            if (lines_[seen].find(text) != std::string::npos && ++found == occurrence) return true;
        return false;
    };
    for (;;) {
        if (scan()) return true;
        const double left = deadline - now();
        if (left <= 0) return false;
        // Once nothing arrives, the child has exited and no output is left, a last scan decides
        // instead of waiting out the deadline.
        if (!readSome(std::min(left, 0.2)) && finish(0).has_value() && !readSome(0)) return scan();
    }
}

// Output is drained before waitpid and again after the child is reaped, so lines written just
// before the exit are kept. A signal death maps to 128 plus the signal number, e.g. 137 for
// SIGKILL. With seconds 0, the child is checked only once.
std::optional<int> ToolProcess::finish(double seconds) {
    if (exit_) return exit_;
    const double deadline = now() + seconds;
    for (;;) {
        while (readSome(0)) {
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            while (readSome(0)) {
            }
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_;
        }
        if (now() >= deadline) return std::nullopt;
        readSome(0.05);
    }
}

void ToolProcess::signal(int number) {
    // Nothing is sent after reaping, so a process that reused the pid is never signalled.
    if (pid_ > 0 && !exit_) ::kill(pid_, number);
}

std::string ToolProcess::errors() {
    // Draining stops at the first poll with nothing ready, so text still in flight may be missing.
    while (!exit_ && readSome(0)) {
    }
    return errors_;
}

int ToolProcess::count(const std::string& text) const {
    int n = 0;
    // Each line counts at most once, however often it contains the text.
    for (const auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
}

WorkDir::WorkDir() {
    char pattern[] = "/tmp/kalto-run-e2e-XXXXXX";
    // path_ ends with '/', which lets operator/ and namesIn simply append names.
    path_ = std::string(::mkdtemp(pattern)) + "/";
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> WorkDir::namesIn(const std::string& sub) const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing subdirectory yields an empty list through ec instead of an exception; names are
    // sorted so tests can compare whole vectors.
    for (const auto& e : std::filesystem::directory_iterator(path_ + sub, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeConfig(const std::string& workdir, bool autoAscii) {
    const WorkDirs dirs = WorkDirs::below(workdir);
    dirs.create();
    Files files(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    config.autoAscii = autoAscii ? 1 : 0;
    saveConfig(files, dirs, config);
}

void writeMdf(const std::string& path, const MeasurementDefinition& d, int32_t version) {
    std::vector<uint8_t> bytes = encodeMdf(d);
    // The encoded version is overwritten in the first four bytes in native byte order, so a test
    // can write an incompatible definition such as version 700.
    std::memcpy(bytes.data(), &version, 4);
    Files files;
    writeFileBytes(files, "e2e", path, bytes);
}

void writeMbf(const std::string& path, const std::vector<std::string>& mdfPaths, int32_t repetition) {
    std::vector<MbfEntry> entries;
    // Each entry uses the same path for both of its fields.
    for (const auto& p : mdfPaths) entries.push_back({p, p});
    Files files;
    writeFileBytes(files, "e2e", path, encodeMbf(entries, repetition));
}

MeasurementDefinition definition(const char* base, int32_t seconds, int32_t integration) {
    MeasurementDefinition d;
    d.baseFilename = base;
    d.filenameAsEntered = std::string(base) + ".MDF";
    d.brtIntegration = integration;
    d.hkdIntegration = integration;
    d.constantElevation = 90.0f;
    // A positive `seconds` limits the run to that duration; 0 makes it run without end with hourly
    // files.
    if (seconds > 0) {
        d.terminationMode = 0;
        d.stopMode = 0;
        d.durationOrStopTime = seconds;
    } else {
        d.terminationMode = 1;
        d.newFileEvery = 0;     // 1 h
        d.filenameConvention = 9; // YYMMDDHH
    }
    return d;
}

DataFileContent readDataFile(const std::string& path) {
    DataFileContent c;
    Files files;
    // Files up to 64 MiB are read. A failed read or header decode returns valid false with count
    // 0.
    const auto bytes = readFileBytes(files, "e2e", path, 64 * 1024 * 1024);
    if (!bytes) return c;
    const auto decoded = decodeDataFileHeader(*bytes, bytes->size());
    if (!decoded.ok()) return c;
    c.valid = true;
    c.count = decoded.header.count;
    const DataFileGeometry g = geometryOf(decoded.header, bytes->size());
    c.consistent = g.consistent;
    // Only the records the geometry calls readable are taken. Each record's first four bytes are
    // its time, e.g. record 2 starts at headerLength + 2 * recordLength.
    for (uint64_t i = 0; i < g.readableRecords(c.count); ++i) {
        int32_t t = 0;
        std::memcpy(&t, bytes->data() + g.headerLength + i * g.recordLength, 4);
        c.times.push_back(t);
    }
    return c;
}

bool waitForRecords(const std::string& path, int32_t count, double seconds) {
    const double deadline = now() + seconds;
    // The whole file is reread every 50 ms, and an unreadable file counts as zero records.
    while (readDataFile(path).count < count) {
        if (now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

RadiometerStatus radiometerStatus(uint16_t port) {
    RadiometerStatus s;
    const auto e = sim::e2e::exchange(port, sim::e2e::request(1 /* GET_GROUP_INFO */));
    // The reply must be at least 6 bytes and echo code 1. The time is taken from bytes 1 to 4 and
    // the mode from the last byte; any other reply leaves ok false.
    if (e.reply.size() < 6 || e.reply[0] != 1) return s;
    std::memcpy(&s.time, e.reply.data() + 1, 4);
    s.mode = e.reply.back();
    s.ok = true;
    return s;
}

bool sendCommand(uint16_t port, uint8_t code) {
    const auto e = sim::e2e::exchange(port, sim::e2e::request(code));
    // Success means the reply's first byte echoes the command code.
    return !e.reply.empty() && e.reply[0] == code;
}

int32_t stampOf(int y, int mo, int d, int h, int mi, int s) { return encodeTimestamp({y, mo, d, h, mi, s}); }

} // namespace kalto::run::e2e
