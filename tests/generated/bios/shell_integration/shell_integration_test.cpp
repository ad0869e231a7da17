// The boot shell from its entry at 0x80030000 over the real CD-ROM controller, DMA channel 3
// and GPU, with an ISO9660 image made by xorriso: the driver reaches its final state, the main
// routine returns 0 in exit pass 4 x frame rate. The music runs too: a synthetic module in the
// shell's data, paced by root counter 1, played on the SPU with its samples uploaded by DMA
// channel 4. A0:18 is a host comparison and A0:3F a host print. Also the fast boot that skips
// the shell.
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"
#include "core/core.h"
#include "devices/devices.h"
#include "gpu/gpu.h"
#include "routine_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace shell_integration_test {
namespace {

using namespace routine_test;
using enum psx::Reg;

constexpr uint32_t ENTRY = 0x80030000, SHELL_ROM = 0xBFC0A500, SHELL_RAM = 0x80030000;
constexpr uint32_t CD_STATE = 0x80043D8C, EXIT_COUNT = 0x80044DAC, FRAME_COUNT = 0x80044DE0,
                   DISC_ACCEPTED = 0x80044DB0;
constexpr uint32_t IRQ_TABLE = 0x800435B4, COMPLETE_TABLE = 0x800435C8, ACK_TABLE = 0x800435FC;
constexpr uint32_t NAME_9 = 0x800434E8, NAME_12 = 0x800434F4;
constexpr uint32_t DROP_BYTE = 0x800312D4;
constexpr uint32_t GLOBALS = 0x80043D44, GLOBALS_END = 0x80045088;
constexpr uint32_t GP0 = 0x1F801810, GP1 = 0x1F801814;
// Music: image data, player state, devices.
constexpr uint32_t MODULE = 0x80033B6C, LOOP_ARMED = 0x80043D3C, MASTER = 0x80043D40;
constexpr uint32_t TICK_EFFECTS = 0x8004372C, ROW_EFFECTS = 0x80043768, EXTENDED = 0x8004379C,
                   PERIODS = 0x800437D4, WAVE = 0x80043C54;
constexpr uint32_t NEXT_CHANNEL_PASS = 0x80032C1C, NEXT_CELL = 0x80033834;
constexpr uint32_t ORDER_POS = 0x80043D80, CHANNEL_COUNT = 0x80043D88, TICK_INTERVAL = 0x80043D44;
constexpr uint32_t T1_MODE = 0x1F801114, SPUCNT = 0x1F801DAA, KON_LO = 0x1F801D88, VOICES = 0x1F801C00;
constexpr uint32_t SAMPLE_BYTES = 96;

// The synthetic period table: finetune row f, note i.
constexpr uint32_t period_at(uint32_t f, uint32_t i) { return 900 - 20 * i - f; }
constexpr uint32_t pitch_of(uint32_t period) { return (((7093789 / (2 * period)) << 12) / 44100) & 0xFFFF; }
// The note on channel 0 of row 0 of each pattern: which patterns played shows in the pitches.
constexpr uint32_t note_of_pattern(uint32_t p) { return period_at(0, 10 + 2 * p); }

class ShellIntegrationTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        // The game's text the runtime keeps for these addresses differs from the shell's copy.
        reference.assign(0x13D44, 0xFF);
        dirty_ram_register_text_image(SHELL_RAM & 0x1FFFFF, reference.data(), uint32_t(reference.size()));
        dma_init();
        gpu_init();
        fixtures::Tree tree = fixtures::game_tree();
        tree.push_back({"PSX.EXE", fixtures::pattern(4096, 7)});
        const auto iso = fixtures::build_iso(dir, tree, "SHELLINT");
        ASSERT_FALSE(iso.empty()) << "xorriso did not make the test image";
        fixtures::write_file(dir / "disc.iso", iso);
        cdrom_init((dir / "disc.iso").string().c_str());
        ASSERT_EQ(cdrom_has_disc(), 1);

        plant_shell_data();
        for (uint32_t i = 0; i < 0x13D44; i += 4)   // the boot sequence's copy, as guest stores
            ctx.write_word(SHELL_RAM + i, rom.read_word(SHELL_ROM + i));
        Stub compare;
        compare.effect = [](CPUState& c) {
            const std::string a = peek_string(c.gpr[A0], c.gpr[A2]), b = peek_string(c.gpr[A1], c.gpr[A2]);
            c.gpr[V0] = std::strncmp(a.c_str(), b.c_str(), c.gpr[A2]) == 0 ? 0 : 1;
        };
        fake_bios(psx::VECTOR_A0, 0x18, compare);
        Stub print;
        print.effect = [this](CPUState& c) { printed.push_back(peek_string(c.gpr[A0])); };
        fake_bios(psx::VECTOR_A0, 0x3F, print);
        install_vectors();
        i_mask = 0;
        i_stat = 0;
        ctx.cop0[12] = 0;
        cycle_budget = 1ull << 40;
    }
    void TearDown() override
    {
        cdrom_init("");
        psx_bios_hle_configure(0, 0);
        BiosRoutineTest::TearDown();
    }

    // Shell data, in RAM and in the ROM image it is copied from.
    void plant(uint32_t ram, uint32_t value)
    {
        poke(ram, value);
        rom.word(ram - SHELL_RAM + SHELL_ROM, value);
    }
    void plant_text(uint32_t ram, const std::string& text)
    {
        poke_string(ram, text);
        rom.string(ram - SHELL_RAM + SHELL_ROM, text);
    }
    void plant_half(uint32_t ram, uint32_t value)
    {
        plant_bytes(ram, {uint8_t(value), uint8_t(value >> 8)});
    }
    void plant_bytes(uint32_t ram, const std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            poke_byte(ram + uint32_t(i), bytes[i]);
        rom.bytes(ram - SHELL_RAM + SHELL_ROM, bytes);
    }
    void plant_shell_data()
    {
        const uint32_t irq[] = {0x80030F84, 0x80030FD0, 0x800312A0, DROP_BYTE, 0x80031388};
        for (uint32_t i = 0; i < 5; ++i)
            plant(IRQ_TABLE + 4 * i, irq[i]);
        for (uint32_t s = 1; s <= 13; ++s)
            plant(COMPLETE_TABLE + 4 * (s - 1), DROP_BYTE);
        plant(COMPLETE_TABLE + 0, 0x80031014);
        plant(COMPLETE_TABLE + 4, 0x80031038);
        plant(COMPLETE_TABLE + 12, 0x80031058);
        plant(COMPLETE_TABLE + 32, 0x80031094);
        plant(COMPLETE_TABLE + 48, 0x80031260);
        for (uint32_t s = 1; s <= 10; ++s)
            plant(ACK_TABLE + 4 * (s - 1), DROP_BYTE);
        plant(ACK_TABLE + 8, 0x800312EC);
        plant(ACK_TABLE + 16, 0x80031310);
        plant(ACK_TABLE + 20, 0x80031344);
        plant(ACK_TABLE + 36, 0x80031368);
        plant_text(NAME_9, "PSX.EXE;1");
        plant_text(NAME_12 - 0, "NOSUCH.FIL;1");
        plant_text(0x80043504, "start");
        plant_text(0x8004352C, "problem");
        plant_text(0x80043588, "accepted");
        // The solid: a cube of half-size 0.5, its face normals and corner numbers.
        const int32_t h = 0x00800000;
        const int32_t corners[8][3] = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h},
                                       {-h, -h, h},  {h, -h, h},  {-h, h, h},  {h, h, h}};
        for (uint32_t i = 0; i < 8; ++i)
            for (uint32_t k = 0; k < 3; ++k)
                plant(0x800436CC + 12 * i + 4 * k, uint32_t(corners[i][k]));
        const int32_t one = 0x01000000;
        const int32_t normals[6][3] = {{0, 0, -one}, {0, 0, one}, {-one, 0, 0}, {one, 0, 0}, {0, -one, 0}, {0, one, 0}};
        const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}};
        for (uint32_t f = 0; f < 6; ++f) {
            for (uint32_t k = 0; k < 3; ++k)
                plant(0x80043624 + 12 * f + 4 * k, uint32_t(normals[f][k]));
            for (uint32_t k = 0; k < 4; ++k)
                plant(0x8004366C + 16 * f + 4 * k, faces[f][k]);
        }
        plant(0x80043D1C, 0x00C00000);   // spin scale
        plant(0x80043D20, 0);
        plant(0x80043D24, 0x00020000);
        plant(0x80043D28, 0x00030000);
        plant(0x80043D2C, 0x00010000);
        // Ramps: three colours, three scalars and one 8.24 value, each driving a variable.
        const uint32_t live[7] = {0x80044DC8, 0x80044DCC, 0x80044DD0, 0x80046000, 0x80046004, 0x80046008, 0x8004600C};
        for (uint32_t e = 0; e < 7; ++e) {
            const uint32_t at = 0x80043C74 + 24 * e;
            for (uint32_t k = 0; k < 6; ++k)
                plant(at + 4 * k, 0);
            plant(at + 8, live[e]);
            plant(at + 20, e < 3 ? 3 : e < 6 ? 0 : 2);
        }
        plant_music();
    }

    // The player's tables and a module of four channels and five patterns, one order each: speed
    // 1 from the first row, a pattern break on row 1, a note on row 0 of every pattern, a volume
    // effect, one sample.
    void plant_music()
    {
        const uint32_t tick[15] = {0x80032BA4, 0x80032C74, 0x80032C98, 0x80032D14, 0x80032DF8,
                                   0x80032CB8, 0x80032D9C, 0x80032EA8, NEXT_CHANNEL_PASS, NEXT_CHANNEL_PASS,
                                   0x80032FA0, NEXT_CHANNEL_PASS, NEXT_CHANNEL_PASS, NEXT_CHANNEL_PASS,
                                   0x80032FDC};
        for (uint32_t i = 0; i < 15; ++i)
            plant(TICK_EFFECTS + 4 * i, tick[i]);
        const uint32_t row[13] = {0x80033800, 0x80033848, NEXT_CELL,  NEXT_CELL,  0x80033884, NEXT_CELL, 0x800338C0,
                                  NEXT_CELL,  0x800338D0, 0x800338F0, 0x80033950, 0x80033970, 0x80033ADC};
        for (uint32_t i = 0; i < 13; ++i)
            plant(ROW_EFFECTS + 4 * i, row[i]);
        const uint32_t ext[14] = {0x800339A0, 0x800339F4, NEXT_CELL,  0x80033A00, 0x80033A18, 0x80033A30, 0x80033A68,
                                  NEXT_CELL,  NEXT_CELL,  0x80033A80, 0x80033AAC, NEXT_CELL,  NEXT_CELL,  0x80033AD4};
        for (uint32_t i = 0; i < 14; ++i)
            plant(EXTENDED + 4 * i, ext[i]);
        for (uint32_t f = 0; f < 16; ++f)
            for (uint32_t i = 0; i < 36; ++i)
                plant_half(PERIODS + 2 * (36 * f + i), period_at(f, i));
        for (uint32_t i = 0; i < 32; i += 4)
            plant(WAVE + i, (8 * i) | (8 * (i + 1)) << 8 | (8 * (i + 2)) << 16 | (8 * (i + 3)) << 24);
        plant(MASTER, 0x10000);
        plant(LOOP_ARMED, 1);

        constexpr uint32_t PATTERNS = 5, CHANNELS = 4;
        std::vector<uint8_t> m(1084 + 256 * CHANNELS * PATTERNS + SAMPLE_BYTES, 0);
        m[20 + 22] = 0;
        m[20 + 23] = SAMPLE_BYTES;   // sample 1
        m[20 + 25] = 40;             // its volume
        m[950] = PATTERNS;           // song length
        for (uint32_t i = 0; i < PATTERNS; ++i)
            m[952 + i] = uint8_t(i);
        const char tag[] = "HIT4";
        for (int i = 0; i < 4; ++i)
            m[1080 + i] = uint8_t(tag[i]);
        auto cell = [&](uint32_t pattern, uint32_t row_, uint32_t channel, uint32_t sample, uint32_t period,
                        uint32_t effect, uint32_t parameter) {
            uint8_t* c = &m[1084 + 4 * (CHANNELS * (64 * pattern + row_) + channel)];
            c[0] = uint8_t((sample & 0xF0) | (period >> 8));
            c[1] = uint8_t(period);
            c[2] = uint8_t(((sample & 15) << 4) | effect);
            c[3] = uint8_t(parameter);
        };
        for (uint32_t p = 0; p < PATTERNS; ++p)
            cell(p, 0, 0, 1, note_of_pattern(p), 0, 0);
        cell(0, 0, 1, 0, 0, 0xF, 1);                       // speed 1
        cell(0, 0, 2, 1, period_at(0, 4), 0xC, 0x20);      // volume 32
        cell(0, 1, 3, 0, 0, 0xD, 0);                       // on to order 1
        for (uint32_t i = 0; i < SAMPLE_BYTES; ++i)
            m[1084 + 256 * CHANNELS * PATTERNS + i] = uint8_t(5 * i + 3);
        ASSERT_LT(MODULE + m.size(), NAME_9) << "the module overlaps the shell's texts";
        plant_bytes(MODULE, m);
    }

    std::vector<uint32_t> written(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) == address)
                out.push_back(a.value);
        return out;
    }

    std::vector<uint32_t> reads(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (!a.write && (a.address & 0x1FFFFFFF) == address)
                out.push_back(a.value);
        return out;
    }

    fixtures::TempDir dir;
    std::vector<uint8_t> reference;
    std::vector<std::string> printed;
};

TEST_F(ShellIntegrationTest, RunsFromTheEntryUntilFourSecondsAfterTheDiscIsAccepted)
{
    ctx.write_word(0x1F80101C, 0x00070777);
    const uint32_t sp = ctx.gpr[SP];
    ASSERT_EQ(call(ENTRY), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(ctx.gpr[SP], sp);
    EXPECT_EQ(peek(CD_STATE), 14u);
    EXPECT_EQ(peek(DISC_ACCEPTED), 1u);
    EXPECT_EQ(peek(EXIT_COUNT), 4u * 60 + 1) << "returned in exit pass 4 x frame rate";
    EXPECT_GT(peek(FRAME_COUNT), 61u);
    EXPECT_EQ(ctx.read_word(0x1F80101C), 0x00080777u);
    const std::vector<uint32_t> gp1 = written(GP1);
    ASSERT_GE(gp1.size(), 6u);
    EXPECT_EQ(std::vector<uint32_t>(gp1.begin(), gp1.begin() + 6),
              (std::vector<uint32_t>{0, 0x08000027, 0x06C60260, 0x0703FC10, 0x05000800, 0x03000000}));
    const std::vector<uint32_t> gp0 = written(GP0);
    ASSERT_GE(gp0.size(), 6u);
    EXPECT_EQ(std::vector<uint32_t>(gp0.begin(), gp0.begin() + 6),
              (std::vector<uint32_t>{0xE3000000, 0xE4077E7F, 0xE5000000, 0x02000000, 0, 0x01E00280}));
    size_t polylines = 0, ends = 0;
    for (uint32_t w : gp0) {
        polylines += (w >> 24) == 0x48;
        ends += w == 0x50005000;
    }
    EXPECT_EQ(polylines, ends);
    EXPECT_EQ(polylines, 41u) << "one outline of 41 passes before the return";
    EXPECT_EQ(printed, (std::vector<std::string>{"start", "accepted"}));
}

TEST_F(ShellIntegrationTest, PlaysItsMusicOnTheSpuPacedByRootCounterOne)
{
    ASSERT_EQ(call(ENTRY), Outcome::RETURNED);
    ASSERT_EQ(peek(EXIT_COUNT), 4u * 60 + 1);

    // Start: root counter 1 on horizontal retraces, samples in sound RAM, SPU unmuted; stop:
    // the counter's earlier mode back, the SPU muted.
    const std::vector<uint32_t> mode_reads = reads(T1_MODE);
    ASSERT_FALSE(mode_reads.empty());
    EXPECT_EQ(written(T1_MODE), (std::vector<uint32_t>{0x0100, mode_reads.front()}));
    EXPECT_EQ(peek(CHANNEL_COUNT), 4u);
    EXPECT_EQ(peek(TICK_INTERVAL), 39336u / 125) << "tempo 125 on an NTSC display";
    uint8_t sound[SAMPLE_BYTES] = {};
    spu_ram_peek(0x1010, sound, sizeof sound);
    for (uint32_t i = 0; i < SAMPLE_BYTES; ++i)
        ASSERT_EQ(sound[i], uint8_t(5 * i + 3)) << i;
    const std::vector<uint32_t> spucnt = written(SPUCNT);
    ASSERT_FALSE(spucnt.empty());
    EXPECT_NE(std::find(spucnt.begin(), spucnt.end(), 0xC000u), spucnt.end());
    EXPECT_EQ(spucnt.back(), 0x8000u);
    EXPECT_EQ(psx_read_half(SPUCNT), 0x8000u);

    // Notes, between the voice clears of the start and the stop: row 0 of order 0, of order 1 after
    // the break (held at row 59 from there), of order 2 from the periodic request at the first
    // outline, of order 3 from the ending request; never order 4 (no problem look).
    EXPECT_EQ(written(VOICES + 4), (std::vector<uint32_t>{0, pitch_of(note_of_pattern(0)), pitch_of(note_of_pattern(1)),
                                                          pitch_of(note_of_pattern(2)), pitch_of(note_of_pattern(3)),
                                                          0}));
    EXPECT_EQ(written(VOICES + 0x24), (std::vector<uint32_t>{0, pitch_of(period_at(0, 4)), 0}));
    EXPECT_EQ(written(VOICES + 0x20), (std::vector<uint32_t>{0, 40 << 8, 0x20 << 8, 0}))
        << "the sample's volume, then effect C's";
    EXPECT_EQ(written(KON_LO), (std::vector<uint32_t>{0, 1, 4, 1, 1, 1, 0}));
    EXPECT_EQ(peek(ORDER_POS), 3u);
    EXPECT_EQ(peek(LOOP_ARMED), 0u) << "the ending request disarms the loop";
}

TEST_F(ShellIntegrationTest, FastBootSkipsTheShell)
{
    psx_bios_hle_configure(0, 1);
    for (uint32_t a = GLOBALS; a < GLOBALS_END; a += 4)
        poke(a, 0xA5A5A5A5);
    ctx.gpr[V0] = 0x1234;
    ASSERT_EQ(call(ENTRY), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(peek(GLOBALS), 0xA5A5A5A5u) << "the global block is not cleared";
    EXPECT_TRUE(written(GP1).empty());
}

} // namespace
} // namespace shell_integration_test
