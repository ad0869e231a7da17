// Command execution: hand-worked edge cases, the division table, FLAG invariants, timing
// and the fatal path for words that are not commands.
#include "gte/gte.h"
#include "gte/gte_internal.h"

#include "core/core.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Corvantis::GTE;

// Modifier bits of the command word: SF shifts the MAC results right by 12, and LM makes IR1 to
// IR3 saturate at 0 instead of -0x8000 at the low end.
constexpr uint32_t SF = 1u << 19;
constexpr uint32_t LM = 1u << 10;
constexpr uint32_t RTPS = 0x01, NCLIP = 0x06, MVMVA = 0x12, SQR = 0x28, AVSZ3 = 0x2D, RTPT = 0x30;
constexpr uint32_t NCS = 0x1E, CC = 0x1C, DPCS = 0x10, DPCT = 0x2A, DCPL = 0x29, GPL = 0x3E;

inline uint32_t bit(unsigned n) { return 1u << n; }

// Identity rotation with H = 0x100; vertex (x, y, z) with z through TRZ when it does not fit 16 bits.
CPUState projection(int16_t x, int16_t y, int32_t z)
{
    CPUState cpu{};
    // 0x1000 is 1.0 in the matrix format with 12 fraction bits; the terms left at zero complete
    // the identity.
    cpu.gte_ctrl[C_RT11RT12] = 0x1000;
    cpu.gte_ctrl[C_RT22RT23] = 0x1000;
    cpu.gte_ctrl[C_RT33] = 0x1000;
    cpu.gte_ctrl[C_H] = 0x100;
    cpu.gte_ctrl[C_TRZ] = static_cast<uint32_t>(z);
    // Going through uint16_t keeps the sign bits of a negative x out of y's half.
    cpu.gte_data[D_VXY0] = static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    return cpu;
}

TEST(GteCommands, DepthAndDivisionEdges)
{
    // SZ3 is the depth clamped to 0..0xFFFF, and the division overflows when H >= 2 * SZ3. So
    // 0x100 against 0x80 overflows, 0x101 against 0x81 does not (the limit is 0x102), and with SZ3
    // = 0 every H does.
    struct Case {
        const char* name;
        int32_t z;
        uint16_t h;
        uint32_t sz3;
        bool sz_flag;
        bool div_flag;
    } const cases[] = {
        {"z zero", 0, 0x100, 0, false, true},
        {"z negative", -5, 0x100, 0, true, true},
        {"H zero, SZ3 one", 1, 0, 1, false, false},
        {"z above 0xFFFF", 0x20000, 0x100, 0xFFFF, true, false},
        {"H exactly 2*SZ3", 0x80, 0x100, 0x80, false, true},
        {"H just below 2*SZ3", 0x81, 0x101, 0x81, false, false},
    };
    for (const Case& c : cases) {
        CPUState cpu = projection(0x10, 0x10, c.z);
        cpu.gte_ctrl[C_H] = c.h;
        gte_execute(&cpu, RTPS | SF);
        EXPECT_EQ(cpu.gte_data[D_SZ3], c.sz3) << c.name;
        EXPECT_EQ((cpu.gte_ctrl[C_FLAG] & FLAG_SZ_OTZ) != 0, c.sz_flag) << c.name;
        EXPECT_EQ((cpu.gte_ctrl[C_FLAG] & FLAG_DIV_OVERFLOW) != 0, c.div_flag) << c.name;
    }
    // Overflowed division uses n = 0x1FFFF: SX = IR1 * 0x1FFFF >> 16 = 0x1F for IR1 = 0x10.
    CPUState cpu = projection(0x10, 0, 0);
    gte_execute(&cpu, RTPS | SF);
    EXPECT_EQ(cpu.gte_data[D_SXY2] & 0xFFFF, 0x1Fu);
}

// In RTPS the value of IR3 is clamped from the stored MAC3, but bit 22 tests the depth after its
// shift by 12, whatever sf says. Value and flag can therefore disagree, and code that derives one
// from the other breaks the first case.
TEST(GteCommands, Ir3FlagFollowsDepthNotMac3)
{
    // sf = 0: MAC3 = 9 << 12 = 0x9000 clamps IR3, but z = 9 is in range: no bit 22.
    CPUState cpu = projection(0, 0, 9);
    gte_execute(&cpu, RTPS);
    EXPECT_EQ(cpu.gte_data[D_IR3], 0x7FFFu);
    EXPECT_EQ(cpu.gte_ctrl[C_FLAG] & FLAG_IR[2], 0u);
    // sf = 1, z = 0x9000: IR3 clamps and bit 22 is set.
    cpu = projection(0, 0, 0x9000);
    gte_execute(&cpu, RTPS | SF);
    EXPECT_EQ(cpu.gte_data[D_IR3], 0x7FFFu);
    EXPECT_NE(cpu.gte_ctrl[C_FLAG] & FLAG_IR[2], 0u);
    // lm with a negative depth: IR3 clamps to 0 quietly, bit 22 only from z.
    cpu = projection(0, 0, -0x9000);
    gte_execute(&cpu, RTPS | SF | LM);
    EXPECT_EQ(cpu.gte_data[D_IR3], 0u);
    EXPECT_NE(cpu.gte_ctrl[C_FLAG] & FLAG_IR[2], 0u);
}

TEST(GteCommands, ProjectionExample)
{
    // (10, 20, 0x200) with H = 0x100: n = 0x8000, so SX = 5 + 160, SY = 10 + 120.
    CPUState cpu = projection(10, 20, 0);
    cpu.gte_data[D_VZ0] = 0x200;
    cpu.gte_ctrl[C_OFX] = 160 << 16;
    cpu.gte_ctrl[C_OFY] = 120 << 16;
    cpu.gte_ctrl[C_DQA] = 0xFFFFFF00;  // -256
    cpu.gte_ctrl[C_DQB] = 0x1400000;
    gte_execute(&cpu, RTPS | SF);
    EXPECT_EQ(cpu.gte_data[D_SXY2], (130u << 16) | 165u);
    EXPECT_EQ(cpu.gte_data[D_SXYP], cpu.gte_data[D_SXY2]);
    EXPECT_EQ(cpu.gte_data[D_MAC0], 0xC00000u);  // -256 * 0x8000 + 0x1400000
    // MAC0 >> 12, which lies within 0..0x1000 and so raises no flag.
    EXPECT_EQ(cpu.gte_data[D_IR0], 0xC00u);
    EXPECT_EQ(cpu.gte_ctrl[C_FLAG], 0u);
}

TEST(GteCommands, DivisionTableBytes)
{
    const uint8_t* t = division_table();
    for (int i = 0; i < 257; ++i) {
        // For i = 0, 0x400 + 1 halved is 0x200, and less 0x101 that is 0xFF. At i = 256 the
        // formula reaches 0x100 - 0x101 = -1, which max() lifts to 0.
        const int closed = std::max(0, (0x40000 / (i + 0x100) + 1) / 2 - 0x101);
        EXPECT_EQ(t[i], closed) << "entry " << i;
    }
    EXPECT_EQ(t[0], 0xFF);
    EXPECT_EQ(t[1], 0xFD);
    EXPECT_EQ(t[2], 0xFB);
    EXPECT_EQ(t[255], 0);
    EXPECT_EQ(t[256], 0);
}

TEST(GteCommands, DivisionQuotients)
{
    // n is H / SZ3 with 16 fraction bits, built from a table reciprocal and so not exact
    // everywhere: 0xFFFF / 0xFFFF gives 0xFFFF, not 0x10000.
    struct Case {
        uint16_t h, sz3;
        uint32_t n;
        bool overflow;
    } const cases[] = {
        {0x100, 0x200, 0x8000, false}, {0x100, 0x100, 0x10000, false}, {0, 1, 0, false},
        {0x100, 0x80, 0x1FFFF, true},  {0xFFFF, 0xFFFF, 0xFFFF, false}, {1, 0, 0x1FFFF, true},
        {0x7FFF, 0x4000, 0x1FFFC, false},
    };
    for (const Case& c : cases) {
        uint32_t flag = 0;
        EXPECT_EQ(perspective_divide(c.h, c.sz3, &flag), c.n) << c.h << "/" << c.sz3;
        EXPECT_EQ(flag != 0, c.overflow);
    }
}

TEST(GteCommands, AverageDepthSaturation)
{
    // MAC0 is the low 32 bits of ZSF3 * (SZ1 + SZ2 + SZ3), and OTZ is the product >> 12 clamped to
    // 0..0xFFFF. The second row goes past 2^31, which adds bit 16 to OTZ's bit 18. In the third,
    // ZSF3 is -1: MAC0 = -1 is in range, so only bit 18 and the summary bit 31 are set.
    struct Case {
        uint32_t zsf3, sz1, sz2, sz3;
        uint32_t mac0, otz, flag;
    } const cases[] = {
        {0x155, 0xFFFF, 0xFFFF, 0xFFFF, 0x155u * 0x2FFFD, (0x155u * 0x2FFFD) >> 12, 0},
        {0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF, static_cast<uint32_t>(0x7FFFull * 0x2FFFD), 0xFFFF,
         bit(16) | bit(18) | bit(31)},
        {0xFFFF, 1, 0, 0, 0xFFFFFFFF, 0, bit(18) | bit(31)},
    };
    for (const Case& c : cases) {
        CPUState cpu{};
        cpu.gte_ctrl[C_ZSF3] = c.zsf3;
        cpu.gte_data[D_SZ1] = c.sz1;
        cpu.gte_data[D_SZ2] = c.sz2;
        cpu.gte_data[D_SZ3] = c.sz3;
        gte_execute(&cpu, AVSZ3);
        EXPECT_EQ(cpu.gte_data[D_MAC0], c.mac0);
        EXPECT_EQ(cpu.gte_data[D_OTZ], c.otz);
        EXPECT_EQ(cpu.gte_ctrl[C_FLAG], c.flag);
    }
}

TEST(GteCommands, MvmvaOverflowIsThirtySixBits)
{
    CPUState cpu{};
    cpu.gte_ctrl[C_TRX] = 1u << 23;                            // sum = 2^35
    cpu.gte_ctrl[C_TRY] = static_cast<uint32_t>(-(1 << 23));   // sum = -2^35, not below
    cpu.gte_ctrl[C_TRZ] = static_cast<uint32_t>(-(1 << 23) - 1);
    // Bits 17-18 hold the matrix choice; the zero fields select V0 and the translation T. V0 is
    // zero, so the matrix adds nothing and each sum is just T << 12.
    const uint32_t mx3_v0_cv0 = MVMVA | (3u << 17);
    gte_execute(&cpu, mx3_v0_cv0);
    // A sum may run from -2^35 to 2^35 - 1. TRX lands one past the top (bit 30), TRY exactly on
    // the bottom (no bit), and TRZ 0x1000 below it (bit 25).
    EXPECT_EQ(cpu.gte_ctrl[C_FLAG], bit(30) | bit(25) | bit(31));
    EXPECT_EQ(cpu.gte_data[D_MAC1], 0u);  // low 32 bits of 2^35
    EXPECT_EQ(cpu.gte_data[D_IR1], 0u);   // saturates by the stored MAC only
    EXPECT_EQ(cpu.gte_data[D_MAC3], 0xFFFFF000u);
    // sf = 1: never an overflow bit; MAC = T.
    gte_execute(&cpu, mx3_v0_cv0 | SF);
    EXPECT_EQ(cpu.gte_ctrl[C_FLAG] & 0x7E000000u, 0u);
    EXPECT_EQ(cpu.gte_data[D_MAC1], 1u << 23);
}

TEST(GteCommands, SquareOfMostNegative)
{
    CPUState cpu{};
    cpu.gte_data[D_IR1] = 0xFFFF8000;
    gte_execute(&cpu, SQR);
    // -0x8000 squared fits MAC1 but not IR1, whose saturation is bit 24.
    EXPECT_EQ(cpu.gte_data[D_MAC1], 0x40000000u);
    EXPECT_EQ(cpu.gte_data[D_IR1], 0x7FFFu);
    EXPECT_EQ(cpu.gte_ctrl[C_FLAG], bit(24) | bit(31));
}

TEST(GteCommands, ColourPushBoundaries)
{
    // GPL with IR0 = 0 pushes the MAC values unchanged.
    struct Case {
        // Red is MAC1 >> 4 clamped to 0..0xFF: 0xFFF gives 0xFF with no flag, 0x1000 gives 0x100
        // and is clamped with one, and -1 is clamped to 0. The top byte comes from RGBC.
        uint32_t mac1;
        uint32_t red;
        bool flagged;
    } const cases[] = {{0xFFFFFFFF, 0, true}, {0xFFF, 0xFF, false}, {0x1000, 0xFF, true}, {0x7F, 0x7, false}};
    for (const Case& c : cases) {
        CPUState cpu{};
        cpu.gte_data[D_MAC1] = c.mac1;
        cpu.gte_data[D_RGBC] = 0xAB000000;
        gte_execute(&cpu, GPL);
        EXPECT_EQ(cpu.gte_data[D_RGB2], 0xAB000000u | c.red);
        EXPECT_EQ((cpu.gte_ctrl[C_FLAG] & FLAG_COLOR[0]) != 0, c.flagged);
    }
}

TEST(GteCommands, LightStagesIgnoreSf)
{
    CPUState cpu{};
    cpu.gte_ctrl[C_L11L12] = 0x08001000;
    cpu.gte_ctrl[C_L13L21] = 0x10000400;
    // The light-colour matrix is the identity and the background is zero, so the second stage
    // passes the first one's result on and MAC1 shows the light product itself.
    cpu.gte_ctrl[C_LR11LR12] = 0x1000;
    cpu.gte_ctrl[C_LR22LR23] = 0x1000;
    cpu.gte_ctrl[C_LR33] = 0x1000;
    cpu.gte_data[D_VXY0] = 0x03000200;
    cpu.gte_data[D_VZ0] = 0x100;
    CPUState a = cpu, b = cpu;
    gte_execute(&a, NCS);
    gte_execute(&b, NCS | SF);
    for (unsigned n : {D_MAC1, D_MAC2, D_MAC3, D_IR1, D_IR2, D_IR3, D_RGB2})
        EXPECT_EQ(a.gte_data[n], b.gte_data[n]) << n;
    EXPECT_EQ(a.gte_data[D_MAC1], 0x3C0u);  // (0x1000*0x200 + 0x800*0x300 + 0x400*0x100) >> 12
}

TEST(GteCommands, ColourMultiplySaturates)
{
    CPUState cpu{};
    cpu.gte_ctrl[C_RBK] = 0x7FFF;  // stage 2 gives IR1 = 0x7FFF with a zero light-colour matrix
    cpu.gte_data[D_RGBC] = 0xFF;
    gte_execute(&cpu, CC | SF);
    // The colour is scaled by 16 before the shift by 12, hence >> 8. The result 0x7F7E still fits
    // IR1, but the colour push shifts by 4 more, and 0x7F7 is clamped to 0xFF.
    EXPECT_EQ(cpu.gte_data[D_MAC1], (255u * 0x7FFF) >> 8);
    EXPECT_EQ(cpu.gte_data[D_IR1], (255u * 0x7FFF) >> 8);
    EXPECT_EQ(cpu.gte_data[D_RGB2] & 0xFF, 0xFFu);
    EXPECT_NE(cpu.gte_ctrl[C_FLAG] & FLAG_COLOR[0], 0u);
}

TEST(GteCommands, DepthCueOfColour)
{
    // IR0 = 0: the colour comes back unchanged; a flag for each fade term out of range.
    CPUState cpu{};
    // Red is the low byte, so 16 * C is 0x300 for red, 0x200 for green and 0x100 for blue; the far
    // colours below are chosen against these.
    cpu.gte_data[D_RGBC] = 0x7F102030;
    cpu.gte_ctrl[C_RFC] = 0x300 + 0x8000;  // FC - 16*C = 0x8000: out of range
    cpu.gte_ctrl[C_GFC] = 0x200;
    cpu.gte_ctrl[C_BFC] = 0x100 - 0x8000;  // exactly -0x8000: in range
    gte_execute(&cpu, DPCS | SF);
    EXPECT_EQ(cpu.gte_data[D_MAC1], 16u * 0x30);
    EXPECT_EQ(cpu.gte_data[D_RGB2], 0x7F102030u);
    EXPECT_EQ(cpu.gte_ctrl[C_FLAG], bit(24) | bit(31));
    // IR0 = 0x1000: the far colour.
    cpu = CPUState{};
    cpu.gte_data[D_RGBC] = 0x00102030;
    cpu.gte_data[D_IR0] = 0x1000;
    cpu.gte_ctrl[C_RFC] = 0x1234;
    cpu.gte_ctrl[C_GFC] = 0x100;
    cpu.gte_ctrl[C_BFC] = 0x7FF;
    gte_execute(&cpu, DPCS | SF);
    // IR0 = 0x1000 is 1.0, so 16 * C + (FC - 16 * C) leaves FC: for red, 0x300 + (0x1234 - 0x300).
    // This holds only while each difference fits 16 bits.
    EXPECT_EQ(cpu.gte_data[D_MAC1], 0x1234u);
    EXPECT_EQ(cpu.gte_data[D_MAC2], 0x100u);
    EXPECT_EQ(cpu.gte_data[D_MAC3], 0x7FFu);
}

TEST(GteCommands, DepthCueOfFifoKeepsOrder)
{
    CPUState cpu{};
    cpu.gte_data[D_RGBC] = 0x55000000;
    cpu.gte_data[D_RGB0] = 0x00102030;
    cpu.gte_data[D_RGB1] = 0x00405060;
    cpu.gte_data[D_RGB2] = 0x00708090;
    cpu.gte_ctrl[C_RFC] = 0x7FFF;
    gte_execute(&cpu, DPCT | SF);  // IR0 = 0: each colour passes unchanged, CODE from RGBC
    // Three rounds each take the colour at RGB0 and push the result in at RGB2, so the order
    // survives and the last round's red, 0x90, is the one left in MAC1.
    EXPECT_EQ(cpu.gte_data[D_RGB0], 0x55102030u);
    EXPECT_EQ(cpu.gte_data[D_RGB1], 0x55405060u);
    EXPECT_EQ(cpu.gte_data[D_RGB2], 0x55708090u);
    EXPECT_EQ(cpu.gte_data[D_MAC1], 16u * 0x90);
}

TEST(GteCommands, DcplNegativeProductWithLm)
{
    CPUState cpu{};
    cpu.gte_data[D_RGBC] = 0x00000080;
    cpu.gte_data[D_IR1] = 0xFFFFFFF0;
    cpu.gte_data[D_IR0] = 0x400;
    cpu.gte_ctrl[C_RFC] = 0x10;
    // The product of red 0x80 and IR1 = -16 is (0x80 * 16 * -16) >> 12 = -8. With lm this
    // intermediate value is clamped to 0, and that clamp is what raises bit 24 although the final
    // result is in range.
    gte_execute(&cpu, DCPL | SF | LM);
    // m1 = 0, t1 = 0x10, MAC1 = (0x400 * 0x10) >> 12 = 4: no saturation, yet bit 24.
    EXPECT_EQ(cpu.gte_data[D_MAC1], 4u);
    EXPECT_EQ(cpu.gte_data[D_IR1], 4u);
    EXPECT_NE(cpu.gte_ctrl[C_FLAG] & FLAG_IR[0], 0u);
}

TEST(GteCommands, FlagInvariantsOverRandomRegisterFiles)
{
    const uint32_t ops[] = {0x01, 0x06, 0x0C, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16, 0x1B, 0x1C,
                            0x1E, 0x20, 0x28, 0x29, 0x2A, 0x2D, 0x2E, 0x30, 0x3D, 0x3E, 0x3F};
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        CPUState cpu{};
        for (unsigned n = 0; n < 32; ++n) {
            cpu.gte_data[n] = rng();
            cpu.gte_ctrl[n] = rng();
        }
        const uint32_t op = ops[round % std::size(ops)];
        // The mask leaves the six opcode bits alone and randomises bits 6 to 24, sf and lm among
        // them.
        const uint32_t command = op | (rng() & 0x01FFFFC0);
        gte_execute(&cpu, command);
        const uint32_t flag = cpu.gte_ctrl[C_FLAG];
        EXPECT_EQ(flag & 0xFFFu, 0u);
        EXPECT_EQ((flag >> 31) != 0, (flag & FLAG_ERROR_SOURCES) != 0);
        // Bits 25 to 30 report overflow of MAC1 to MAC3, which MVMVA alone may raise here.
        if (op != MVMVA) {
            EXPECT_EQ(flag & 0x7E000000u, 0u) << "opcode " << op;
        }
        // The file was filled with raw random words, so gte_execute() must also bring registers
        // the command does not write into the form gte_read_data() returns.
        for (unsigned n = 0; n < 32; ++n)
            EXPECT_EQ(cpu.gte_data[n], gte_read_data(&cpu, n)) << "opcode " << op << " register " << n;
    }
}

TEST(GteCommands, BackToBackCommandsWait)
{
    CPUState cpu{};
    psx_cycle_count = 100;
    EXPECT_EQ(gte_execute(&cpu, RTPS), 114u);
    psx_cycle_count = 105;
    EXPECT_EQ(gte_execute(&cpu, NCLIP), 121u);  // waited to 114, then 7
    // The wait is charged to the global clock; the 7 cycles of NCLIP itself are not.
    EXPECT_EQ(psx_cycle_count, 114u);
    psx_cycle_count = 200;
    EXPECT_EQ(gte_execute(&cpu, RTPT), 222u);
    // The clock is global, so put it back for the tests that follow.
    psx_cycle_count = 0;
    cpu.gte_ready_cycle = 0;
}

TEST(GteCommandsDeathTest, UnknownOpcodeEndsThroughFatalPath)
{
    // Each EXPECT_EXIT body runs in a child process, so the globals set there do not reach later
    // tests; this style starts the child afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (uint32_t op : {0x00u, 0x02u, 0x1Au}) {
        EXPECT_EXIT(
            {
                CPUState cpu{};
                g_psx_last_fn_entry = 0x80012340;
                gte_execute(&cpu, 0x00080000 | op);
            },
            testing::ExitedWithCode(1),
            "GTE: unknown command word 0x000800[0-9A-F]{2} \\(opcode 0x[0-9A-F]{2}\\) in routine entered at 0x80012340");
    }
    // While interpreted code is active the message must name cpu.pc, not the last routine entry.
    EXPECT_EXIT(
        {
            CPUState cpu{};
            cpu.pc = 0x80045670;
            g_dirty_interp_active = 1;
            gte_execute(&cpu, 0x1A);
        },
        testing::ExitedWithCode(1),
        "GTE: unknown command word 0x0000001A \\(opcode 0x1A\\) in interpreted code, block at PC 0x80045670");
}

} // namespace
