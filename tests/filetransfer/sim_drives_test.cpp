/*
 * End-to-end transfer tests against the simulator's radiometer through SimRig, plus direct checks
 * on the simulator's drive store. They send a tree and fetch it back byte for byte, and fetch from
 * a radiometer serving hostile names while checking that nothing escapes the host directory. They
 * also confirm that RemoteFiles refuses names that would leave its drive root.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <thread>
#include "copy_support.h"
#include "filetransfer/file_copy.h"
#include "link/link_test_support.h"
#include "sim_rig.h"

namespace kalto::filetransfer {
namespace {

namespace fs = std::filesystem;
using kalto::sim::RemoteFiles;
using kalto::sim::test::TempDir;
using test::SimRig;

TEST(SimFileTransfer, ATreeSentAndFetchedBackIsIdentical) {
    SimRig rig;
    const fs::path tree = rig.host.path() / "out" / "TREE";
    // The tree mixes a file one chunk plus three bytes long, an empty file, and an exact-chunk
    // file two levels down, covering the chunked copy's boundaries.
    rig.host.write(tree / "A.BIN", test::pattern(kChunkSize + 3, 1));
    rig.host.write(tree / "EMPTY", {});
    rig.host.write(tree / "SUB" / "B.TXT", test::pattern(1234, 2));
    rig.host.write(tree / "SUB" / "DEEP" / "C.DAT", test::pattern(kChunkSize, 3));
    // The uploaded tree keeps its own name, so it appears as TREE below C:\KALTO_R\IN.
    const CopySummary sent = rig.copy.run(planUploadDirectory(tree, "C:\\KALTO_R\\IN", true), nullptr);
    EXPECT_EQ(sent.copied, 4);
    EXPECT_EQ(sent.failed, 0);

    const auto listing = rig.files.listFiles("C:\\KALTO_R\\IN\\TREE", true);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size(), 4u);
    // Fetching the listing into back puts the files under back/TREE, since the selected
    // directory's last component is kept.
    const CopySummary fetched =
        rig.copy.run(planFetchListing(*listing, "C:\\KALTO_R\\IN\\TREE", rig.host.path() / "back"), nullptr);
    EXPECT_EQ(fetched.copied, 4);
    const auto names = rig.host.filesBelow(tree);
    EXPECT_EQ(rig.host.filesBelow(rig.host.path() / "back" / "TREE"), names);
    for (const auto& name : names)
        EXPECT_EQ(test::HostDir::read(rig.host.path() / "back" / "TREE" / name), test::HostDir::read(tree / name))
            << name;
}

TEST(SimFileTransfer, AHostileRadiometersNamesAreRefusedAndNothingLandsOutside) {
    SimRig rig(true);
    const auto view = rig.files.changeDirectory("C:\\KALTO_R\\DATA");
    ASSERT_TRUE(view);
    std::vector<std::string> names;
    for (const auto& f : view->files) names.push_back(f.name);
    const fs::path hostDir = rig.host.path() / "in";
    // The names come from the hostile directory view; refused ones count as failures without
    // stopping the rest.
    const CopySummary selected = rig.copy.run(planFetchFiles(names, "C:\\KALTO_R\\DATA", hostDir), nullptr);
    EXPECT_EQ(selected.copied, 6) << "the three hours of water files";
    EXPECT_EQ(selected.failed, 5);

    const auto listing = rig.files.listFiles("C:\\KALTO_R\\DATA", true);
    ASSERT_TRUE(listing);
    const CopySummary tree = rig.copy.run(planFetchListing(*listing, "C:\\KALTO_R\\DATA", hostDir), nullptr);
    EXPECT_EQ(tree.copied, 6);
    EXPECT_EQ(tree.failed, 6);
    // No host file may carry an ESC name, and nothing may reach the fixed path under /tmp.
    for (const auto& entry : fs::recursive_directory_iterator(rig.host.path()))
        EXPECT_EQ(entry.path().filename().string().find("ESC"), std::string::npos) << entry.path();
    EXPECT_FALSE(fs::exists("/tmp/ESCAPED.TXT"));
}

TEST(SimFileTransfer, TheSimulatorsDrivesKeepEveryNameInside) {
    TempDir outer;
    const fs::path root = outer.path() / "drives";
    // The store is rooted in a subdirectory, so anything created beside it would show up in outer.
    RemoteFiles files(root);
    files.seed(sim::test::kMorning, [](double) { return std::pair{15.0, 20.0}; });
    const std::vector<uint8_t> data = {'x'};
    const char* escapes[] = {"C:\\..\\ESC", "C:\\KALTO_R\\..\\..\\ESC", "E:\\ESC", "..\\ESC", "\\ESC", "ESC"};
    // Each escaping name is tried as write target, directory to delete, rename target and parent
    // for a new directory.
    for (const char* name : escapes) {
        EXPECT_FALSE(files.writeFile(name, data, false)) << name;
        EXPECT_FALSE(files.deleteDirectory(name)) << name;
        EXPECT_FALSE(files.rename("C:\\KALTO_R\\LOG", name)) << name;
        EXPECT_FALSE(files.addDirectory(name, "NEW")) << name;
    }
    // A new directory's name must be one plain component.
    for (const char* sub : {"..", ".", "", "A\\..\\..", "A/B"}) EXPECT_FALSE(files.addDirectory("C:\\", sub)) << sub;
    EXPECT_FALSE(files.deleteDirectory("C:\\")) << "a drive stays";
    EXPECT_FALSE(files.writeFile("C:\\KALTO_R\\X/../../Y", data, false)) << "\"/\" separates like \"\\\"";
    // After all the refused calls, outer must hold only the drives directory.
    for (const auto& entry : fs::directory_iterator(outer.path()))
        EXPECT_EQ(entry.path(), root) << "nothing beside the drives";
    // LOG still exists, so none of the renames above moved it.
    EXPECT_TRUE(fs::exists(root / "C" / "KALTO_R" / "LOG"));
}

} // namespace
} // namespace kalto::filetransfer
