/*
 * Checks that opening, moving and deleting wait and retry while a file is busy. The file may be
 * locked by another process through ChildHolder or held open by another thread of this one. A
 * one-second hold is outlasted silently. A three-second hold ends in a single code 32 entry and
 * leaves the file's contents untouched.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include "fileio/child_holder.h"
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;
using namespace std::chrono_literals;

namespace {
const std::string kRoutine = "Test --> TTest::Run";
}

TEST_F(FilesTest, FileHeldByAnotherProcessForOneSecondIsOpenedAfterRetries) {
    const std::string name = dir / "shared.dat";
    writeAll(name, "data");
    // The child holds an exclusive flock for one second, so the open must keep retrying until the
    // lock is gone. An empty log shows that the waiting produced no entry.
    ChildHolder child(name, 1000ms);
    ASSERT_TRUE(child.holding());
    EXPECT_EQ(files.Check_File_Access(name), 32);
    const FileHandle h = files.Open_File(kRoutine, name, "r+b");
    EXPECT_NE(h, kInvalidHandle);
    files.Close_File(h);
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, FileHeldByAnotherProcessForThreeSecondsFailsWithOneEntryAndKeepsItsData) {
    const std::string name = dir / "shared.dat";
    writeAll(name, "keep");
    // Three seconds outlasts the retries, yet all those attempts produce only one entry.
    ChildHolder child(name, 3000ms);
    ASSERT_TRUE(child.holding());
    // A truncating open must not touch a file it could not lock.
    EXPECT_EQ(files.Open_File(kRoutine, name, "w+b"), kInvalidHandle);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_NE(log().find("File: " + name + "\r\nCreateFile Error Message (Code=32): The process cannot access the "
                         "file because it is being used by another process.\r\n"),
              std::string::npos);
    EXPECT_EQ(readAll(name), "keep");
}

// While one thread waits for a file, a thread of this process holding it can still close
// it: the waits between attempts do not hold the table lock.
TEST_F(FilesTest, WaitingOpenerGetsTheFileOnceThisProcessClosesIt) {
    const std::string name = dir / "mine.dat";
    writeAll(name, "1");
    const FileHandle held = files.Open_File("Unit --> TA::Hold", name, "rb");
    ASSERT_NE(held, kInvalidHandle);
    std::atomic<bool> closed{false};
    std::thread closer([&] {
        std::this_thread::sleep_for(300ms);
        closed = true;
        files.Close_File(held);
    });
    const FileHandle h = files.Open_File(kRoutine, name, "r+b");
    // The open returned only after the closer ran. This shows it waited while Close_File was still
    // able to proceed on the other thread.
    EXPECT_TRUE(closed);
    EXPECT_NE(h, kInvalidHandle);
    closer.join();
    files.Close_File(h);
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, MoveAndDeleteWaitForAnOpenFile) {
    const std::string name = dir / "busy.dat";
    writeAll(name, "payload");
    // Step 0 waits on a move and step 1 waits on a delete. The rename puts the file back before
    // step 1.
    for (int step = 0; step < 2; ++step) {
        const FileHandle held = files.Open_File("Unit --> TA::Hold", name, "rb");
        ASSERT_NE(held, kInvalidHandle);
        std::atomic<bool> closed{false};
        std::thread closer([&] {
            std::this_thread::sleep_for(300ms);
            closed = true;
            files.Close_File(held);
        });
        if (step == 0) {
            EXPECT_TRUE(files.Move_File(name, dir / "moved.dat", kRoutine, false));
            EXPECT_TRUE(closed);
            EXPECT_EQ(readAll(dir / "moved.dat"), "payload");
            std::rename((dir / "moved.dat").c_str(), name.c_str());
        } else {
            EXPECT_TRUE(files.Delete_File(kRoutine, name));
            EXPECT_TRUE(closed);
            EXPECT_FALSE(pathExists(name));
        }
        closer.join();
    }
    // Waiting that ends in success writes no entry.
    EXPECT_FALSE(logExists());
}
