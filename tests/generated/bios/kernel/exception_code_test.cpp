// The exception path's instructions as the synthetic BIOS image (tools/make_bios_image.py)
// plants them, run by the interpreter from RAM: the same pass as the native routines give,
// both with every body interpreted and with only the entry's body changed by the card
// driver's call of its data phase.
#include "exception_scene.h"
#include "planted_image.h"

namespace {

using namespace exception_scene;

constexpr uint32_t CODE_LO = 0x279C, CODE_END = 0x2A80, CARD_SLOT = 0x281C, DATA_PHASE = 0x80003554;
constexpr uint32_t CARD_CALL_ROM = 0xBFC076F4;

enum class Mode { ALL_FROM_RAM, CARD_CALL };
void PrintTo(Mode m, std::ostream* os) { *os << (m == Mode::ALL_FROM_RAM ? "every body from RAM" : "card call"); }

class ExceptionCodeTest : public ExceptionScene, public ::testing::WithParamInterface<Mode> {
protected:
    static void SetUpTestSuite() { image_ = planted_image::build(); }

    void SetUp() override
    {
        ExceptionScene::SetUp();
        ASSERT_EQ(image_.size(), 0x80000u) << "tools/make_bios_image.py";
        // ALL_FROM_RAM: the ROM image keeps zeros, so no body matches and every one is
        // interpreted. CARD_CALL: ROM and RAM hold the code; the card call then changes the
        // entry's body in RAM only, as the card driver's initialisation does.
        for (uint32_t a = CODE_LO; a < CODE_END; a += 4) {
            const uint32_t w = planted_image::kernel_word(image_, a);
            if (GetParam() == Mode::CARD_CALL)
                rom.kernel_word(a, w);
            poke(a, w);
        }
        dirty_ram_mark_executable_range(CODE_LO, CODE_END - CODE_LO);
        if (GetParam() == Mode::CARD_CALL) {
            for (uint32_t i = 0; i < 4; ++i)
                psx_write_word(psx::KSEG0 | (CARD_SLOT + 4 * i), planted_image::word(image_, CARD_CALL_ROM + 4 * i));
            // The data phase declines: it changes v0 and v1 only (the exception entry calls it
            // before it saves the thread's other registers).
            Stub s;
            s.effect = [](CPUState& c) {
                c.gpr[2] = 0xD0D0;
                c.gpr[3] = 0xD1D1;
            };
            s.keep = rk::mask(psx::AT, psx::A0, psx::A1, psx::A2, psx::A3, psx::T0, psx::T1, psx::T2, psx::T3,
                              psx::T4, psx::T5, psx::T6, psx::T7, psx::T8, psx::T9);
            s.keep_hi_lo = true;
            stub(DATA_PHASE, s);
        }
        plant_scene();
    }

    // The stubbed calls other than the data phase.
    std::vector<uint32_t> chain_calls() const
    {
        std::vector<uint32_t> v;
        for (uint32_t a : called())
            if (a != DATA_PHASE)
                v.push_back(a);
        return v;
    }

    static std::vector<uint8_t> image_;
};

std::vector<uint8_t> ExceptionCodeTest::image_;

TEST_P(ExceptionCodeTest, SavesTheThreadAndLeavesThroughTheExitBuffer)
{
    ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
    for (uint32_t r = 1; r < 32; ++r)
        if (r != 26) {
            EXPECT_EQ(peek(BASE + 4 * r), 0x01010101 * r) << "register " << r;
        }
    EXPECT_EQ(peek(BASE + 0x80), EPC);
    EXPECT_EQ(peek(BASE + 0x84), 0x4141u);
    EXPECT_EQ(peek(BASE + 0x88), 0x4242u);
    EXPECT_EQ(peek(BASE + 0x8C), SR_PUSHED);
    EXPECT_EQ(peek(BASE + 0x90), CAUSE_IRQ);
    EXPECT_EQ(count(DATA_PHASE), GetParam() == Mode::CARD_CALL ? 1u : 0u);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ctx.gpr[4], EXIT_BUFFER);
    EXPECT_EQ(ctx.gpr[5], 1u);
    EXPECT_EQ(ctx.gpr[26], BASE);
    EXPECT_EQ(ctx.gpr[29], STACK);
    EXPECT_EQ(ctx.gpr[30], 0xF0F0u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ctx.gpr[16 + i], 0x5000 + i);
    EXPECT_EQ(ctx.gpr[28], 0x6060u);
}

TEST_P(ExceptionCodeTest, WalksTheChainsWithTheNativeReturnAddresses)
{
    constexpr uint32_t V0 = 0x80008000, H0 = 0x80008010, V2 = 0x80008020, V3 = 0x80008030, H3 = 0x80008040;
    stub_v0(V0, 7);
    stub(H0);
    stub_v0(V2, 0);
    stub_v0(V3, 1);
    stub(H3);
    record(0x7500, 0, H0, V0);
    record(0x7510, 0x7520, H0, 0);
    record(0x7520, 0, 0, V2);
    record(0x7540, 0, H3, V3);
    poke(CHAINS + 0, 0x7500);
    poke(CHAINS + 16, 0x7510);
    poke(CHAINS + 24, 0x7540);
    ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
    ASSERT_EQ(chain_calls(), (std::vector<uint32_t>{V0, H0, V2, V3, H3}));
    const size_t first = GetParam() == Mode::CARD_CALL ? 1 : 0;
    EXPECT_EQ(calls[first + 1].a[0], 7u) << "the handler gets the verifier's result";
    EXPECT_EQ(calls[first].ra, 0x8000293Cu);
    EXPECT_EQ(calls[first + 1].ra, 0x80002954u);
    for (size_t i = first; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].sp, KSTACK);
}

// A verifier that ends the exception through the return: the thread resumes intact.
TEST_P(ExceptionCodeTest, EntryAndReturnRoundTrip) { expect_entry_and_return_round_trip(); }

INSTANTIATE_TEST_SUITE_P(Image, ExceptionCodeTest, ::testing::Values(Mode::ALL_FROM_RAM, Mode::CARD_CALL),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::ALL_FROM_RAM ? std::string("AllFromRam")
                                                                     : std::string("CardCall");
                         });

} // namespace
