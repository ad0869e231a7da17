/*
 * Checks the short routines shared by the card operations: collecting an operation's outcome,
 * mapping event codes to result codes, building a device name and entering the BIOS through stubs.
 * The collect tests set the operation, result and done words, run COLLECT and look at V0 and the
 * two output words. Done marks a finished operation whose code and result wait at LAST_OPERATION,
 * while a running one is reported from OPERATION itself. The device name is checked twice, by its
 * output and by comparison with the guest instructions.
 */
#include "sdk_card_test.h"

#include "generated/game/guest_code_check.h"

namespace {

using namespace card_test;

// The two output words are adjacent, so a single range of 8 bytes at OUT_CODE covers both.
constexpr uint32_t OUT_CODE = 0x80060000, OUT_RESULT = 0x80060004;

class CommonRoutinesTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        // These are the code and result of the last finished operation. They differ from the
        // values poked at OPERATION, so a test can tell which pair COLLECT reported.
        poke_words(LAST_OPERATION, {4, 0x44});
        // 0xEEEE marks an output word that has not been written.
        poke_words(OUT_CODE, {0xEEEE, 0xEEEE});
    }
    // Runs COLLECT with a0 as the mode: 0 waits for the done flag, 1 looks once and returns. A
    // failed ASSERT leaves only this helper, and the calling test carries on.
    void collect(uint32_t a0, uint32_t a1, uint32_t a2)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ASSERT_EQ(call(COLLECT), Outcome::RETURNED);
    }
};

TEST_F(CommonRoutinesTest, CollectOnAnIdleLibraryReturnsMinusOneAndWritesNothing)
{
    for (uint32_t a0 : {0u, 1u}) {
        // The result word 0x33 is a leftover that must not be reported. With no operation and no
        // done flag even the waiting mode returns at once.
        poke_words(OPERATION, {0, 0x33, 0});
        snapshot_ram();
        collect(a0, OUT_CODE, OUT_RESULT);
        EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
        expect_only_changed({});
    }
}

TEST_F(CommonRoutinesTest, ACompletedOperationIsCollectedOnce)
{
    for (uint32_t a0 : {0u, 1u}) {
        // OPERATION is already 0 here, so the expected 4 and 0x44 can only come from the words at
        // LAST_OPERATION.
        poke_words(OPERATION, {0, 0, 1});
        poke_words(OUT_CODE, {0xEEEE, 0xEEEE});
        collect(a0, OUT_CODE, OUT_RESULT);
        EXPECT_EQ(ctx.gpr[psx::V0], 1u);
        EXPECT_EQ(peek(OUT_CODE), 4u);
        EXPECT_EQ(peek(OUT_RESULT), 0x44u);
        EXPECT_EQ(peek(DONE), 0u);
        // The first collect cleared DONE, so the second finds an idle library and returns minus
        // one.
        collect(a0, OUT_CODE, OUT_RESULT);
        EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
    }
}

TEST_F(CommonRoutinesTest, NullPointersSuppressOnlyTheirStores)
{
    poke_words(OPERATION, {0, 0, 1});
    snapshot_ram();
    collect(1, 0, 0);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    expect_only_changed({{DONE, 4}});
    // The call with two null pointers still used up the done flag, so it has to be set again
    // before the next collect.
    poke_words(OPERATION, {0, 0, 1});
    collect(1, OUT_CODE, 0);
    EXPECT_EQ(peek(OUT_CODE), 4u);
    EXPECT_EQ(peek(OUT_RESULT), 0xEEEEu);
}

TEST_F(CommonRoutinesTest, LookingWhileRunningReportsTheCurrentWords)
{
    // The expected 5 and 0x12 are the live words, not the 4 and 0x44 of the last finished
    // operation. V0 is 0 for "still running", and DONE stays untouched.
    poke_words(OPERATION, {5, 0x12, 0});
    snapshot_ram();
    collect(1, OUT_CODE, OUT_RESULT);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(OUT_CODE), 5u);
    EXPECT_EQ(peek(OUT_RESULT), 0x12u);
    expect_only_changed({{OUT_CODE, 8}});
}

TEST_F(CommonRoutinesTest, WaitingWithNoStepQueuedNeverReturns)
{
    // an operation code set after a refused push: the done flag never comes
    poke_words(OPERATION, {1, 0, 0});
    cycle_budget = 20000;
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = OUT_CODE;
    ctx.gpr[psx::A2] = OUT_RESULT;
    EXPECT_EQ(call(COLLECT), Outcome::RUNAWAY);
    EXPECT_EQ(peek(OUT_CODE), 0xEEEEu);
}

TEST_F(CommonRoutinesTest, EventCodesMapToResultCodes)
{
    // Codes 0, 1, 2 and 4 have results of their own, with 1 and 2 swapped. The others come back
    // with bit 0x8000 set: 3 becomes 0x8003, and 0xFFFFFFFF has the bit already and stays as it
    // is.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {1, 2}, {2, 1}, {4, 3}, {3, 0x8003}, {5, 0x8005}, {6, 0x8006}, {7, 0x8007},
        {0xFFFFFFFF, 0xFFFFFFFF}, {0x80000000, 0x80008000},
    };
    for (auto [code, result] : cases) {
        ctx.gpr[psx::A0] = code;
        ASSERT_EQ(call(MAP_EVENT_CODE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], result) << code;
        EXPECT_EQ(ctx.gpr[psx::V1], result) << code;
    }
}

TEST_F(CommonRoutinesTest, DeviceNameTakesTheTemplateWithTheChannelDigits)
{
    poke_string(NAME_TEMPLATE, "bu##:");
    // The digits are 0x30 plus the channel divided by 16, and 0x30 plus the remainder; 0x23 gives
    // 0x32 and 0x33. The division rounds toward zero, so channel -1 gives quotient 0 and remainder
    // -1, hence 0x30 and 0x2F.
    const struct {
        uint32_t channel;
        uint8_t d2, d3;
    } cases[] = {{0x00, 0x30, 0x30}, {0x01, 0x30, 0x31}, {0x10, 0x31, 0x30}, {0x11, 0x31, 0x31},
                 {0x23, 0x32, 0x33}, {0xFFFFFFFF, 0x30, 0x2F}};
    for (const auto& c : cases) {
        // The second address is not word-aligned, which the copy of the template's first word has
        // to cope with.
        for (uint32_t buffer : {0x80061000u, 0x80061003u}) {
            snapshot_ram();
            ctx.gpr[psx::A0] = c.channel;
            ctx.gpr[psx::A1] = buffer;
            ASSERT_EQ(call(DEVICE_NAME), Outcome::RETURNED);
            EXPECT_EQ(peek_byte(buffer), uint32_t('b'));
            EXPECT_EQ(peek_byte(buffer + 1), uint32_t('u'));
            EXPECT_EQ(peek_byte(buffer + 2), c.d2) << c.channel;
            EXPECT_EQ(peek_byte(buffer + 3), c.d3) << c.channel;
            EXPECT_EQ(peek_byte(buffer + 4), uint32_t(':'));
            EXPECT_EQ(peek_byte(buffer + 5), 0u);
            EXPECT_EQ(ctx.gpr[psx::V0], c.d3);
            EXPECT_EQ(ctx.gpr[psx::V1], c.d2);
            // Scratch registers are part of the contract as well: A3 and T0 keep the copied
            // arguments, and A0 ends with the template's fifth character.
            EXPECT_EQ(ctx.gpr[psx::A2], NAME_TEMPLATE);
            EXPECT_EQ(ctx.gpr[psx::A3], c.channel);
            EXPECT_EQ(ctx.gpr[psx::T0], buffer);
            EXPECT_EQ(ctx.gpr[psx::A0], uint32_t(':'));
            expect_only_changed({{buffer, 6}});
        }
    }
}

// The template's word moves through an lwl/lwr and an swl/swr pair: the same accesses, in the same
// order, and the same clock as the guest code.
TEST_F(CommonRoutinesTest, DeviceNameAccessesMemoryAsItsGuestCode)
{
    // The shift after bgez sits in the delay slot and runs on both paths. A negative channel falls
    // through to add 15 and shift again, which gives the rounding toward zero: -1 + 15 = 14,
    // shifted right by 4, is 0. The last digit is stored in the delay slot of the return.
    static constexpr uint32_t CODE[] = {
        0x00803825, 0x00A04025, 0x3C068001, 0x24C62A94,  // move a3, a0; move t0, a1; la a2, template
        0x88C30003, 0x98C30000, 0x80C40004, 0x80C50005,  // lwl/lwr v1; lb a0, 4(a2); lb a1, 5(a2)
        0xA9030003, 0xB9030000, 0xA1040004, 0xA1050005,  // swl/swr v1; sb a0, 4(t0); sb a1, 5(t0)
        0x04E10003, 0x00071903, 0x24E3000F, 0x00031903,  // bgez a3; sra v1, a3, 4; addiu; sra
        0x00031100, 0x00E21023, 0x24630030, 0x24420030,  // sll; subu; addiu v1; addiu v0
        0xA1030002, 0x03E00008, 0xA1020003,              // sb v1, 2(t0); jr ra; sb v0, 3(t0)
    };
    poke_string(NAME_TEMPLATE, "bu##:");
    // Offsets 0, 3 and 2 within a word divide the bytes differently between swl and swr.
    for (uint32_t buffer : {0x80061000u, 0x80061003u, 0x80061006u}) {
        SCOPED_TRACE(buffer);
        ctx.gpr[psx::A0] = 0x23;
        ctx.gpr[psx::A1] = buffer;
        const auto r = guest_code::expect_same_as_guest_code(
            ctx, [this] { return call(DEVICE_NAME) == Outcome::RETURNED; },
            [this] {
                // Puts the guest instructions at the routine's own address, so that the same call
                // then runs them instead of the native routine.
                for (uint32_t i = 0; i < std::size(CODE); ++i)
                    change_text_word(DEVICE_NAME + 4 * i, CODE[i]);
            });
        // lwl, lwr, two lb; swl and swr each read and write the word; four sb.
        EXPECT_EQ(r.accesses, 12);
        for (uint32_t i = 0; i < std::size(CODE); ++i)
            text_word(DEVICE_NAME + 4 * i, 0);  // the native row again
    }
}

TEST_F(CommonRoutinesTest, CallPairClearsThenReadsSectorThreeF)
{
    // V0 must be the second call's 0x4E; the 0x50 of the first is dropped.
    stub_result(CALL_CARD_CLEAR, 0x50);
    stub_result(CALL_CARD_SECTOR, 0x4E);
    ctx.gpr[psx::A0] = 0x10;
    ASSERT_EQ(call(CARD_CALL_PAIR), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x4Eu);
    ASSERT_EQ(addresses(), (std::vector<uint32_t>{CALL_CARD_CLEAR, CALL_CARD_SECTOR}));
    EXPECT_EQ(calls[0].a[0], 0x10u);
    EXPECT_EQ(calls[1].a[0], 0x10u);
    // Both calls get the same channel; the second also gets 0x3F and a zero third argument.
    EXPECT_EQ(calls[1].a[1], 0x3Fu);
    EXPECT_EQ(calls[1].a[2], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(CommonRoutinesTest, StubsReachTheirBiosFunctions)
{
    // Each row holds a stub's address, the BIOS vector it must jump to and the function number it
    // must pass in T1.
    const std::tuple<uint32_t, uint32_t, uint32_t> cases[] = {
        {CALL_CARD_CHECK_AB, 0xA0, 0xAB}, {CALL_CARD_CHECK_AC, 0xA0, 0xAC}, {CALL_CARD_SECTOR, 0xB0, 0x4E},
        {CALL_CARD_CLEAR, 0xB0, 0x50},    {CALL_FILE_OPEN, 0xB0, 0x32},     {CALL_FILE_SEEK, 0xB0, 0x33},
        {CALL_FILE_TRANSFER_34, 0xB0, 0x34}, {CALL_FILE_TRANSFER_35, 0xB0, 0x35}, {CALL_FILE_CLOSE, 0xB0, 0x36},
        {CALL_CARD_DEVICE_41, 0xB0, 0x41}, {CALL_NEXT_ENTRY, 0xB0, 0x43},  {CALL_FILE_DELETE, 0xB0, 0x45},
        {CALL_DEVICE_WALK, 0xB0, 0x42},
    };
    for (auto [stub_address, vector, number] : cases) {
        calls.clear();
        fake_bios(vector, number, {{}, {0x600D}, {}, false});
        // The arguments must reach the BIOS unchanged, since a stub only loads the function number
        // and jumps.
        ctx.gpr[psx::A0] = 1;
        ctx.gpr[psx::A1] = 2;
        ctx.gpr[psx::A2] = 3;
        ASSERT_EQ(call(stub_address), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0x600Du);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].t1, number);
        EXPECT_EQ(calls[0].a[0], 1u);
        EXPECT_EQ(calls[0].a[2], 3u);
    }
}

TEST_F(CommonRoutinesTest, TheWalkStubsFourthWordRunsOnIntoEmptyList)
{
    poke(LIST_INDEX, 2);
    // Entering 12 bytes in skips the stub's first three words, and with them the BIOS jump. The
    // index then ends at minus one, the mark that EMPTY_LIST leaves.
    ASSERT_EQ(call(CALL_DEVICE_WALK + 12), Outcome::RETURNED);
    EXPECT_EQ(peek(LIST_INDEX), 0xFFFFFFFFu);
}

} // namespace
