/*
 * Checks the allocation hook that makes chosen requests fail, and its counts of requests and live
 * blocks. An open-ended failure setting lasts until it is lifted, so the fixture's teardown lifts
 * it even when a test stops early.
 */
#include "platform/pc/alloc.h"

#include <gtest/gtest.h>

namespace {
struct AllocHook : ::testing::Test {
    void TearDown() override { platform::allow_allocations(); }
};
}  // namespace

TEST_F(AllocHook, FailsTheChosenAllocationsOnly) {
    // The first argument is how many requests still succeed, the second how many then fail: a and
    // b pass, c is refused, d passes.
    platform::fail_allocations(2, 1);
    void* a = platform::allocate(10);
    void* b = platform::allocate(10);
    void* c = platform::allocate(10);
    void* d = platform::allocate(10);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    platform::release(a);
    platform::release(b);
    platform::release(c);
    platform::release(d);
}

TEST_F(AllocHook, FailsEverythingUntilAllowedAgain) {
    platform::fail_allocations(0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(platform::allocate(1), nullptr);
    platform::allow_allocations();
    void* p = platform::allocate(1);
    EXPECT_NE(p, nullptr);
    platform::release(p);
}

TEST_F(AllocHook, CountsRequestsAndLiveBlocks) {
    long made = platform::allocations_made();
    long live = platform::blocks_live();
    void* p = platform::allocate(0);  // a real block even for 0 bytes
    ASSERT_NE(p, nullptr);
    platform::fail_allocations(0, 1);
    EXPECT_EQ(platform::allocate(5), nullptr);
    // A refused request counts as made too, so the 0-byte and the 5-byte requests add 2, while
    // live blocks rise by 1.
    EXPECT_EQ(platform::allocations_made(), made + 2);
    EXPECT_EQ(platform::blocks_live(), live + 1);
    platform::release(p);
    platform::release(nullptr);
    EXPECT_EQ(platform::blocks_live(), live);
}
