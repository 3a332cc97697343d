// kalto-tool files against kalto-sim: what the radiometer's drives hold, trees sent and
// fetched back, the names of a hostile radiometer refused, a fetch cut off by a lost
// link, and the home directory behind the administrator password.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "sim_process.h"

namespace {

namespace fs = std::filesystem;
using kalto::sim::e2e::SimProcess;

// Files of kChunk plus a few bytes are the large ones sent and fetched below.
constexpr size_t kChunk = 9999500;

// exitCode stays -1 when popen fails or the tool did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string output; // standard output and error
};

// Different seeds give different contents, and the i >> 11 term shifts the pattern every 2048
// bytes. A byte-for-byte comparison therefore catches data written at the wrong place.
std::vector<char> bytes(size_t size, char seed) {
    std::vector<char> v(size);
    for (size_t i = 0; i < size; ++i) v[i] = static_cast<char>(i * 13 + seed + (i >> 11));
    return v;
}

// Parent directories are created first. Empty data makes an empty file.
void write(const fs::path& file, const std::vector<char>& data) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A missing file reads as an empty vector.
std::vector<char> read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FilesE2e : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kalto-files-e2e-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        sim_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The simulator's drives live under root/drives, and extra flags turn on the faults a test
    // needs. A test must call this before files(), which reads the simulator's port.
    void startSim(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--port", "0", "--files", drives().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        sim_ = std::make_unique<SimProcess>(args);
        ASSERT_NE(sim_->port(), 0);
    }
    // Windows paths in the arguments are wrapped in single quotes because the command goes through
    // the shell, which would otherwise eat the backslashes. Standard error is merged into the
    // output.
    ToolRun files(const std::string& args) const {
        const std::string command = std::string(KALTO_TOOL_BINARY) + " --workdir " + root_.string() +
                                    "/ files --radiometer 127.0.0.1:" + std::to_string(sim_->port()) + " " + args +
                                    " 2>&1";
        ToolRun run;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return run;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) run.output.append(buffer, n);
        const int status = ::pclose(p);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    fs::path drives() const { return root_ / "drives"; }
    // Lists only regular files, empty ones included, as sorted paths relative to dir, so two trees
    // can be compared directly.
    std::vector<std::string> filesBelow(const fs::path& dir) const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path().lexically_relative(dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_;
    std::unique_ptr<SimProcess> sim_;
};

// The home listing names the directory first and marks DATA as a sub-directory.
TEST_F(FilesE2e, ListingShowsSubDirectoriesThenPaddedFileLines) {
    startSim();
    const ToolRun home = files("ls 'C:\\KALTO_R'");
    ASSERT_EQ(home.exitCode, 0) << home.output;
    EXPECT_NE(home.output.find("C:\\KALTO_R\n"), std::string::npos) << home.output;
    EXPECT_NE(home.output.find("<DIR> DATA\n"), std::string::npos) << home.output;
    write(drives() / "C" / "KALTO_R" / "DATA" / "BIG.DAT", std::vector<char>(1234567, 'x'));
    const ToolRun data = files("ls 'C:\\KALTO_R\\DATA'");
    ASSERT_EQ(data.exitCode, 0);
    // The two literals join into one: the name padded with spaces, then the size with a dot every
    // three digits.
    EXPECT_NE(data.output.find("BIG.DAT        " "    1.234.567   "), std::string::npos) << data.output;
    EXPECT_NE(data.output.find("Number of files: 7/7"), std::string::npos) << data.output;
}

TEST_F(FilesE2e, ATreeSentAndFetchedBackIsIdentical) {
    startSim();
    const fs::path tree = root_ / "out" / "TREE";
    // One file a byte past kChunk, one small file in a sub-directory and one empty file. The
    // fetched tree must match in names and bytes.
    write(tree / "TWO_CHUNKS.BIN", bytes(kChunk + 1, 1));
    write(tree / "SUB" / "SMALL.TXT", bytes(100, 2));
    write(tree / "SUB" / "EMPTY", {});
    const ToolRun put = files("put -r " + tree.string() + " 'C:\\IN'");
    ASSERT_EQ(put.exitCode, 0) << put.output;
    EXPECT_NE(put.output.find("3 file(s) copied, 0 failed"), std::string::npos) << put.output;
    const ToolRun get = files("get -r 'C:\\IN\\TREE' " + (root_ / "back").string());
    ASSERT_EQ(get.exitCode, 0) << get.output;
    ASSERT_EQ(filesBelow(root_ / "back" / "TREE"), filesBelow(tree));
    for (const auto& name : filesBelow(tree)) EXPECT_EQ(read(root_ / "back" / "TREE" / name), read(tree / name)) << name;
}

// The simulator offers names that climb out of the target directory. The tool must refuse them,
// report them and exit with 1.
TEST_F(FilesE2e, AHostileRadiometersNamesAreRefusedAndReported) {
    startSim({"--hostile-file-names"});
    const ToolRun get = files("get -r 'C:\\KALTO_R\\DATA' " + (root_ / "in").string());
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_NE(get.output.find("6 file(s) copied, 6 failed"), std::string::npos) << get.output;
    EXPECT_NE(get.output.find("Refused radiometer name: C:\\KALTO_R\\DATA\\..\\..\\..\\ESCAPED.TXT"), std::string::npos);
    // No path anywhere under root may contain "ESC", so no refused file was written outside the
    // target directory either.
    for (const auto& e : fs::recursive_directory_iterator(root_))
        EXPECT_EQ(e.path().filename().string().find("ESC"), std::string::npos) << e.path();
}

// The simulator closes the link without a reply when RECEIVE_APPEND_FILE arrives. The fetch of
// LONG.DAT fails there, while the other file is still copied.
TEST_F(FilesE2e, ALostLinkInTheMiddleOfAFetchLeavesNoPartialFile) {
    startSim({"--close-without-reply", "--fault-commands", "RECEIVE_APPEND_FILE"});
    write(drives() / "C" / "KALTO_R" / "DATA" / "LONG.DAT", bytes(kChunk + 10, 3));
    write(root_ / "in" / "LONG.DAT", {'o', 'l', 'd'});
    const ToolRun get = files("get 'C:\\KALTO_R\\DATA\\LONG.DAT' 'C:\\KALTO_R\\DATA\\24050607.IWV' " +
                              (root_ / "in").string());
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_NE(get.output.find("1 file(s) copied, 1 failed"), std::string::npos) << get.output;
    EXPECT_NE(get.output.find("LONG.DAT"), std::string::npos) << get.output;
    // The local LONG.DAT keeps its earlier three bytes, so the cut-off transfer did not leave a
    // partial file in its place.
    EXPECT_EQ(read(root_ / "in" / "LONG.DAT"), (std::vector<char>{'o', 'l', 'd'}));
    EXPECT_EQ(filesBelow(root_ / "in"), (std::vector<std::string>{"24050607.IWV", "LONG.DAT"}));
}

// Deleting in DATA needs no password, but deleting directly in the home directory does. A refusal
// or a wrong password exits with 1 and leaves the file in place.
TEST_F(FilesE2e, DeletingInTheHomeDirectoryNeedsTheAdministratorPassword) {
    startSim();
    write(drives() / "C" / "KALTO_R" / "NOTE.TXT", bytes(5, 4));
    write(drives() / "C" / "KALTO_R" / "DATA" / "OTHER.TXT", bytes(5, 5));
    EXPECT_EQ(files("rm 'C:\\KALTO_R\\DATA\\OTHER.TXT'").exitCode, 0);
    EXPECT_FALSE(fs::exists(drives() / "C" / "KALTO_R" / "DATA" / "OTHER.TXT"));
    const ToolRun refused = files("rm 'C:\\KALTO_R\\NOTE.TXT'");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(fs::exists(drives() / "C" / "KALTO_R" / "NOTE.TXT"));
    EXPECT_EQ(files("--admin-password wrong rm 'C:\\KALTO_R\\NOTE.TXT'").exitCode, 1);
    EXPECT_EQ(files("--admin-password KALTOADMIN rm 'C:\\KALTO_R\\NOTE.TXT'").exitCode, 0);
    EXPECT_FALSE(fs::exists(drives() / "C" / "KALTO_R" / "NOTE.TXT"));
}

} // namespace
