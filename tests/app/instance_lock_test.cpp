/*
 * Checks the single-instance lock on a file named DualPolRadiometerSoftware in a given directory.
 * A second holder in the same process, or a lock held by another process, is not the first
 * instance. The default directory comes from XDG_RUNTIME_DIR, or /tmp/ without it.
 */
#include <chrono>
#include <gtest/gtest.h>
#include "app/instance_lock.h"
#include "fileio/child_holder.h"
#include "fileio/temp_dir.h"

using namespace kalto;
using namespace kalto::testing;
using namespace std::chrono_literals;

TEST(InstanceLock, SecondHolderIsNotTheFirstInstanceUntilTheFirstEnds) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    auto first = std::make_unique<InstanceLock>(dir.path());
    EXPECT_TRUE(first->firstInstance());
    EXPECT_EQ(first->path(), dir / "DualPolRadiometerSoftware");
    {
        InstanceLock second(dir.path());
        EXPECT_FALSE(second.firstInstance());
    }
    // Destroying the first holder releases the lock, so a later holder becomes the first instance.
    first.reset();
    InstanceLock third(dir.path());
    EXPECT_TRUE(third.firstInstance());
}

TEST(InstanceLock, HeldByAnotherProcess) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    // The lock file is created before another process holds it.
    writeAll(dir / "DualPolRadiometerSoftware", "");
    ChildHolder other(dir / "DualPolRadiometerSoftware", 10s);
    ASSERT_TRUE(other.holding());
    InstanceLock mine(dir.path());
    EXPECT_FALSE(mine.firstInstance());
}

TEST(InstanceLock, DefaultDirectoryIsTheRuntimeDirectory) {
    // The variable is saved and restored so later tests in the process see it unchanged.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string keep = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(InstanceLock::defaultDirectory(), "/run/user/4242/");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLock::defaultDirectory(), "/tmp/");
    if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}
