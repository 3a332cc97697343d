// Runs the real kalto-tool binary on MDF files.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "measdef/mdf_codec.h"
#include "measdef_support.h"

using namespace kalto;
using namespace kalto::measdef_test;

namespace {

// exitCode stays -1 when popen fails or the tool does not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the tool through the shell with its paths in single quotes; stdout is read from the pipe
// until fread returns 0, while stderr goes to a file in the scratch directory because popen
// captures only stdout.
ToolRun runTool(const ScratchDir& dir, const std::string& mdf) {
    const std::string errFile = dir.file("stderr.txt");
    const std::string command = std::string("'") + KALTO_TOOL_PATH + "' --workdir '" + dir.path() + "' mdf-dump '" +
                                mdf + "' 2>'" + errFile + "'";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    // pclose returns a wait status, so the exit code is taken only when WIFEXITED holds.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<uint8_t> err = readAll(errFile);
    run.err.assign(err.begin(), err.end());
    return run;
}

} // namespace

// The tool's stdout must equal dumpMdf's lines joined with "\n"; the fragments below check field 8
// for a triggered start, a text containing a space and a dot, the nine-word astro block and a
// single sky-tip angle.
TEST(MdfDumpTool, PrintsEveryFieldOfAStoredFile) {
    ScratchDir dir;
    MeasurementDefinition d;
    d.scanType = kAstroTracking;
    d.startMode = 1;
    d.startTime = 99792000;
    d.filenameAsEntered = "ToolRun 7.BRT";
    d.skyTipAngles = {12.5f};
    writeAll(dir.file("A.MDF"), encodeMdf(d));
    const ToolRun run = runTool(dir, dir.file("A.MDF"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    for (const std::string& line : dumpMdf(d)) expected += line + "\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(run.out.find("\n8: 99792000\n9: 1\n10: 1\n11c: 0\n11d: 9\n12: 0\n13: ToolRun 7.BRT\n14: 2\n15.1: 10\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("\n15.9: 2\n16: 0\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n18: 1\n19.1: 12.5\n20: 0\n"), std::string::npos);
}

TEST(MdfDumpTool, RefusesMissingOldAndDamagedFiles) {
    ScratchDir dir;
    writeAll(dir.file("OLD.MDF"), {0xBC, 0x02, 0, 0});
    std::vector<uint8_t> cut = encodeMdf(MeasurementDefinition{});
    // A cut at 20 bytes stops inside field 4, whose text runs from 16 to 25.
    cut.resize(20);
    writeAll(dir.file("CUT.MDF"), cut);
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"NONE.MDF", "no such file"},
        {"OLD.MDF", "MDF version 700"},
        {"CUT.MDF", "refused: the file ends inside field 4 (base filename)"},
    };
    // Each failure must exit with 1, print nothing on stdout and name its reason on stderr.
    for (const Case& c : cases) {
        const ToolRun run = runTool(dir, dir.file(c.file));
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_TRUE(run.out.empty()) << c.file;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.file << ": " << run.err;
    }
}
