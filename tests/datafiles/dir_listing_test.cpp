/*
 * Tests `walkDirectoryTree` against real directories and symbolic links created in scratch
 * directories. The walk hands each directory path to a callback, always with a trailing slash, and
 * visits parents before their subdirectories in name order. It goes into subdirectories only when
 * asked to, and it stops as soon as the callback returns false. A directory reached again through
 * a link is not visited a second time.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include "datafiles/dir_listing.h"
#include "test_support.h"

namespace kalto {
namespace {

// The path is single-quoted for the shell, and `-p` also creates any missing parents.
void makeDirectory(const std::string& path) { ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0); }
void makeLink(const std::string& target, const std::string& link) { ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0); }

// Each visited path is recorded relative to `top`, so the top itself appears as "". The callback
// stops after 100 entries, so a walk that loops cannot run forever.
std::vector<std::string> walked(const std::string& top, bool includeSubDirectories) {
    std::vector<std::string> seen;
    walkDirectoryTree(top, includeSubDirectories, [&](const std::string& d) {
        seen.push_back(d.substr(top.size()));
        return seen.size() < 100; // a walk that went round would stop here
    });
    return seen;
}

TEST(DirectoryWalk, ParentsComeBeforeTheirSubDirectoriesInNameOrder) {
    test::ScratchDir dir;
    for (const char* d : {"b/x", "a/y", "a/x/deep"}) makeDirectory(dir / d);
    test::writeBytes(dir / "a/file", {1});
    // Depth-first in name order: all of "a/" and its subtree comes before "b/". Plain files such
    // as "a/file" are never handed to the callback.
    EXPECT_EQ(walked(dir.path(), true),
              (std::vector<std::string>{"", "a/", "a/x/", "a/x/deep/", "a/y/", "b/", "b/x/"}));
    // Without subdirectories, only the top is visited.
    EXPECT_EQ(walked(dir.path(), false), std::vector<std::string>{""});
}

TEST(DirectoryWalk, TopWithoutTrailingSlashGetsOne) {
    test::ScratchDir dir;
    makeDirectory(dir / "a");
    std::vector<std::string> seen;
    std::string top = dir.path();
    // Removing the trailing slash from the top does not change what is reported: every visited
    // path still ends in '/'.
    top.pop_back();
    walkDirectoryTree(top, true, [&](const std::string& d) {
        seen.push_back(d);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{dir.path(), dir / "a/"}));
}

TEST(DirectoryWalk, LinksBackToParentsAreNotWalkedAgain) {
    test::ScratchDir dir;
    makeDirectory(dir / "a/b");
    makeLink("../..", dir / "a/b/up");    // the top
    makeLink(".", dir / "a/b/self");      // itself
    makeLink("../b", dir / "a/b/again");  // itself by another way
    // All three links resolve to directories already walked (the top, or "a/b/" itself), so none
    // of them adds an entry.
    EXPECT_EQ(walked(dir.path(), true), (std::vector<std::string>{"", "a/", "a/b/"}));
}

TEST(DirectoryWalk, LinkedDirectoryElsewhereIsWalkedOnce) {
    test::ScratchDir dir, disk;
    makeDirectory(dir / "data");
    makeDirectory(disk / "campaign");
    makeLink(disk / "campaign", dir / "data/first");
    makeLink(disk / "campaign", dir / "data/second");
    makeLink(dir.path(), disk / "campaign/home"); // and back into the tree
    // Both links lead to the same outer directory, so it is walked once under "first", which sorts
    // before "second". Its link back to the top is skipped.
    EXPECT_EQ(walked(dir.path(), true), (std::vector<std::string>{"", "data/", "data/first/"}));
}

TEST(DirectoryWalk, StopsWhenTheVisitSaysSo) {
    test::ScratchDir dir;
    for (const char* d : {"a/x", "b"}) makeDirectory(dir / d);
    std::vector<std::string> seen;
    walkDirectoryTree(dir.path(), true, [&](const std::string& d) {
        seen.push_back(d.substr(dir.path().size()));
        // Returning false at "a/" ends the whole walk, so neither "a/x/" nor "b/" is visited.
        return d != dir / "a/";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a/"}));
}

} // namespace
} // namespace kalto
