/*
 * Feeds received bytes to the reply parser and checks the caller's buffer, the controller kind and
 * the configuration step. A test prepares the record, stores a reply with its length and then
 * calls parse. The configuration parsers are stubs whose result decides whether a step is
 * accepted, but the reset is the real one, so its effects on the record show up here.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t RX = 0x80090500, CALLER = 0x80090540;
constexpr uint32_t PARSER_STUB = 0x800904A0;

class ReplyParseTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SLOT_RESET_PORT, RESET_PORT);  // the real reset
        poke(PORT_1 + REC_RX_BUFFER, RX);
        poke(PORT_1 + REC_RECEIVE, CALLER);
        // The 0xCC fill shows which bytes the parser leaves alone.
        poke_words(CALLER, {0xCCCCCCCC, 0xCCCCCCCC});
        stub_result(DEFAULT_PARSER, 1);
        stub_result(PARSER_STUB, 1);
    }
    // A finished port: identifier set, step 0xFF, status 6, kind 4.
    void finished_port()
    {
        poke_half(PORT_1 + REC_ID_CURRENT, 0x1234);
        poke_byte(PORT_1 + REC_CONFIG_STEP, 0xFF);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, 6);
        poke_byte(PORT_1 + REC_KIND, 4);
    }
    // The receive index must equal the number of bytes stored, as it tells the parser how long the
    // reply is.
    void reply(std::initializer_list<uint8_t> bytes)
    {
        uint32_t i = 0;
        for (uint8_t b : bytes)
            poke_byte(RX + i++, b);
        poke_byte(PORT_1 + REC_RX_INDEX, i);
    }
    void parse()
    {
        calls.clear();
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(PARSE_REPLY), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
};

TEST_F(ReplyParseTest, APollReplyIsCopiedToTheCallersBuffer)
{
    finished_port();
    reply({0x41, 0x5A, 0xFE, 0xFD});
    parse();
    // The first byte becomes 0 and the kind byte 0x41 moves to the second place; 0x5A is not
    // copied. The data bytes 0xFE and 0xFD keep their places.
    EXPECT_EQ(peek(CALLER), 0xFDFE4100u);
    EXPECT_EQ(peek(CALLER + 4), 0xCCCCCCCCu);
    EXPECT_EQ(peek_byte(PORT_1 + REC_KIND), 4u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 0xFFu);
    EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), 0x1234u);
}

TEST_F(ReplyParseTest, ConfigurationModeKeepsTheKindAndTheCallersBuffer)
{
    finished_port();
    reply({0xF3, 0x5A, 0x00, 0x00});
    parse();
    EXPECT_EQ(peek_byte(PORT_1 + REC_KIND), 4u);
    EXPECT_EQ(peek(CALLER), 0xCCCCCCCCu);
}

TEST_F(ReplyParseTest, ANewControllerOnAFinishedPortStartsTheSequenceAgain)
{
    finished_port();
    // The high four bits of 0x73 give kind 7, which differs from the stored 4. The reset clears
    // the identifier and fills the map with 0xFF, and the sequence then continues with status and
    // step at 1.
    reply({0x73, 0x5A, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80});
    parse();
    EXPECT_EQ(peek_byte(PORT_1 + REC_KIND), 7u);
    EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), 1u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 1u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_MAP), 0xFFu);
}

TEST_F(ReplyParseTest, ASecondByteOfZeroResetsUnlessRefused)
{
    for (uint32_t refuse : {0u, 1u}) {
        SCOPED_TRACE(refuse);
        // Repeated in each pass because the first one resets the record.
        finished_port();
        poke_byte(PORT_1 + REC_REFUSE_COMMANDS, refuse);
        reply({0x41, 0x00, 0xFF, 0xFF});
        parse();
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), refuse ? 0xFFu : 1u);
        EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), refuse ? 0x1234u : 0u);
    }
}

struct StepCase {
    uint32_t step, pending, parser, parsed, rx0, step_after;
    size_t parser_calls, default_calls;
};

TEST_F(ReplyParseTest, TheConfigurationStepAdvances)
{
    // A parser result of 0 keeps step 2, and 1 moves it to 3. Without a stored parser, the default
    // one handles step 3, but with no pending command neither runs and the step stays. A first
    // byte of 0x73 completes step 0xFE to 0xFF, whereas at step 5 it sends the sequence back to 1.
    const StepCase cases[] = {
        {1, 0x43, 0, 1, 0xF3, 2, 0, 0},
        {2, 0x45, PARSER_STUB, 0, 0xF3, 2, 1, 0},
        {2, 0x45, PARSER_STUB, 1, 0xF3, 3, 1, 0},
        {3, 0x46, 0, 1, 0xF3, 4, 0, 1},
        {3, 0, 0, 1, 0xF3, 3, 0, 0},
        {0xFE, 0x43, 0, 1, 0x73, 0xFF, 0, 0},
        {5, 0x4C, 0, 1, 0x73, 1, 0, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.step << " " << c.pending);
        poke_half(PORT_1 + REC_ID_CURRENT, 0);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, 4);
        poke_byte(PORT_1 + REC_CONFIG_ITEM, 9);
        poke_byte(PORT_1 + REC_PENDING, c.pending);
        poke(PORT_1 + REC_PARSER, c.parser);
        // Matches the high four bits of 0x73, so those rows are not taken for a new controller.
        poke_byte(PORT_1 + REC_KIND, 7);
        stub_result(PARSER_STUB, c.parsed);
        reply({static_cast<uint8_t>(c.rx0), 0x5A, 0x00, 0x00});
        parse();
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), c.step_after);
        EXPECT_EQ(count(PARSER_STUB), c.parser_calls);
        EXPECT_EQ(count(DEFAULT_PARSER), c.default_calls);
        if (c.step == 1) {
            EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), 0u);
        }
    }
}

} // namespace
