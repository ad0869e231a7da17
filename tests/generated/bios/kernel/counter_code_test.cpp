// The counter records' verifiers and handlers as the synthetic BIOS image (tools/make_bios_image.py)
// plants them: each case runs once natively and once from RAM in the interpreter, and both passes
// leave the same registers, events, I/O, calls and stack words. A guest store into this code
// sends it to the interpreter, which runs what was written.
#include "irq_counter_fixture.h"
#include "planted_image.h"

#include <array>
#include <tuple>

namespace kernel_irq_test {
namespace {

constexpr uint32_t CODE_LO = 0x1A74, CODE_END = 0x1CA0;
constexpr uint32_t FRAME = 0x18, STACK_WORDS = 12;
using Outcome = RoutineTest::Outcome;
using IoAccess = RoutineTest::IoAccess;
using Call = RoutineTest::Call;

struct Pair {
    uint32_t k, line, verifier, handler;
};

constexpr Pair PAIRS[] = {
    {0, 4, 0x1B7C, 0x1C6C},
    {1, 5, 0x1B24, 0x1C38},
    {2, 6, 0x1ACC, 0x1C04},
    {3, 0, 0x1A74, 0x1BD0},
};

// What one pass leaves.
struct Pass {
    Outcome outcome{};
    std::array<uint32_t, 32> gpr{};
    std::vector<Event> events;
    uint32_t i_stat = 0;
    std::vector<std::tuple<bool, uint32_t, uint32_t>> io;    // write, address, value
    std::vector<std::pair<uint32_t, uint32_t>> rfe;          // ra, sp of each return from exception
    std::array<uint32_t, 12> stack{};                        // STACK - 0x18 up to STACK + 0x18
    bool operator==(const Pass&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pass& p)
{
    os << std::hex << "outcome " << int(p.outcome) << " v0 0x" << p.gpr[V0] << " sp 0x" << p.gpr[SP] << " ra 0x"
       << p.gpr[RA] << " i_stat 0x" << p.i_stat << " events";
    for (const Event& e : p.events)
        os << ' ' << e;
    os << " io";
    for (auto [w, a, v] : p.io)
        os << ' ' << (w ? 'w' : 'r') << ":0x" << a << "=0x" << v;
    os << " rfe";
    for (auto [ra, sp] : p.rfe)
        os << " ra 0x" << ra << " sp 0x" << sp;
    return os;
}

class CounterCodeTest : public KernelIrqTest {
protected:
    static void SetUpTestSuite() { image_ = planted_image::build(); }

    void SetUp() override
    {
        KernelIrqTest::SetUp();
        ASSERT_EQ(image_.size(), 0x80000u) << "tools/make_bios_image.py";
        stub(RETURN_FROM_EXCEPTION, {{}, {}, {}, true});
    }

    // RAM holds the planted code (the rig's ROM keeps zeros, so the interpreter runs it) or the
    // ROM's zeros (the native routines run).
    void load_code(bool planted)
    {
        for (uint32_t a = CODE_LO; a < CODE_END; a += 4)
            poke(a, planted ? planted_image::kernel_word(image_, a) : 0);
        dirty_ram_mark_executable_range(CODE_LO, CODE_END - CODE_LO);
        psx_kernel_bless_note_range(CODE_LO, CODE_END - CODE_LO);
    }

    // Runs entry with the lines, the counter's word and fresh registers; what the pass left. A
    // pass that may return with sp moved runs until control reaches STOP (resumed).
    Pass run(uint32_t entry, uint32_t k, uint32_t mask, uint32_t stat, uint32_t word, bool resumed = false)
    {
        calls.clear();
        io.clear();
        for (uint32_t r = 1; r < 32; ++r)
            ctx.gpr[r] = 0x01010101 * r;
        ctx.gpr[SP] = STACK;
        for (uint32_t i = 0; i < STACK_WORDS; ++i)
            poke(STACK - FRAME + 4 * i, 0xA0A00000 + i);
        poke(STACK + 0x14, STOP);  // the caller's frame: its saved ra
        i_mask = mask;
        i_stat = stat;
        poke(COUNTER_ACK_TABLE + 4 * k, word);
        Pass p;
        ctx.gpr[RA] = STOP;
        p.outcome = resumed ? resume(entry) : call(entry);
        std::copy(std::begin(ctx.gpr), std::end(ctx.gpr), p.gpr.begin());
        p.events = events();
        p.i_stat = i_stat;
        for (const IoAccess& a : io)
            p.io.emplace_back(a.write, a.address, a.value);
        for (const Call& c : calls_to(RETURN_FROM_EXCEPTION))
            p.rfe.emplace_back(c.ra, c.sp);
        for (uint32_t i = 0; i < STACK_WORDS; ++i)
            p.stack[i] = peek(STACK - FRAME + 4 * i);
        return p;
    }

    // The same case natively, then from RAM.
    void expect_same(uint32_t entry, uint32_t k, uint32_t mask, uint32_t stat, uint32_t word, Pass* native = nullptr)
    {
        load_code(false);
        KernelBlessStats before{}, after{};
        psx_kernel_bless_stats(&before);
        const Pass n = run(entry, k, mask, stat, word);
        psx_kernel_bless_stats(&after);
        EXPECT_GT(after.native_hits, before.native_hits) << "the native pass ran natively";
        load_code(true);
        psx_kernel_bless_stats(&before);
        const Pass r = run(entry, k, mask, stat, word);
        psx_kernel_bless_stats(&after);
        EXPECT_EQ(after.native_hits, before.native_hits) << "the pass from RAM was interpreted";
        EXPECT_EQ(r, n);
        if (native)
            *native = n;
    }

    static std::vector<uint8_t> image_;
};

std::vector<uint8_t> CounterCodeTest::image_;

TEST_F(CounterCodeTest, VerifiersMatchTheNativePass)
{
    struct Case {
        bool enabled, pending;
    };
    for (const Pair& p : PAIRS)
        for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
            SCOPED_TRACE(::testing::Message() << "counter " << p.k << " enabled " << c.enabled << " pending "
                                              << c.pending);
            const uint32_t bit = 1u << p.line;
            Pass native;
            expect_same(p.verifier, p.k, c.enabled ? ALL_LINES : ALL_LINES & ~bit, c.pending ? bit : 0, 1, &native);
            EXPECT_EQ(native.gpr[V0], c.enabled && c.pending ? 1u : 0u);
        }
}

TEST_F(CounterCodeTest, HandlersMatchTheNativePass)
{
    for (const Pair& p : PAIRS)
        for (uint32_t word : {0u, 1u}) {
            SCOPED_TRACE(::testing::Message() << "counter " << p.k << " word " << word);
            Pass native;
            expect_same(p.handler, p.k, ALL_LINES, ALL_LINES, word, &native);
            EXPECT_EQ(native.outcome, word ? Outcome::ESCAPED : Outcome::RETURNED);
            EXPECT_EQ(native.rfe.size(), word);
        }
}

// A CD reply (status 0x22, then zeros) stored through a stray pointer at 0x1B4E lands over the
// counter-1 verifier: the delay slot of the pending test and the frame's
// opening change. While the line is masked the verifier still returns 0 at its first test; with
// the line enabled and pending it delivers without a frame, saving ra at sp+0 and loading the
// caller's sp+0x14 into ra, and returns with sp raised by 0x18.
TEST_F(CounterCodeTest, AReplyStoredIntoTheCounterOneVerifierRunsAsWritten)
{
    constexpr uint32_t REPLY_AT = 0x1B4E;
    load_code(true);
    const uint8_t reply[8] = {0x22, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 8; ++i)
        psx_write_byte(psx::KSEG0 | (REPLY_AT + i), reply[i]);
    const uint32_t bit = 0x20;

    Pass masked = run(0x1B24, 1, ALL_LINES & ~bit, bit, 1);
    EXPECT_EQ(masked.outcome, Outcome::RETURNED);
    EXPECT_EQ(masked.gpr[V0], 0u);
    EXPECT_TRUE(masked.events.empty());
    EXPECT_EQ(masked.gpr[SP], STACK);

    Pass pending = run(0x1B24, 1, ALL_LINES, bit, 1, true);
    EXPECT_EQ(pending.outcome, Outcome::RETURNED) << pending;
    ASSERT_EQ(pending.events.size(), 1u);
    EXPECT_EQ(pending.events[0].event_class, 0xF2000001u);
    EXPECT_EQ(pending.events[0].spec, 0x05050505u) << "a1 is not set";
    EXPECT_EQ(peek(STACK), STOP) << "ra saved at sp+0";
    EXPECT_EQ(pending.gpr[SP], STACK + FRAME);
}

} // namespace
} // namespace kernel_irq_test
