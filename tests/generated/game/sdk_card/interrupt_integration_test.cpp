// Operation 2 from its starter to the hook and the collection, its steps run by line-7
// interrupts the test raises: the exception taken at block ends while the collection waits,
// a stand-in for the kernel and the SDK's slot dispatcher that calls the slot-7 handler, and a
// return from the exception on at EPC. The BIOS's card requests are answered by setting the card
// events' flags, as their handlers do (the BIOS's card driver and its interrupt run in the BIOS's
// card integration test); B0:50 before the write request is the BIOS's own routine.
#include "sdk_card_test.h"

namespace {

using namespace card_test;

constexpr uint32_t HOOK_ROUTINE = 0x80050200;
constexpr uint32_t CODE_WORD = 0x80060000, RESULT_WORD = 0x80060004;
constexpr uint32_t SET_NEW_CARD_BYPASS = 0xBFC07750, NEW_CARD_BYPASS = 0x4C44;

class InformationInterruptTest : public CardInterruptTest, public BiosSide {
protected:
    void SetUp() override
    {
        CardInterruptTest::SetUp();
        plant_state_table();
        fake_bios(0xA0, 0xAB, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
        fake_bios(0xA0, 0xAC, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
        // B0:50 is the BIOS's own routine (the driver's new-card bypass set), through the B0 table
        call_table(psx::VECTOR_B0, 0x50, SET_NEW_CARD_BYPASS);
        boot_kernel();
        install_vectors();
        fake_bios(0xB0, 0x4E, {[](CPUState&) { poke(EVENT_FLAGS + 0x10, 1); }, {1}, {}, false});
        stub_result(HOOK_ROUTINE, 0);
        poke_words(OPERATION, {0, 0, 0});
        poke(PORT_BITS, 0);
        poke(HOOK, HOOK_ROUTINE);
        poke_words(CODE_WORD, {0x99, 0x99});
    }
};

TEST_F(InformationInterruptTest, AnOperationRunsOnLine7InterruptsWhileTheCollectionWaits)
{
    ctx.gpr[psx::A0] = 0x01;
    ASSERT_EQ(call(START_INFO), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[psx::V0], 1u);

    raise_card_line();
    ctx.gpr[psx::A0] = 0;  // wait
    ctx.gpr[psx::A1] = CODE_WORD;
    ctx.gpr[psx::A2] = RESULT_WORD;
    ASSERT_EQ(call(COLLECT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(CODE_WORD), 2u);
    EXPECT_EQ(peek(RESULT_WORD), 3u);  // a card new to the library
    EXPECT_EQ(peek(DONE), 0u);
    EXPECT_EQ(peek(OPERATION), 0u);
    // information step; status check (request), (answer); information step (call pair),
    // (group B, second request), (answer: finished, completion and hook)
    EXPECT_EQ(interrupts, 6u);
    ASSERT_EQ(count(HOOK_ROUTINE), 1u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[0], 2u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[1], 3u);
    EXPECT_EQ(peek(PORT_BITS), 2u);
    EXPECT_EQ(peek(NEW_CARD_BYPASS), 1u);  // the call pair's B0:50
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    EXPECT_EQ(i_stat, 0u);
}

} // namespace
