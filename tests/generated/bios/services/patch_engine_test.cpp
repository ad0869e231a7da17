// The patch engine on a synthetic ROM with our patch rows and mask bytes: the hash, the walk of
// the rows, the finish of a rewritten site through A0 function 0x44, the unmatched report and
// stop; each patch and replacement routine on RAM code.
#include "services_rig.h"

#include <vector>

namespace {

constexpr uint32_t HASH = 0xBFC07DBC, ENGINE = 0xBFC07E84, PRINT_STUB = 0xBFC06990;
// A row takes 12 bytes, and C0_TABLE lies 0x60 bytes before B0_TABLE, which leaves room for 8
// rows. A row 8 of C0 would be row 0 of B0; the C0 test below uses that overlap.
constexpr uint32_t B0_TABLE = 0xBFC0A480, B0_MASKS = 0xBFC0A4FC, C0_TABLE = 0xBFC0A420, C0_MASKS = 0xBFC0A4F8;
constexpr uint32_t SITE = 0x80050000, MASKS = 0x80051000, WORDS = 0x80052000;
// ANSWER_NOTHING returns 2 and writes nothing; SKIP_2 rewrites the site and returns 1. The Patches
// tests run both directly.
constexpr uint32_t ANSWER_NOTHING = 0xBFC08060, SKIP_2 = 0xBFC081EC;
constexpr uint32_t STOP_LOOP = 0xBFC08020;

class PatchTest : public ServicesTest {
protected:
    uint32_t hash(uint32_t words, uint32_t masks, uint32_t count) { return run(HASH, {words, masks, count}); }
};

TEST_F(PatchTest, HashValues)
{
    EXPECT_EQ(hash(WORDS, MASKS, 0), 0x5810D659u);
    // The byte is repeated over four mask bytes, one 2-bit code for each of the 16 words: 0x1B
    // gives codes 3, 2, 1, 0 in turn, low bits first. One hash for all three masks is what words
    // of zero must give, since masking cannot change them.
    for (uint32_t m : {0x00u, 0x1Bu, 0xFFu}) {
        poke_words(MASKS, {m * 0x01010101u});
        EXPECT_EQ(hash(WORDS, MASKS, 16), 0x516A3159u) << m;
    }
    poke(WORDS, 0x12345678);
    poke(MASKS, 0);
    EXPECT_EQ(hash(WORDS, MASKS, 1), 0x801125DBu);
}

// Word i takes bits 2(i mod 4) of mask byte i / 4.
TEST_F(PatchTest, MaskCodesDecideWhatOfAWordCounts)
{
    struct Case {
        uint8_t code;
        uint32_t a, b;
        bool alike;
    };
    // Code 0 counts the whole word. Code 1 drops the low 16 bits, so 0x24427FFF still matches but
    // 0x24430001 does not. Code 2 keeps the top six bits, which 0x24 and 0x27 share and 0x28 does
    // not. Code 3 drops everything.
    const Case cases[] = {
        {0, 0x24420001, 0x24420002, false}, {1, 0x24420001, 0x24427FFF, true}, {1, 0x24420001, 0x24430001, false},
        {2, 0x24420001, 0x27FFFFFF, true},  {2, 0x24420001, 0x28420001, false}, {3, 0x24420001, 0xFFFFFFFF, true},
        {3, 0x24420001, 0x00000000, true},
    };
    for (const Case& c : cases) {
        for (uint32_t slot : {0u, 2u, 5u}) {  // first of a group, inside it, in the second byte
            std::vector<uint8_t> masks = {0, 0};
            // Slot 5 with code 2 lands in byte 1 with a shift of 2, giving 0x08. The other slots
            // keep code 0, so their words count in full.
            masks[slot / 4] = uint8_t(c.code << (2 * (slot % 4)));
            poke_words(MASKS, {uint32_t(masks[0]) | uint32_t(masks[1]) << 8});
            poke_words(WORDS, {1, 2, 3, 4, 5, 6});
            poke(WORDS + 4 * slot, c.a);
            const uint32_t ha = hash(WORDS, MASKS, 6);
            poke(WORDS + 4 * slot, c.b);
            const uint32_t hb = hash(WORDS, MASKS, 6);
            EXPECT_EQ(ha == hb, c.alike) << int(c.code) << " slot " << slot;
        }
    }
    // Code 3 hashes any word like 0.
    poke(MASKS, 0x03);
    poke_words(WORDS, {0xDEADBEEF});
    const uint32_t masked = hash(WORDS, MASKS, 1);
    poke(MASKS, 0);
    poke_words(WORDS, {0});
    EXPECT_EQ(masked, hash(WORDS, MASKS, 1));
}

// Plants a site of 16 words and lets each test write table rows with the site's real hash. Take
// site_hash() before engine(), because a rewrite changes the words that are hashed.
class Engine : public PatchTest {
protected:
    void SetUp() override
    {
        PatchTest::SetUp();
        // The words differ and none is zero (word 4 is 0x24040004), so a fresh site cannot pass
        // for a patched one and an overwritten word shows.
        for (uint32_t i = 0; i < 16; ++i)
            poke(SITE + 4 * i, 0x24000000 + i * 0x10001);
        stub_result(PRINT_STUB, 0);
        // On the PlayStation, A0 function 0x44 is FlushCache, needed after code is rewritten so
        // that stale instructions are not run from the instruction cache.
        fake_bios(0xA0, 0x44, Stub{{}, {0x44}, {}, false});
        // Mask 0 counts all 16 words in full, while 0x55555555 gives every word code 1 and drops
        // the low halves. The two kinds therefore hash one site differently.
        rom.word(B0_MASKS, 0);
        rom.word(C0_MASKS, 0x55555555);
    }
    uint32_t site_hash(uint32_t masks)
    {
        return run(HASH, {SITE, masks, 16});
    }
    void b0_row(uint32_t i, uint32_t h, uint32_t patch, uint32_t note)
    {
        rom.words(B0_TABLE + 12 * i, {h, patch, note});
    }
    // Kind 0 selects the B0 table and kind 1 the C0 table. When no row takes an unpatched site,
    // the word at 0x4C70 must be non-zero; otherwise the engine stops for good and the RETURNED
    // check fails.
    uint32_t engine(uint32_t kind)
    {
        calls.clear();
        mark({SITE, kind});
        EXPECT_EQ(call(ENGINE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[29], STACK);
        return ctx.gpr[2];
    }
};

TEST_F(Engine, APatchedSiteReturnsAtOnce)
{
    poke(SITE, 0);
    poke(SITE + 4, 0);
    poke(SITE + 12, 0);
    snapshot_ram();
    engine(0);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 48, 48}});
    // Any one of the three non-zero: hashed and reported.
    poke(0x4C70, 1);
    // SITE + 8 was non-zero in the early return above as well: it is no part of the check, since a
    // patched site holds its branch there. The word at 0x4C70 lets the unmatched engine come back
    // after its two reports.
    for (uint32_t offset : {0u, 4u, 12u}) {
        poke(SITE + offset, 1);
        engine(0);
        EXPECT_EQ(count(PRINT_STUB), 2u) << offset;
        poke(SITE + offset, 0);
    }
}

TEST_F(Engine, ARowAnsweringTwoPrintsTheMatchAndChangesNothing)
{
    const uint32_t h = site_hash(0xBFC0A4FC);
    b0_row(3, h, ANSWER_NOTHING, 0x1234);
    snapshot_ram();
    engine(0);
    ASSERT_EQ(calls.size(), 1u);
    // Dropping the top three address bits makes the cached and uncached views of the same routine
    // compare equal.
    EXPECT_EQ(calls[0].address & 0x1FFFFFFF, PRINT_STUB & 0x1FFFFFFF);
    EXPECT_EQ(calls[0].a[0], 0xBFC09D2Cu);
    EXPECT_EQ(calls[0].a[1], 0x42u);
    EXPECT_EQ(calls[0].a[2], h);
    EXPECT_EQ(calls[0].a[3], 0x1234u);
    // The fifth argument goes on the stack, as the MIPS calling convention passes just four in
    // registers.
    EXPECT_EQ(calls[0].stack[0], SITE);
    expect_only_changed({{STACK - 48, 48}});
    for (uint32_t r = 16; r <= 19; ++r)
        EXPECT_EQ(ctx.gpr[r], before_[r]);
}

TEST_F(Engine, ARewrittenSiteIsFinishedThroughA0Function0x44)
{
    install_vectors();
    const uint32_t h = site_hash(0xBFC0A4FC);
    b0_row(0, h, SKIP_2, 7);
    EXPECT_EQ(engine(0), 0x44u);
    EXPECT_EQ(peek(SITE), 0u);
    EXPECT_EQ(peek(SITE + 4), 0u);
    // A MIPS branch counts from its delay slot: SITE + 12 plus 2 words is SITE + 20. The word at
    // SITE + 16 is jumped over, so it can keep its old value.
    EXPECT_EQ(peek(SITE + 8), 0x10000002u);
    EXPECT_EQ(peek(SITE + 12), 0u);
    EXPECT_EQ(peek(SITE + 16), 0x24000000u + 4 * 0x10001);
    EXPECT_EQ(peek(0xAEF0), 1u);
    ASSERT_EQ(calls.size(), 2u);
    // With ra at STOP and sp back at STACK, the engine has already dropped its frame and jumps to
    // the A0 function. That function returns straight to the caller, which is why engine() gave
    // 0x44.
    EXPECT_EQ(calls[1].t1, 0x44u);
    EXPECT_EQ(calls[1].ra, STOP);
    EXPECT_EQ(calls[1].sp, STACK);
    for (uint32_t r = 16; r <= 19; ++r)
        EXPECT_EQ(ctx.gpr[r], before_[r]);

    // The same site again: patched, so nothing more happens.
    calls.clear();
    engine(0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Engine, RowsAreWalkedInOrderAndAnswerZeroGoesOn)
{
    install_vectors();
    constexpr uint32_t PASS = 0x80060000, TAKE = 0x80060010;
    stub_result(PASS, 0);
    stub_result(TAKE, 2);
    const uint32_t h = site_hash(0xBFC0A4FC);
    // Row 0 misses by one in the hash and is passed over silently. Row 1 matches, prints and
    // answers 0, so the walk goes on; row 2 prints and answers 2, which ends it before row 3,
    // though that has the same hash.
    b0_row(0, h + 1, TAKE, 0);
    b0_row(1, h, PASS, 1);
    b0_row(2, h, TAKE, 2);
    b0_row(3, h, PASS, 3);
    engine(0);
    std::vector<uint32_t> order;
    for (const Call& c : calls)
        order.push_back(c.address & 0x1FFFFFFF);
    EXPECT_EQ(order, (std::vector<uint32_t>{PRINT_STUB & 0x1FFFFFFF, PASS & 0x1FFFFFFF, PRINT_STUB & 0x1FFFFFFF,
                                            TAKE & 0x1FFFFFFF}));
    EXPECT_EQ(calls[1].a[0], SITE);
    EXPECT_EQ(calls[2].a[3], 2u);
}

TEST_F(Engine, TheC0KindUsesItsOwnTableAndMasks)
{
    const uint32_t h = site_hash(C0_MASKS);
    // If both masks gave one hash, the test could not tell which of them the engine had used.
    ASSERT_NE(h, site_hash(B0_MASKS));
    rom.words(C0_TABLE + 12 * 7, {h, ANSWER_NOTHING, 9});
    engine(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[1], 0x43u);
    EXPECT_EQ(calls[0].a[2], h);
    // The last C0 row is row 7: a match in row 8 is beyond the table.
    rom.words(C0_TABLE + 12 * 7, {0, 0, 0});
    // This address is also row 0 of the B0 table, so a walk running one row too far would find the
    // match.
    rom.words(C0_TABLE + 12 * 8, {h, ANSWER_NOTHING, 9});
    poke(0x4C70, 1);
    engine(1);
    EXPECT_EQ(calls[0].a[0], 0xBFC09D6Cu);
}

TEST_F(Engine, UnmatchedWithTheWordSetReportsTwiceAndReturns)
{
    // 0x100 has a zero low byte, so a test of that byte alone would take the word for clear.
    poke(0x4C70, 0x100);
    poke_words(0, {0x000000FF});  // another kind hashes with the mask bytes at address 0
    const uint32_t h = site_hash(0);
    engine(5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a[0], 0xBFC09D6Cu);
    EXPECT_EQ(calls[0].a[1], 0x78u);
    EXPECT_EQ(calls[0].a[2], h);
    EXPECT_EQ(calls[0].a[3], SITE);
    EXPECT_EQ(calls[1].a[0], 0xBFC09DA0u);
    EXPECT_EQ(calls[1].a[1], 0x78u);
    EXPECT_EQ(calls[1].a[2], h);
}

TEST_F(Engine, UnmatchedWithTheWordClearStopsWithInterruptsOff)
{
    ctx.cop0[12] = 0x401;
    // The stop is an endless loop, so the budget ends the call as RUNAWAY. The engine() helper
    // does not fit here, as it expects a return.
    cycle_budget = 20000;
    mark({SITE, 0});
    ctx.cop0[12] = 0x401;
    EXPECT_EQ(call(ENGINE), Outcome::RUNAWAY);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].a[0], 0xBFC09DC8u);
    EXPECT_EQ(calls[1].a[1], 0x42u);
    // Bit 0 of the status register is the interrupt enable, set by the 0x401 above.
    EXPECT_EQ(ctx.cop0[12] & 1, 0u);
    ASSERT_EQ(io.size(), 1u);
    EXPECT_EQ(io[0].address, 0x1F802081u);
    EXPECT_EQ(io[0].value, 0u);
    EXPECT_EQ(io[0].size, 1u);
    io.clear();
    cycle_budget = 1000;
    EXPECT_EQ(resume(STOP_LOOP), Outcome::RUNAWAY) << "the stop never returns";
    EXPECT_TRUE(io.empty());
}

// The patch routines on RAM code: site words encode lui / immediate pairs for the pointers.
class Patches : public ServicesTest {
protected:
    static constexpr uint32_t VAR_A = 0x80071234, VAR_B = 0x80067FF0;  // the second via a negative half
    void SetUp() override
    {
        ServicesTest::SetUp();
        for (uint32_t i = 0; i < 20; ++i)
            poke(SITE + 4 * i, 0xAB000000 + i);
    }
    // Plants lui at p and addiu at q. VAR_A becomes 0x3C018007 and 0x24211234. Since addiu
    // sign-extends its half, an address with bit 15 set needs an upper half one higher.
    static void pointer(uint32_t p, uint32_t q, uint32_t address)
    {
        const uint32_t hi = (address >> 16) + ((address & 0x8000) ? 1 : 0);
        poke(SITE + p, 0x3C010000 | hi);
        poke(SITE + q, 0x24210000 | (address & 0xFFFF));
    }
};

TEST_F(Patches, RoutinesAnsweringTwoChangeNothing)
{
    snapshot_ram();
    for (uint32_t a : {0xBFC08060u, 0xBFC08068u, 0xBFC08070u, 0xBFC0809Cu, 0xBFC080A4u, 0xBFC080F4u, 0xBFC080FCu,
                       0xBFC08104u})
        EXPECT_EQ(run(a, {SITE}), 2u) << std::hex << a;
    expect_only_changed({});
}

TEST_F(Patches, BranchAndKernelWordRoutines)
{
    snapshot_ram();
    EXPECT_EQ(run(0xBFC08078, {SITE}), 1u);
    // Offset 0 branches to the delay slot itself, now a nop, so execution simply goes on to SITE +
    // 16.
    EXPECT_EQ(peek(SITE + 8), 0x10000000u);
    EXPECT_EQ(peek(SITE + 12), 0u);
    EXPECT_EQ(peek(SITE + 20), 0u);
    EXPECT_EQ(peek(0x4BFC), 1u);
    expect_only_changed({{SITE + 8, 8}, {SITE + 20, 4}, {0x4BFC, 4}});

    // The two routines differ in the number they store at 0x4C04. Both branch by 9 words from SITE
    // + 12, to SITE + 48.
    for (auto [entry, value] : {std::pair{0xBFC080ACu, 200u}, {0xBFC080D0u, 40u}}) {
        poke(SITE + 12, 0xAB00000C);
        snapshot_ram();
        EXPECT_EQ(run(entry, {SITE}), 1u);
        EXPECT_EQ(peek(SITE + 8), 0x10000009u);
        EXPECT_EQ(peek(SITE + 12), 0u);
        EXPECT_EQ(peek(0x4C04), value);
        expect_only_changed({{SITE + 8, 8}, {0x4C04, 4}});
    }
}

TEST_F(Patches, RoutinesCallingAReplacementFirst)
{
    struct Case {
        uint32_t entry, word, branch;
        std::vector<std::pair<uint32_t, uint32_t>> pointers;  // (p, q)
        std::vector<uint32_t> planted;
    };
    // Some pairs use offset 12, the word that the patch also clears as its delay slot. The routine
    // must therefore read the pointer halves before it writes the branch.
    const Case cases[] = {
        {0xBFC0810C, 0xAEF0, 11, {{12, 16}, {24, 28}}, {0xBFC07734, 0xBFC07744}},
        {0xBFC0817C, 0xAEF0, 10, {{4, 12}, {16, 28}}, {0xBFC07734, 0xBFC07744}},
        {0xBFC081EC, 0xAEF0, 2, {}, {}},
        {0xBFC08220, 0xAEF4, 7, {}, {}},
        {0xBFC08254, 0xAEF4, 5, {}, {}},
        {0xBFC08288, 0xAEEC, 15, {{28, 32}}, {0x000040B0}},
        {0xBFC082DC, 0xAEEC, 12, {{12, 28}}, {0x000040B0}},
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 20; ++i)
            poke(SITE + 4 * i, 0xAB000000 + i);
        // Cases share these words, so they are cleared to keep an earlier case's result from
        // passing for this one's.
        for (uint32_t w : {0xAEF0u, 0xAEF4u, 0xAEECu, VAR_A, VAR_B})
            poke(w, 0);
        const uint32_t vars[2] = {VAR_A, VAR_B};
        for (size_t i = 0; i < c.pointers.size(); ++i)
            pointer(c.pointers[i].first, c.pointers[i].second, vars[i]);
        snapshot_ram();
        EXPECT_EQ(run(c.entry, {SITE}), 1u) << std::hex << c.entry;
        EXPECT_EQ(peek(c.word), 1u) << std::hex << c.entry;
        EXPECT_EQ(peek(SITE + 8), 0x10000000u + c.branch);
        EXPECT_EQ(peek(SITE + 12), 0u);
        for (size_t i = 0; i < c.planted.size(); ++i)
            EXPECT_EQ(peek(vars[i]), c.planted[i]) << std::hex << c.entry << " pointer " << i;
        // Besides its 24-byte frame, the routine may write the word at STACK, the caller's home
        // slot for a0.
        if (c.planted.size() == 2)
            expect_only_changed({{SITE + 8, 8}, {c.word, 4}, {VAR_A, 4}, {VAR_B, 4}, {STACK - 24, 24}, {STACK, 4}});
    }
}

TEST_F(Patches, ReplacementRoutines)
{
    struct Case {
        uint32_t entry, word, value, v0;
    };
    const Case cases[] = {{0xBFC07704, 0xAEF4, 1, 0x10000}, {0xBFC07714, 0xAEF0, 1, 0x10000},
                          {0xBFC07724, 0xAEEC, 1, 0x10000}, {0xBFC07734, 0xAEE8, 1, 0x10000},
                          {0xBFC07744, 0xAEE8, 0, 0x10000}, {0xBFC07750, 0x4C44, 1, 0}};
    for (const Case& c : cases) {
        // 0x77 is neither 0 nor 1, so a store of either value shows.
        poke(c.word, 0x77);
        snapshot_ram();
        EXPECT_EQ(run(c.entry, {}), c.v0) << std::hex << c.entry;
        EXPECT_EQ(peek(c.word), c.value) << std::hex << c.entry;
        expect_only_changed({{c.word, 4}});
    }
}

} // namespace
