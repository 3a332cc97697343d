/*
 * Tests for mapping radiometer paths to host paths and back, and for the rule deciding which
 * remote directories may be changed. They fix how backslash paths split and join, which fetched
 * names land below the host directory and which are refused, and what counts as one safe host
 * name. They also cover how upload names are formed and when a password is needed or no access
 * applies.
 */
#include <gtest/gtest.h>
#include "filetransfer/change_rights.h"
#include "filetransfer/remote_names.h"

namespace kalto::filetransfer {
namespace {

namespace fs = std::filesystem;

TEST(RemoteNames, PathsSplitAtBackslashesAndJoinWithOne) {
    EXPECT_EQ(splitRemotePath("C:\\KALTO_R\\DATA"), (std::vector<std::string>{"C:", "KALTO_R", "DATA"}));
    EXPECT_EQ(splitRemotePath("C:\\"), (std::vector<std::string>{"C:"}));
    // A trailing backslash adds no empty part, but a doubled one yields an empty component.
    EXPECT_EQ(splitRemotePath("C:\\A\\\\B"), (std::vector<std::string>{"C:", "A", "", "B"}));
    // A base that already ends in a backslash gets no second one.
    EXPECT_EQ(joinRemote("C:\\", "X.IWV"), "C:\\X.IWV");
    EXPECT_EQ(joinRemote("C:\\DATA", "X.IWV"), "C:\\DATA\\X.IWV");
    EXPECT_EQ(remoteLeaf("C:\\DATA\\X.IWV"), "X.IWV");
}

struct FetchCase {
    const char* selected;
    const char* remote;
    const char* expected; // relative to the host directory; nullptr: refused
};

TEST(RemoteNames, FetchedFilesLandBelowTheHostDirectoryOrAreRefused) {
    // The selected directory's last component becomes the top host directory. The prefix is
    // matched without letter case and the host path takes the remote's spelling, so the second
    // case lands in data/SUB. A drive-root selection keeps the whole path below the drive.
    const FetchCase cases[] = {
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\X.IWV", "DATA/X.IWV"},
        {"C:\\KALTO_R\\DATA\\", "c:\\kalto_r\\data\\SUB\\Y.LIW", "data/SUB/Y.LIW"},
        {"C:\\", "C:\\KALTO_R\\LOG\\A.LOG", "KALTO_R/LOG/A.LOG"},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\..\\..\\..\\etc\\passwd", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\..", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\.", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\/etc/passwd", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\a/../../b", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\D:\\X", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\\\X", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA\\X\x01.IWV", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\DATA", nullptr},
        {"C:\\KALTO_R\\DATA", "D:\\KALTO_R\\DATA\\X.IWV", nullptr},
        {"C:\\KALTO_R\\DATA", "C:\\KALTO_R\\OTHER\\X.IWV", nullptr},
        {"C:\\KALTO_R\\DATA", "/etc/passwd", nullptr},
        {"C:\\KALTO_R\\DATA", "", nullptr},
        {"KALTO_R\\DATA", "KALTO_R\\DATA\\X", nullptr},
    };
    const fs::path host = "/host/dir";
    // A null expected means refusal. That covers parent or current steps, "/" inside a name, a
    // drive or empty component after the prefix, a control character, and the selected directory
    // itself. It also covers another drive, a sibling directory, a non-radiometer path, an empty
    // name and a selection without a drive.
    for (const auto& c : cases) {
        const auto target = fetchTarget(host, c.selected, c.remote);
        if (c.expected) {
            ASSERT_TRUE(target) << c.remote;
            EXPECT_EQ(*target, host / c.expected) << c.remote;
        } else {
            EXPECT_FALSE(target) << c.remote << " -> " << (target ? target->string() : "");
        }
    }
}

TEST(RemoteNames, SafeNamesAreSingleHostNames) {
    // Leading or trailing dots are fine unless the whole name is "." or ".."; separators, a drive
    // prefix and control characters are not.
    for (const char* good : {"X.IWV", "a b", "~x", "..x", "x.."}) EXPECT_TRUE(isSafeName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:", "a\tb", "\x7f"}) EXPECT_FALSE(isSafeName(bad)) << bad;
}

TEST(RemoteNames, UploadNamesKeepTheChosenDirectoryBelowTheRadiometerDirectory) {
    // The host file's path relative to the host base is appended with backslashes, so TREE and SUB
    // follow C:\IN; with the base at /h/TREE, only A.BIN remains.
    EXPECT_EQ(uploadRemoteName("C:\\IN", "/h", "/h/TREE/SUB/A.BIN"), "C:\\IN\\TREE\\SUB\\A.BIN");
    EXPECT_EQ(uploadRemoteName("C:\\", "/h/TREE", "/h/TREE/A.BIN"), "C:\\A.BIN");
    // A backslash inside a host name would read as a separator on the radiometer, so no name is
    // produced.
    EXPECT_FALSE(uploadRemoteName("C:\\IN", "/h", "/h/TREE/back\\slash.txt")) << "cannot be one radiometer name";
}

} // namespace
} // namespace kalto::filetransfer


namespace kalto::filetransfer {
namespace {

TEST(ChangeRights, OnlyTheHomeDirectoryNeedsThePasswordAndABlockedHostNothingAtAll) {
    struct Case {
        bool blocked;
        const char* dir;
        bool authorised;
        ChangeCheck expected;
    };
    const Case cases[] = {
        {false, "C:\\KALTO_R\\DATA", false, ChangeCheck::Allowed},
        {false, "C:\\KALTO_R", false, ChangeCheck::NeedsPassword},
        {false, "c:\\kalto_r\\", false, ChangeCheck::NeedsPassword},
        {false, "C:\\KALTO_R", true, ChangeCheck::Allowed},
        {false, "D:\\KALTO_R", false, ChangeCheck::Allowed},
        {true, "C:\\KALTO_R\\DATA", true, ChangeCheck::NoAccess},
    };
    // A blocked host gets NoAccess even when authorised. Otherwise only the home directory itself,
    // matched without letter case or trailing backslash, needs the password unless authorised; the
    // same path on another drive is allowed.
    for (const auto& c : cases) EXPECT_EQ(checkRemoteChange(c.blocked, c.dir, "C:\\KALTO_R", c.authorised), c.expected) << c.dir;
}

} // namespace
} // namespace kalto::filetransfer
