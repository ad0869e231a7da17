/*
 * Exercises fibers that hand control to each other explicitly on a single thread. The thread must
 * first be converted into a fiber, so that there is something to switch back to. One test passes
 * control round a ring of fibers, another bounces between two, and both check that stacks and
 * shared data survive the switches. Since just one fiber runs at a time, the shared structures
 * need no lock. The death tests cover what must end the process.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kGuestThreads = 32;
constexpr int kLaps = 50;

// Shared by the main fiber and the ring members, and reached through each Member. The fibers array
// must be complete before the first switch, because every member looks up its successor there.
struct Ring {
    platform::Fiber* main = nullptr;
    platform::Fiber* fibers[kGuestThreads] = {};
    int visits[kGuestThreads] = {};
    std::vector<int> order;
    int laps = 0;
};

struct Member {
    Ring* ring;
    int index;
};

// Each member counts its visit, touches a buffer on its own stack across the
// switch (so a sanitizer that lost track of the stacks would object), and
// hands over to the next; the last one returns to the main fiber after a lap.
// Failures use EXPECT: returning from a fiber's entry ends the process.
void ring_member(void* param)
{
    Member* m = static_cast<Member*>(param);
    Ring* r = m->ring;
    char local[512];
    // The loop never ends, so a member is always suspended inside fiber_switch when the test
    // destroys it.
    for (;;) {
        // Filled with the member's own index, so a write by another fiber into this stack shows up
        // after the switch.
        std::memset(local, m->index, sizeof local);
        r->visits[m->index]++;
        r->order.push_back(m->index);
        platform::StackRange stack;
        EXPECT_TRUE(platform::current_stack(stack));
        // The address of the current frame has to lie within the reported range, which shows that
        // the query describes the fiber's stack and not the one the thread started on.
        auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        EXPECT_TRUE(here > stack.low && here < stack.high);
        // Member 31 has no successor, as 31 + 1 is not below 32, so it goes back to main.
        platform::Fiber* next = m->index + 1 < kGuestThreads ? r->fibers[m->index + 1] : r->main;
        EXPECT_EQ(platform::fiber_current(), r->fibers[m->index]);
        // Returns in the next lap, when the previous member, or main for member 0, switches here
        // again.
        platform::fiber_switch(next);
        bool intact = true;
        for (char c : local) intact = intact && c == static_cast<char>(m->index);
        EXPECT_TRUE(intact) << "fiber " << m->index;
    }
}

TEST(Fiber, ThirtyTwoFibersSwitchInARing)
{
    Ring ring;
    ring.main = platform::fiber_convert_thread();
    ASSERT_NE(ring.main, nullptr);
    EXPECT_EQ(platform::fiber_convert_thread(), ring.main);
    EXPECT_EQ(platform::fiber_current(), ring.main);

    // The fibers keep pointers into this array, so it must stay in place for as long as they run.
    Member members[kGuestThreads];
    for (int i = 0; i < kGuestThreads; ++i) {
        members[i] = {&ring, i};
        ring.fibers[i] = platform::fiber_create(256 * 1024, ring_member, &members[i]);
        ASSERT_NE(ring.fibers[i], nullptr);
    }
    for (int lap = 0; lap < kLaps; ++lap) {
        // A single switch runs a whole lap: 0, 1 and so on up to 31, then back here.
        platform::fiber_switch(ring.fibers[0]);
        EXPECT_EQ(platform::fiber_current(), ring.main);
    }
    for (int i = 0; i < kGuestThreads; ++i) EXPECT_EQ(ring.visits[i], kLaps);
    ASSERT_EQ(ring.order.size(), size_t(kGuestThreads * kLaps));
    // Visit k belongs to member k % 32; visit 33, for instance, is member 1 in the second lap.
    for (size_t k = 0; k < ring.order.size(); ++k) EXPECT_EQ(ring.order[k], int(k % kGuestThreads));

    EXPECT_FALSE(platform::fiber_destroy(ring.main));  // running
    for (platform::Fiber* f : ring.fibers) EXPECT_TRUE(platform::fiber_destroy(f));
    EXPECT_TRUE(platform::fiber_destroy(nullptr));
}

struct PingPong {
    platform::Fiber* main;
    platform::Fiber* worker;
    int value = 0;
};

void ping(void* param)
{
    auto* p = static_cast<PingPong*>(param);
    for (;;) {
        // Reads and writes the value through a pointer held on the worker's stack, which has to
        // survive each switch.
        p->value *= 2;
        platform::fiber_switch(p->main);
    }
}

TEST(Fiber, ValuesSurviveRepeatedSwitchesAndStacksAreApart)
{
    PingPong p;
    p.main = platform::fiber_convert_thread();
    ASSERT_NE(p.main, nullptr);
    p.worker = platform::fiber_create(0, ping, &p);
    ASSERT_NE(p.worker, nullptr);
    int expect = 1;
    p.value = 1;
    for (int i = 0; i < 20; ++i) {
        platform::fiber_switch(p.worker);
        expect *= 2;
        // Doubling 20 times from 1 ends at 1048576, well inside an int.
        EXPECT_EQ(p.value, expect);
    }
    platform::StackRange mine;
    ASSERT_TRUE(platform::current_stack(mine));
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    EXPECT_TRUE(here > mine.low && here < mine.high);
    EXPECT_TRUE(platform::fiber_destroy(p.worker));
}

TEST(Fiber, CreateRejectsMissingEntryAndAbsurdStack)
{
    EXPECT_EQ(platform::fiber_create(4096, nullptr, nullptr), nullptr);
    // 1 << 40 bytes is one tebibyte of stack, which must be refused with null and not end the
    // process.
    EXPECT_EQ(platform::fiber_create(size_t(1) << 40, ping, nullptr), nullptr);
}

TEST(FiberDeathTest, EntryThatReturnsEndsTheProcess)
{
    EXPECT_DEATH(
        {
            platform::Fiber* main = platform::fiber_convert_thread();
            (void)main;
            platform::Fiber* f = platform::fiber_create(0, [](void*) {}, nullptr);
            platform::fiber_switch(f);
        },
        "entry routine returned");
}

#if defined(CORV_SANITIZE)
platform::Fiber* s_overflow_main;
// Index 40 lies past the 32-byte buffer. It is volatile so the compiler cannot work the write out
// in advance.
volatile int s_overflow_index = 40;

void overflow_after_switch(void*)
{
    char buf[32];
    std::memset(buf, 0, sizeof buf);
    platform::fiber_switch(s_overflow_main);
    char* volatile p = buf;  // out of the undefined-behaviour checker's sight
    p[s_overflow_index] = 1;
    platform::fiber_switch(s_overflow_main);
}

// The sanitizer must still know a fiber's frames after it was switched out
// and back in.
TEST(FiberDeathTest, SanitizerSeesOverflowOnAResumedFiber)
{
    // The first switch runs the fiber up to its switch back; the second resumes it and reaches the
    // write.
    EXPECT_DEATH(
        {
            s_overflow_main = platform::fiber_convert_thread();
            platform::Fiber* f = platform::fiber_create(0, overflow_after_switch, nullptr);
            platform::fiber_switch(f);
            platform::fiber_switch(f);
        },
        "stack-buffer-overflow");
}
#endif

}  // namespace
