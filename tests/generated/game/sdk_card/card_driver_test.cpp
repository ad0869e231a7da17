/*
 * Checks the card driver's start and stop routines, which patch a synthetic BIOS kernel.
 * Initialisation finds the kernel routines through the C0 and B0 tables, derives a hook address
 * from two instruction words, copies code fragments into place and flushes the cache. Stopping
 * writes replacement words over the ones the hook address came from. Two of the copied fragments
 * are then run by themselves against scripted hardware registers.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

// Synthetic kernel: the C0 table at 0x7000 (entry 6 -> 0x6000), the B0 table at 0x7400
// (entry 0x5B -> 0x8000); the two words the hook address comes from at 0x6070 / 0x6074.
constexpr uint32_t C0_TABLE = 0x7000, B0_TABLE = 0x7400, C0_6 = 0x6000, B0_5B = 0x8000;

class CardDriverTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        fake_bios(0xB0, 0x56, {{}, {C0_TABLE}, {}, false});
        fake_bios(0xB0, 0x57, {{}, {B0_TABLE}, {}, false});
        for (uint32_t n : {0x4A, 0x4B, 0x4C})
            fake_bios(0xB0, n, {{}, {0x4000 + n}, {}, false});
        stub_result(CALL_B0_5B, 0x5B);
        stub_result(PAD_DRIVER_STARTED, 1);
        stub_result(CALL_FLUSH_CACHE, 0x44);
        // Table entries are 4 bytes wide: entry 6 lies at 0x18 and entry 0x5B at 0x16C.
        poke(C0_TABLE + 0x18, C0_6);
        poke(B0_TABLE + 0x16C, B0_5B);
        hook_words(0x3C020000, 0x34429000);  // H = 0x9000 + 0x28 (low half added unsigned)
        // the library's image: fragments, hook words, B0 0x5B words, stop words
        for (uint32_t i = 0; i < 28; ++i)
            text_word(PORT_SELECT_FRAGMENT + 4 * i, 0xF0000000 + i);
        for (uint32_t i = 0; i < 5; ++i)
            text_word(HOOK_JUMP_STUB + 4 * i, 0xF1000000 + i);
        for (uint32_t i = 0; i < 5; ++i)
            text_word(0x8006ED00 + 4 * i, 0xF2000000 + i);
        text_words(0x8006EEBC, {0xF3000000, 0xF3000001, 0xF3000002});
    }
    void hook_words(uint32_t high, uint32_t low)
    {
        poke(C0_6 + 0x70, high);
        poke(C0_6 + 0x74, low);
    }
    std::vector<uint32_t> b0_numbers() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0)
                out.push_back(c.t1);
        return out;
    }
    void expect_words(uint32_t address, uint32_t first_value, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(peek(address + 4 * i), first_value + i) << std::hex << address + 4 * i;
    }
};

TEST_F(CardDriverTest, TheCardInitialisationFlagNeedsThePadDriver)
{
    // The caller's flag reaches B0 0x4A only if the pad driver has started; otherwise 0 is passed
    // in its place. The call itself is made once in either case.
    for (auto [pad, flag, expected] : {std::tuple{0u, 5u, 0u}, {1u, 5u, 5u}, {1u, 0u, 0u}}) {
        calls.clear();
        stub_result(PAD_DRIVER_STARTED, pad);
        ctx.gpr[psx::A0] = flag;
        ASSERT_EQ(call(BIOS_CARD_START), Outcome::RETURNED);
        size_t made = 0;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == 0x4A) {
                EXPECT_EQ(c.a[0], expected);
                ++made;
            }
        EXPECT_EQ(made, 1u);
    }
}

TEST_F(CardDriverTest, InitialisationInstallsThePatchesInOneCriticalSection)
{
    ctx.gpr[psx::S0] = 0x12345678;
    snapshot_ram();
    ASSERT_EQ(call(BIOS_CARD_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);  // leaving the critical section
    EXPECT_EQ(ctx.gpr[psx::S0], 0x12345678u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The critical section is entered three times but left once, at the very end: both installers
    // enter it again and return with it still held. Each one flushes the cache after copying its
    // code.
    const std::vector<uint32_t> order{CALL_B0_5B,         ENTER_CRITICAL, PAD_DRIVER_STARTED, 0xB0,
                                      ENTER_CRITICAL,     0xB0,           CALL_FLUSH_CACHE,   ENTER_CRITICAL,
                                      0xB0,               CALL_FLUSH_CACHE, LEAVE_CRITICAL};
    std::vector<uint32_t> seen;
    // All B0 calls collapse to one value here because their function numbers are checked
    // separately below.
    for (const Call& c : calls)
        seen.push_back((c.address & 0x1FFFFFFF) == 0xB0 ? 0xB0 : c.address);
    EXPECT_EQ(seen, order);
    EXPECT_EQ(calls[0].a[0], 0u);  // B0 0x5B with 0, before the critical section
    EXPECT_EQ(b0_numbers(), (std::vector<uint32_t>{0x4A, 0x56, 0x57}));

    expect_words(PATCH_AREA, 0xF0000000, 28);
    expect_words(0x9028, 0xF1000000, 5);
    // The jump stub covers five words, so the kernel code resumes at 0x9028 + 0x14 = 0x903C.
    EXPECT_EQ(peek(RESUME_WORD), 0x903Cu);
    expect_words(B0_5B + 0x9C8, 0xF2000000, 5);
    EXPECT_EQ(peek(SAVED_RA_INSTALL), 0x8006EBD0u);
    // Stack words aside, the list holds the patches and two bookkeeping words; 0x70 bytes are the
    // 28 fragment words.
    expect_only_changed({{STACK - 0x18, 0x18}, {PATCH_AREA, 0x70}, {RESUME_WORD, 4}, {0x9028, 0x14},
                         {B0_5B + 0x9C8, 0x14}, {SAVED_RA_INSTALL, 4}});
}

TEST_F(CardDriverTest, ASecondInitialisationRepeatsEveryStep)
{
    ASSERT_EQ(call(BIOS_CARD_START), Outcome::RETURNED);
    hook_words(0x3C020000, 0x00002000);
    // Without this clearing, the words left by the first initialisation would satisfy the check
    // even if nothing were copied again.
    for (uint32_t a = PATCH_AREA; a < PATCH_AREA + 0x70; a += 4)
        poke(a, 0);
    calls.clear();
    ASSERT_EQ(call(BIOS_CARD_START), Outcome::RETURNED);
    EXPECT_EQ(b0_numbers(), (std::vector<uint32_t>{0x4A, 0x56, 0x57}));
    EXPECT_EQ(count(CALL_FLUSH_CACHE), 2u);
    expect_words(PATCH_AREA, 0xF0000000, 28);
    expect_words(0x2028, 0xF1000000, 5);  // the hook derived again
    EXPECT_EQ(peek(RESUME_WORD), 0x203Cu);
}

TEST_F(CardDriverTest, TheHookAddressIsTakenModulo2To32)
{
    // The hook is (high half << 16) + low half + 0x28, with the low half unsigned. For 0xFFD8 that
    // gives 0x10000, where a signed half would give 0. The last case overflows: 0xFFFF0000 +
    // 0xFFE0 + 0x28 wraps to 8.
    const struct {
        uint32_t high, low, hook;
    } cases[] = {{0x3C02000A, 0x24427FD0, 0xA7FF8}, {0x3C020000, 0x2442FFD8, 0x10000}, {0x3C1AFFFF, 0x275AFFE0, 0x8}};
    for (const auto& c : cases) {
        hook_words(c.high, c.low);
        poke(c.hook, 0);
        ASSERT_EQ(call(INSTALL_HOOK), Outcome::RETURNED);
        EXPECT_EQ(peek(c.hook), 0xF1000000u) << std::hex << c.hook;
        EXPECT_EQ(peek(RESUME_WORD), c.hook + 0x14);
        // The call log is not cleared between cases, so this covers all the installs so far.
        EXPECT_EQ(count(LEAVE_CRITICAL), 0u);  // left entered for the caller
    }
}

TEST_F(CardDriverTest, StartAndStop)
{
    ASSERT_EQ(call(BIOS_CARD_START_2), Outcome::RETURNED);
    // The second start step makes a single B0 call and, unlike the first, has its own matching
    // pair of enter and leave.
    EXPECT_EQ(b0_numbers(), std::vector<uint32_t>{0x4B});
    EXPECT_EQ(count(ENTER_CRITICAL), 1u);
    EXPECT_EQ(count(LEAVE_CRITICAL), 1u);
    ASSERT_EQ(count(CALL_B0_5B), 1u);
    EXPECT_EQ(calls_to(CALL_B0_5B)[0].a[0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);

    calls.clear();
    ctx.gpr[psx::A0] = 0x77;
    snapshot_ram();
    ASSERT_EQ(call(BIOS_CARD_STOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(b0_numbers(), (std::vector<uint32_t>{0x4C, 0x56}));
    EXPECT_EQ(calls[0].a[0], 0x77u);  // B0 0x4C with the caller's registers
    // Stopping replaces three words at C0_6 + 0x70, and the first two are the ones INSTALL_HOOK
    // decodes. Running it after a stop thus needs meaningful words there again, which the end of
    // this test supplies.
    expect_words(C0_6 + 0x70, 0xF3000000, 3);
    EXPECT_EQ(peek(SAVED_RA_STOP), 0x8006EC38u);
    EXPECT_EQ(count(CALL_FLUSH_CACHE), 1u);
    EXPECT_EQ(count(LEAVE_CRITICAL), 1u);
    expect_only_changed({{STACK - 0x18, 0x18}, {C0_6 + 0x70, 0xC}, {SAVED_RA_STOP, 4}});

    // a later initialisation takes the hook address from the rewritten words
    hook_words(0x3C020000, 0x00001000);
    poke(C0_6 + 0x78, 0);
    ASSERT_EQ(call(INSTALL_HOOK), Outcome::RETURNED);
    EXPECT_EQ(peek(0x1028), 0xF1000000u);
}

TEST_F(CardDriverTest, ThePortSelectFragmentSetsItsBitsAndWaitsFortyPasses)
{
    seam_values(0x1F80104A, {0x0C01});
    ctx.gpr[psx::V1] = 0x1F801040;
    ctx.gpr[psx::V0] = 0x2000;
    ASSERT_EQ(call(PORT_SELECT_FRAGMENT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::T0], 0u);
    EXPECT_EQ(ctx.gpr[psx::T7], 0x0C01u);
    // The written value joins the register's old content, the bits passed in V0 and the fragment's
    // own 0x12: 0x0C01 | 0x2000 | 0x12 = 0x2C13. T7 still holds the value as read.
    EXPECT_EQ(ctx.gpr[psx::T9], 0x2C13u);
    ASSERT_EQ(io.size(), 2u);
    EXPECT_TRUE(io[1].write);
    EXPECT_EQ(io[1].address, 0x1F80104Au);
    EXPECT_EQ(io[1].value, 0x2C13u);
}

TEST_F(CardDriverTest, TheAcknowledgeWaitFragment)
{
    constexpr uint32_t BACK = 0x80050000;
    stub_result(BACK, 0xBAC);
    // The fragment leaves through the address stored in RESUME_WORD, so a stub placed there
    // records whether that path was taken.
    poke(RESUME_WORD, BACK);
    const struct {
        uint32_t mask;
        std::vector<uint32_t> status;
        size_t status_reads;
        // With mask bit 0x80 clear the fragment returns without reading the status. With it set,
        // it polls while status bit 0x80 is set: 0x80 and 0x81 keep it waiting and 0x05 ends the
        // wait, giving three reads.
        bool back;
    } cases[] = {{0x7F, {0x80}, 0, false}, {0x80, {0x00}, 1, true}, {0x81, {0x80, 0x81, 0x05}, 3, true}};
    for (const auto& c : cases) {
        calls.clear();
        io.clear();
        seam_values(0x1F801074, {c.mask});
        seam_values(0x1F801044, c.status);
        ctx.gpr[psx::V1] = 0x1F800000;
        ASSERT_EQ(call(ACK_WAIT_FRAGMENT), Outcome::RETURNED);
        size_t reads = 0;
        for (const auto& a : io)
            reads += !a.write && a.address == 0x1F801044;
        EXPECT_EQ(reads, c.status_reads);
        EXPECT_EQ(count(BACK), c.back ? 1u : 0u);
    }
}

} // namespace
