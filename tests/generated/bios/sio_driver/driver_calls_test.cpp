/*
 * Runs the driver's registration, initialisation, start and stop routines on the emulated CPU and
 * checks what each leaves behind: the return value, the stack pointer, RAM words, register writes
 * and calls to stubbed neighbours. A test loads arguments and enters a routine through one helper,
 * which empties the call and I/O logs first, so a check on the logs covers the latest call alone.
 * RAM and the automatic-acknowledge flags are not reset between calls within a test. The start and
 * stop checks depend on that order, since each call begins from the state the previous one left.
 */
#include "sio_fixture.h"

namespace sio_test {
namespace {

constexpr uint32_t SET_ACK = 0x40A0, REGISTER_OUTPUT = 0x40B0, REGISTER_BUFFERS = 0x40C4, PAD_START = 0x41B8,
                   PAD_STOP = 0x4234, CARD_INIT = 0x4278, CARD_START = 0x435C, CARD_STOP = 0x43DC,
                   PAD_SETUP = 0x44C8, SIO_RESET = 0x37C0;
constexpr uint32_t SLOT = 0x281C, SLOT_CODE = 0xBFC076F4;
constexpr uint32_t STATE_WORD = 0x9F00;

class DriverCallsTest : public SioTest {
protected:
    // What each read of I_MASK returns. No code here updates it after a write, so both pad start
    // and card start compute 0x04 | 0x01 = 0x05.
    uint32_t i_mask = 0x04;
    // One flag per index passed in A0, all starting at 1. An index of 8 or more would run past the
    // vector.
    std::vector<uint32_t> auto_ack = std::vector<uint32_t>(8, 1);

    void SetUp() override
    {
        SioTest::SetUp();
        stub(PRINT, {});
        // A working fill, because the tests look at the cleared bytes. The count is unsigned here,
        // so a length of 0xFFFFFFFF passed on by the driver would loop over the whole address
        // space.
        stub(FILL, Stub{[](CPUState& c) {
                            for (uint32_t i = 0; i < c.gpr[A2]; ++i)
                                poke_byte(c.gpr[A0] + i, c.gpr[A1]);
                            c.gpr[V0] = c.gpr[A0];
                        },
                        {}, {}, false});
        // Acts as an exchange: the old flag is put in V0 before the new one replaces it, so a
        // caller can see the previous setting.
        stub(SET_AUTO_ACK, Stub{[this](CPUState& c) {
                                    c.gpr[V0] = auto_ack[c.gpr[A0]];
                                    auto_ack[c.gpr[A0]] = c.gpr[A1];
                                },
                                {}, {}, false});
        // Stubbed so that the reset's own register writes stay out of the I/O log; only the number
        // of calls is checked.
        stub(SIO_RESET, {});
        seam(I_MASK, [this](unsigned) { return i_mask; });
    }

    // Puts the arguments in consecutive registers from A0, so at most four fit. Argument registers
    // that are not given keep their earlier values.
    Outcome call_with(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        uint32_t r = A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        calls.clear();
        io.clear();
        return call(entry);
    }
    // Returns the chain number of each call to the link or unlink routine, and checks on the way
    // that the record passed was the vertical blank one.
    std::vector<uint32_t> chain_calls(uint32_t address) const
    {
        std::vector<uint32_t> v;
        for (const Call& c : calls_to(address)) {
            EXPECT_EQ(c.a[1], VBLANK_RECORD);
            v.push_back(c.a[0]);
        }
        return v;
    }
};

TEST_F(DriverCallsTest, AcknowledgeSetterAndOutputRegistration)
{
    // The setter returns the word it replaces: 7 comes back when 0 is stored, then 0 comes back
    // when 5 is stored.
    poke(VBLANK_ACK, 7);
    ASSERT_EQ(call_with(SET_ACK, {0}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 7u);
    ASSERT_EQ(call_with(SET_ACK, {5}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(peek(VBLANK_ACK), 5u);
    // Taken after the setter calls, so that only the registration's own writes count as changes.
    snapshot_ram();
    ASSERT_EQ(call_with(REGISTER_OUTPUT, {0xA000, 8, 0xB000, 8}), Outcome::RETURNED);
    EXPECT_EQ(peek(PAD_OUTPUT), 0xA000u);
    EXPECT_EQ(peek(PAD_OUTPUT + 4), 0xB000u);
    EXPECT_EQ(ctx.gpr[V0], PAD_OUTPUT);
    // Two words, the addresses, are all that may change; the lengths of 8 are not stored anywhere.
    expect_only_changed({{PAD_OUTPUT, 8}});
}

TEST_F(DriverCallsTest, BufferRegistrationClearsBuffersWithAPositiveLength)
{
    struct Case {
        uint32_t b0, l0, b1, l1;
        uint32_t cleared0, cleared1;
    };
    // Lengths are signed: 0xFFFFFFFF counts as -1 and clears nothing, as does 0, while 1 clears a
    // single byte. A zero address is still stored as given, and the expected clear count for that
    // port is 0.
    for (const Case& c : {Case{0xA000, 34, 0, 34, 34, 0}, Case{0xA000, 0xFFFFFFFF, 0xB000, 3, 0, 3},
                          Case{0, 5, 0xB000, 0, 0, 0}, Case{0xA000, 1, 0xB000, 34, 1, 34}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.b0 << " " << c.l0 << " " << c.b1 << " " << c.l1);
        // The 40 marked bytes reach six past the longest length used, 34, so a fill that runs too
        // far shows up.
        for (uint32_t i = 0; i < 40; ++i) {
            poke_byte(0xA000 + i, 0xEE);
            poke_byte(0xB000 + i, 0xEE);
        }
        // Values opposite to the expected ones, so that each check below proves a write by the
        // registration.
        poke(W_PAD_STATE, 0x1234);
        poke(PAD_OUTPUT, 1);
        poke(PAD_OUTPUT + 4, 2);
        poke(PAD_ENABLED, 0);
        ASSERT_EQ(call_with(REGISTER_BUFFERS, {c.b0, c.l0, c.b1, c.l1}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(peek(PAD_RECEIVE), c.b0);
        EXPECT_EQ(peek(PAD_RECEIVE + 4), c.b1);
        EXPECT_EQ(peek(W_PAD_STATE), 0u);
        EXPECT_EQ(peek(PAD_OUTPUT), 0u);
        EXPECT_EQ(peek(PAD_OUTPUT + 4), 0u);
        EXPECT_EQ(peek(PAD_ENABLED), 1u);
        for (uint32_t i = 0; i < 40; ++i) {
            EXPECT_EQ(peek_byte(0xA000 + i), i < c.cleared0 ? 0u : 0xEEu) << i;
            EXPECT_EQ(peek_byte(0xB000 + i), i < c.cleared1 ? 0u : 0xEEu) << i;
        }
        // The record holds the handler at offset 4 and the verifier at offset 8.
        EXPECT_EQ(peek(VBLANK_RECORD + 4), 0x3E6Cu);
        EXPECT_EQ(peek(VBLANK_RECORD + 8), 0x371Cu);
        ASSERT_EQ(count(PRINT), 1u);
        EXPECT_EQ(calls_to(PRINT)[0].a[0], 0xBFC09B80u);
        EXPECT_EQ(calls_to(PRINT)[0].a[1], 0xBFC09C70u);
    }
}

TEST_F(DriverCallsTest, StartAndStopCalls)
{
    // pad start
    ASSERT_EQ(call_with(PAD_START, {}), Outcome::RETURNED);
    EXPECT_EQ(count(SIO_RESET), 1u);
    EXPECT_EQ(chain_calls(CHAIN_UNLINK), (std::vector<uint32_t>{2}));
    EXPECT_EQ(chain_calls(CHAIN_LINK), (std::vector<uint32_t>{2}));
    EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFFFE}));
    EXPECT_EQ(writes_to(I_MASK), (std::vector<uint32_t>{0x05}));
    EXPECT_EQ(peek(VBLANK_ACK), 1u);
    EXPECT_EQ(auto_ack[3], 0u);
    EXPECT_EQ(ctx.gpr[SP], STACK);
    // pad stop
    poke(VBLANK_ACK, 1);
    ASSERT_EQ(call_with(PAD_STOP, {}), Outcome::RETURNED);
    EXPECT_EQ(auto_ack[3], 1u);
    EXPECT_EQ(chain_calls(CHAIN_UNLINK), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(writes_to(I_MASK).empty());
    EXPECT_EQ(peek(VBLANK_ACK), 1u);
    // card start: no I_STAT write, card service on
    ASSERT_EQ(call_with(CARD_START, {}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_TRUE(writes_to(I_STAT).empty());
    EXPECT_EQ(writes_to(I_MASK), (std::vector<uint32_t>{0x05}));
    EXPECT_EQ(peek(CARD_SERVICE), 1u);
    EXPECT_EQ(auto_ack[3], 0u);
    EXPECT_EQ(chain_calls(CHAIN_LINK), (std::vector<uint32_t>{2}));
    // card stop
    ASSERT_EQ(call_with(CARD_STOP, {}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(peek(CARD_SERVICE), 0u);
    EXPECT_EQ(auto_ack[3], 1u);
    EXPECT_EQ(chain_calls(CHAIN_UNLINK), (std::vector<uint32_t>{2}));
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(DriverCallsTest, CardInitialisation)
{
    rom.words(SLOT_CODE, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
    // A fifth word behind the four to be copied. SLOT + 16 must stay 0, which shows that the copy
    // stops in time.
    rom.word(SLOT_CODE + 16, 0x55555555);
    poke(W_PORT, 1);
    poke(W_ACTIVE, 1);
    // Stored low byte first: port 0 gets 0x04 and port 1 gets 0x21. Initialisation must bring both
    // back to 1.
    poke_half(B_STATUS, 0x2104);
    poke(CARD_RECORD, 0xDEAD);
    // The first pass returns 0 and the second returns 1, with CARD_INITIALISED already set. The
    // differing arguments, 9 and then 0, show that PAD_ENABLED takes the argument on both passes.
    for (uint32_t pass : {0u, 1u}) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(call_with(0x4278, {pass ? 0u : 9u}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], pass);
        EXPECT_EQ(peek(CARD_INITIALISED), 1u);
        EXPECT_EQ(peek(PAD_ENABLED), pass ? 0u : 9u);
        EXPECT_EQ(peek_byte(B_STATUS), 1u);
        EXPECT_EQ(peek_byte(B_STATUS + 1), 1u);
        EXPECT_EQ(peek(W_PORT), 0u);
        EXPECT_EQ(peek(W_ACTIVE), 0u);
        // The link word must be cleared from 0xDEAD, since a stale one would lead the chain to a
        // bogus record.
        EXPECT_EQ(peek(CARD_RECORD), 0u);
        EXPECT_EQ(peek(CARD_RECORD + 4), 0x3834u);
        EXPECT_EQ(peek(CARD_RECORD + 8), 0x36D8u);
        EXPECT_EQ(peek(CARD_RECORD + 12), 0u);
        EXPECT_EQ(peek(VBLANK_RECORD + 4), 0x3E6Cu);
        EXPECT_EQ(peek(VBLANK_RECORD + 8), 0x371Cu);
        EXPECT_EQ(peek(SLOT), 0x11111111u);
        EXPECT_EQ(peek(SLOT + 12), 0x44444444u);
        EXPECT_EQ(peek(SLOT + 16), 0u);
        EXPECT_EQ(count(a0_function(0x44)), 1u);
        // Initialisation only fills in the records; linking them is left to other calls.
        EXPECT_TRUE(calls_to(CHAIN_LINK).empty());
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(DriverCallsTest, PadSetupRefusesOtherTypes)
{
    struct Case {
        uint32_t type, text;
    };
    // The values surround the accepted pair 0x20000000 and 0x20000001: one below, one above and
    // zero. 0x10000001 has a message of its own, but 0x1FFFFFFF gets the general one, so the top
    // digit alone does not choose the text.
    for (const Case& c : {Case{0x10000001, 0xBFC09CB0}, Case{0x20000002, 0xBFC09CDC}, Case{0x1FFFFFFF, 0xBFC09CDC},
                          Case{0, 0xBFC09CDC}}) {
        SCOPED_TRACE(c.type);
        snapshot_ram();
        ASSERT_EQ(call_with(PAD_SETUP, {c.type, STATE_WORD, 3, 4}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 0u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        ASSERT_EQ(called(), (std::vector<uint32_t>{PRINT}));
        EXPECT_EQ(calls[0].a[0], c.text);
        if (c.text == 0xBFC09CDC) {
            EXPECT_EQ(calls[0].a[1], c.type);
        }
        // A refused call may write only to its stack area, the 0x40 bytes below the entry stack
        // pointer.
        expect_only_changed({{STACK - 0x40, 0x40}});
    }
}

TEST_F(DriverCallsTest, PadSetupRegistersTheFixedBuffersAndStartsPolling)
{
    for (uint32_t type : {0x20000000u, 0x20000001u}) {
        // The buffers start 36 bytes apart (0xAEF8 and 0xAF1C), so filling 34 bytes of one does
        // not reach the other.
        for (uint32_t i = 0; i < 34; ++i) {
            poke_byte(PAD_BUFFER_0 + i, 0x33);
            poke_byte(PAD_BUFFER_1 + i, 0x33);
        }
        ASSERT_EQ(call_with(PAD_SETUP, {type, STATE_WORD, 0xC0DE, 0xFACE}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 2u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        ASSERT_EQ(count(PRINT), 2u);
        EXPECT_EQ(calls_to(PRINT)[0].a[0], 0xBFC09C88u);
        EXPECT_EQ(calls_to(PRINT)[0].a[1], STATE_WORD);
        EXPECT_EQ(calls_to(PRINT)[0].a[2], 0xC0DEu);
        EXPECT_EQ(calls_to(PRINT)[0].a[3], 0xFACEu);
        const auto fills = calls_to(FILL);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].a[0], PAD_BUFFER_0);
        EXPECT_EQ(fills[1].a[0], PAD_BUFFER_1);
        for (uint32_t i = 0; i < 34; ++i) {
            EXPECT_EQ(peek_byte(PAD_BUFFER_0 + i), 0u);
            EXPECT_EQ(peek_byte(PAD_BUFFER_1 + i), 0u);
        }
        EXPECT_EQ(peek(PAD_RECEIVE), PAD_BUFFER_0);
        EXPECT_EQ(peek(PAD_RECEIVE + 4), PAD_BUFFER_1);
        // Registering buffers zeroes this word, so the state address has to be stored after the
        // registration.
        EXPECT_EQ(peek(W_PAD_STATE), STATE_WORD);
        EXPECT_EQ(peek(PAD_ENABLED), 1u);
        EXPECT_EQ(peek(VBLANK_ACK), 1u);
        EXPECT_EQ(auto_ack[3], 0u);
        EXPECT_EQ(chain_calls(CHAIN_LINK), (std::vector<uint32_t>{2}));
    }
}

} // namespace
} // namespace sio_test
