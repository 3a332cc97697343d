#pragma once
// Running a measurement end to end: kalto-tool send-batch as a process next to kalto-sim,
// definition files written for the test, and the data files read back.
#include <sys/types.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "measdef/measurement_definition.h"

namespace kalto::run::e2e {

// kalto-tool with its standard output read line by line while it runs.
class ToolProcess {
public:
    ToolProcess(const std::string& workdir, std::vector<std::string> args);
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // Waits for the `occurrence`th line that contains `text`; false at the timeout or at
    // the end of output.
    bool waitForLine(const std::string& text, double seconds, int occurrence = 1);
    // Waits for the exit; the exit code, or nullopt at the timeout.
    std::optional<int> finish(double seconds);
    void signal(int number);
    const std::vector<std::string>& lines() const { return lines_; }
    std::string errors();
    int count(const std::string& text) const;

private:
    bool readSome(double seconds);
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    std::string partial_;
    std::string errors_;
    std::vector<std::string> lines_;
    std::optional<int> exit_;
};

// A scratch working directory, removed afterwards.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }
    std::vector<std::string> namesIn(const std::string& sub) const;

private:
    std::string path_;
};

void writeConfig(const std::string& workdir, bool autoAscii);
void writeMdf(const std::string& path, const MeasurementDefinition& d, int32_t version = kMdfVersion);
void writeMbf(const std::string& path, const std::vector<std::string>& mdfPaths, int32_t repetition);

// A definition that runs for `seconds` (limited) or without end (seconds 0), with both
// sample kinds every `integration` choice (7: 60 s).
MeasurementDefinition definition(const char* base, int32_t seconds, int32_t integration = 7);

struct DataFileContent {
    bool valid = false;
    bool consistent = false;
    int32_t count = 0;
    std::vector<int32_t> times;
};
DataFileContent readDataFile(const std::string& path);
// Waits until the data file at `path` holds at least `count` records.
bool waitForRecords(const std::string& path, int32_t count, double seconds);

// The radiometer time and operating mode, as GET_GROUP_INFO reports them (6 receivers,
// the simulator's default).
struct RadiometerStatus {
    bool ok = false;
    int32_t time = 0;
    uint8_t mode = 0;
};
RadiometerStatus radiometerStatus(uint16_t port);
bool sendCommand(uint16_t port, uint8_t code);

int32_t stampOf(int y, int mo, int d, int h, int mi, int s);

} // namespace kalto::run::e2e
