/*
 * Checks the routine that reads both controller ports into one button word, together with its
 * output set-up and the separate decay of the output bytes. The fixture's stubs supply the port
 * states and library answers, and plant_pad leaves type and button bytes in the pad records. The
 * read then combines port 1 in the low half and port 2 in the high half, while a per-port flag
 * records whether the output set-up is done.
 */
#include "input_test.h"

namespace {

using namespace input_test;

class PadReadTest : public InputTest {};

TEST_F(PadReadTest, GameRecordAddress)
{
    snapshot_ram();
    EXPECT_EQ(run(GET_GAME_RECORD), GAME_RECORD);
    // An empty list means the getter may write nothing, not even to the stack.
    expect_only_changed({});
}

TEST_F(PadReadTest, PadWordExamples)
{
    // Types 0x4x and 0x7x count as controllers here; 0x12 gives no buttons. The all-pressed check
    // applies to the combined word: 0x0000FFFF, 0xFFFF0000 and 0xFFFFFFFF all return 0, yet a full
    // port 1 beside 0x0040 on port 2 returns 0x0040FFFF.
    struct Case {
        uint32_t state0, type0, buttons0, state1, type1, buttons1, expected;
    } cases[] = {
        {0, 0x41, 0x0000, 0, 0x41, 0x0000, 0},                       // both ports empty
        {2, 0x41, 0x2040, 0, 0x00, 0x0000, 0x00002040},              // cross and right, port 2 empty
        {2, 0x41, 0x0000, 2, 0x73, 0x0800, 0x08000000},              // analog pad start on port 2
        {2, 0x12, 0x00FF, 0, 0x00, 0x0000, 0},                       // another kind of controller
        {2, 0x41, 0xFFFF, 0, 0x00, 0x0000, 0},                       // every button of port 1
        {2, 0x41, 0xFFFF, 2, 0x41, 0x0040, 0x0040FFFF},
        {2, 0x41, 0x0000, 2, 0x41, 0xFFFF, 0},                       // every button of port 2
        {2, 0x41, 0xFFFF, 2, 0x73, 0xFFFF, 0},                       // every button of both
        {6, 0x7F, 0x1001, 1, 0x45, 0x8000, 0x80001001},
    };
    for (const Case& c : cases) {
        port_state = {c.state0, c.state1};
        plant_pad(PAD_0, c.type0, c.buttons0);
        plant_pad(PAD_1, c.type1, c.buttons1);
        EXPECT_EQ(run(READ_PADS, GAME_RECORD), c.expected) << std::hex << c.buttons0 << " " << c.buttons1;
        // The library's state for each port is stored as it came, one word per port, even when the
        // port is empty.
        EXPECT_EQ(peek(PAD_STATE_WORDS), c.state0);
        EXPECT_EQ(peek(PAD_STATE_WORDS + 4), c.state1);
    }
}

TEST_F(PadReadTest, EmptyPortClearsItsButtonBytesAndSetUpFlag)
{
    for (uint32_t pad : {PAD_0, PAD_1}) {
        // Every byte starts non-zero, so a cleared byte can be told from a kept one.
        poke_byte(pad + PAD_BUTTONS_HI, 0x12);
        poke_byte(pad + PAD_BUTTONS_LO, 0x34);
        poke_byte(pad + PAD_OUT_READY, 1);
        poke_byte(pad + PAD_OUT_0, 50);
        poke_byte(pad + PAD_OUT_1, 50);
    }
    snapshot_ram();
    EXPECT_EQ(run(READ_PADS, GAME_RECORD), 0u);
    for (uint32_t pad : {PAD_0, PAD_1}) {
        EXPECT_EQ(peek_byte(pad + PAD_BUTTONS_HI), 0u);
        EXPECT_EQ(peek_byte(pad + PAD_BUTTONS_LO), 0u);
        EXPECT_EQ(peek_byte(pad + PAD_OUT_READY), 0u);
        EXPECT_EQ(peek_byte(pad + PAD_OUT_0), 50u);  // output bytes stay on state 0
    }
    // An empty port must not reach the output set-up or the information query.
    EXPECT_EQ(count(PAD_SET_OUTPUT_BUFFER) + count(PAD_INFO), 0u);
    expect_only_changed({{PAD_0 + 2, 2}, {PAD_0 + PAD_OUT_READY, 1}, {PAD_1 + 2, 2}, {PAD_1 + PAD_OUT_READY, 1},
                         {PAD_STATE_WORDS, 8}, {STACK - 0x40, 0x40}});
}

TEST_F(PadReadTest, OutputSetUpByState)
{
    // State 2 registers the bytes and is ready at once; state 6 also sends a request and takes its
    // answer as the flag; state 4 registers but stays not ready. A ready port in state 2 only asks
    // for information. State 1 drops a set flag and registers again.
    struct Case {
        uint32_t state, ready_before, request_answer;
        bool registers, requests, infos;
        uint32_t ready_after;
    } cases[] = {
        {2, 0, 1, true, false, false, 1},  {6, 0, 1, true, true, false, 1}, {6, 0, 0, true, true, false, 0},
        {4, 0, 1, true, false, false, 0},  {2, 1, 1, false, false, true, 1}, {1, 1, 1, true, false, false, 0},
    };
    for (const Case& c : cases) {
        // The call log would otherwise add up over the cases and break the per-case counts.
        calls.clear();
        port_state = {c.state, 0};
        output_request_answer = c.request_answer;
        plant_pad(PAD_0, 0x41, 0x0010);
        poke_byte(PAD_0 + PAD_OUT_READY, c.ready_before);
        poke_byte(PAD_0 + PAD_OUT_0, 30);
        poke_byte(PAD_0 + PAD_OUT_1, 30);
        poke_byte(PAD_0 + PAD_INFO_BYTE, 0x99);
        // The buttons are read in each of these states, whatever happens to the output set-up.
        EXPECT_EQ(run(READ_PADS, GAME_RECORD), 0x0010u) << c.state;
        const auto reg = calls_to(PAD_SET_OUTPUT_BUFFER);
        ASSERT_EQ(reg.size(), c.registers ? 1u : 0u) << c.state;
        if (c.registers) {
            // The library gets the port number, the address of the two output bytes and their
            // length. It receives the address itself, so later writes to the pad record need no
            // new registration.
            EXPECT_EQ(reg[0].a[0], 0u);
            EXPECT_EQ(reg[0].a[1], PAD_0 + PAD_OUT_0);
            EXPECT_EQ(reg[0].a[2], 2u);
        }
        const auto req = calls_to(PAD_REQUEST_OUTPUT);
        ASSERT_EQ(req.size(), c.requests ? 1u : 0u) << c.state;
        if (c.requests) {
            EXPECT_EQ(req[0].a[1], PAD_OUTPUT_SETUP_TABLE);
        }
        const auto info = calls_to(PAD_INFO);
        ASSERT_EQ(info.size(), c.infos ? 1u : 0u) << c.state;
        if (c.infos) {
            EXPECT_EQ(info[0].a[1], 1u);
            EXPECT_EQ(info[0].a[2], 0u);
        }
        // Only the low byte of the answer is stored: 0x1234 leaves 0x34.
        EXPECT_EQ(peek_byte(PAD_0 + PAD_INFO_BYTE), c.infos ? 0x34u : 0x99u);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_READY), c.ready_after) << c.state;
        // State 1 also zeroes the output bytes; the other states keep the planted 30.
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_0), c.state == 1 ? 0u : 30u);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_1), c.state == 1 ? 0u : 30u);
    }
}

TEST_F(PadReadTest, PortTwoUsesItsOwnAddressAndRecord)
{
    port_state = {0, 2};
    plant_pad(PAD_1, 0x73, 0x0001);
    EXPECT_EQ(run(READ_PADS, GAME_RECORD), 0x00010000u);
    const auto reg = calls_to(PAD_SET_OUTPUT_BUFFER);
    ASSERT_EQ(reg.size(), 1u);
    // The library numbers the second port 0x10, not 1.
    EXPECT_EQ(reg[0].a[0], 0x10u);
    EXPECT_EQ(reg[0].a[1], PAD_1 + PAD_OUT_0);
}

TEST_F(PadReadTest, OutputDecay)
{
    // The first byte decides for both: if it is 0 nothing changes, otherwise ten is taken from
    // each. The subtraction wraps at 8 bits, so 10 and 0 become 0 and 246, and 5 becomes 251.
    struct Case {
        uint32_t out0, out1, after0, after1;
    } cases[] = {{250, 250, 240, 240}, {0, 90, 0, 90}, {10, 0, 0, 246}, {5, 5, 251, 251}};
    for (const Case& c : cases) {
        poke_byte(PAD_0 + PAD_OUT_0, c.out0);
        poke_byte(PAD_0 + PAD_OUT_1, c.out1);
        snapshot_ram();
        run(DECAY_OUTPUT, PAD_0);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_0), c.after0);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_1), c.after1);
        expect_only_changed({{PAD_0 + PAD_OUT_0, 2}});
    }
}

} // namespace
