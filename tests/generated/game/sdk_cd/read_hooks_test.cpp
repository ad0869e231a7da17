/*
 * Exercises the small setters for the read-end hook and transfer mode, the start of a streaming
 * read, and the ready callback that forwards to the stream's data routine. Results are read from
 * the words the routines store, the commands they issue and the arguments their stubbed callees
 * receive.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

class ReadHooksTest : public CdLibraryTest {};

TEST_F(ReadHooksTest, SettersReturnThePreviousWord)
{
    // The second run returns the value given to the first, which proves that the setter stored it
    // as well as returning the old word.
    for (const auto& [routine, word] : {std::pair{SET_READ_END_HOOK, READ_END_HOOK}, std::pair{SET_READ_TRANSFER_MODE, READ_TRANSFER_MODE}}) {
        poke(word, 0x55);
        EXPECT_EQ(run(routine, {0x800631A0}), 0x55u);
        EXPECT_EQ(run(routine, {0}), 0x800631A0u);
    }
}

TEST_F(ReadHooksTest, StreamReadStartSetsModeCallbacksAndSendsTheRead)
{
    // Bit 0x100 turns on the callback set-up, and within it bit 0x20 decides the read mode: set
    // gives 0, clear gives 1. Without 0x100 the markers 0xEE and 0x1234 must survive.
    struct Case {
        uint32_t mode, read_mode;
        bool callbacks;
    } cases[] = {{0x1A0, 0, true}, {0x180, 1, true}, {0x80, 0xEE, false}};
    for (const Case& c : cases) {
        SetUp();
        poke(STREAM_READ_MODE, 0xEE);
        poke(READY_CALLBACK, 0x1234);
        std::vector<std::pair<uint32_t, uint32_t>> issued;  // command, parameter byte
        stub(ISSUE, {[&issued](CPUState& k) {
                         const uint32_t a1 = k.gpr[psx::A1];
                         // 0xFFFF cannot be a byte value, so it marks a command sent with a null
                         // parameter pointer.
                         issued.emplace_back(k.gpr[psx::A0], a1 ? peek_byte(a1) : 0xFFFF);
                     },
                     {1, 0}, {}, false});
        stub_result(SET_DMA_CALLBACK, 0);
        EXPECT_EQ(run(STREAM_READ_START, {c.mode}), 0u);
        // Only the low byte of the mode reaches the drive: 0x1A0 is sent as 0xA0.
        EXPECT_EQ(issued, (std::vector<std::pair<uint32_t, uint32_t>>{{CMD_SET_MODE, c.mode & 0xFF}, {CMD_READ_NO_RETRY, 0xFFFF}}));
        EXPECT_EQ(peek(STREAM_READ_MODE), c.read_mode);
        EXPECT_EQ(peek(READY_CALLBACK), c.callbacks ? STREAM_READY_CALLBACK : 0x1234u);
        EXPECT_EQ(count(SET_DMA_CALLBACK), c.callbacks ? 1u : 0u);
        if (c.callbacks) {
            EXPECT_EQ(calls_to(SET_DMA_CALLBACK)[0].a[1], STREAM_HAND_OFF);
        }
    }
}

TEST_F(ReadHooksTest, StreamReadyCallbackPassesItsArgumentsOn)
{
    stub_result(STREAM_DATA_READY, 9);
    EXPECT_EQ(run(STREAM_READY_CALLBACK, {1, READY_RESPONSE}), 9u);
    EXPECT_EQ(calls_to(STREAM_DATA_READY)[0].a[0], 1u);
    EXPECT_EQ(calls_to(STREAM_DATA_READY)[0].a[1], READY_RESPONSE);
}

} // namespace
