/*
 * Tests the command queue TCommand, whose callback gets each entry's first byte on a thread other
 * than the test's and which refuses a code that is already waiting. Both tests hold the callback
 * on an event so that entries stay pending, then release it and wait for the queue to go idle.
 */
#include <gtest/gtest.h>
#include <vector>
#include "link/serial/tcommand.h"

namespace kalto {
namespace {

TEST(TCommand, AngleRequestIsQueuedOnceWhilePending) {
    ManualResetEvent release;
    std::mutex seenMutex;
    std::vector<uint8_t> seen;
    // The callback blocks until release is set, and the mutex guards seen because the callback
    // runs on another thread.
    TCommand queue([&](const TCommand::Entry& e) {
        release.wait();
        std::lock_guard lock(seenMutex);
        seen.push_back(e[0]);
    });
    // The entry counts as pending until the thread has processed it.
    EXPECT_TRUE(queue.Queue_Command(TCommand::kAngleRequest));
    int queued = 0;
    for (int i = 0; i < 5; ++i) queued += queue.Queue_Command(TCommand::kAngleRequest) ? 1 : 0;
    EXPECT_EQ(queued, 0);
    release.set();
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, std::vector<uint8_t>{TCommand::kAngleRequest});
}

TEST(TCommand, ProcessesEveryDifferentCodeInOrder) {
    ManualResetEvent release;
    std::vector<uint8_t> seen;
    std::mutex seenMutex;
    TCommand queue([&](const TCommand::Entry& e) {
        release.wait();
        std::lock_guard lock(seenMutex);
        seen.push_back(e[0]);
    });
    for (uint8_t code : {56, 7, 9}) EXPECT_TRUE(queue.Queue_Command(code));
    // Three distinct codes are all accepted, but the repeated 9 is refused while the first 9 is
    // still waiting in the callback.
    EXPECT_FALSE(queue.Queue_Command(9));
    release.set();
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    // Processed, a code can be queued again.
    EXPECT_TRUE(queue.Queue_Command(9));
    ASSERT_TRUE(queue.waitUntilIdle(std::chrono::seconds(10)));
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, (std::vector<uint8_t>{56, 7, 9, 9}));
}

} // namespace
} // namespace kalto
