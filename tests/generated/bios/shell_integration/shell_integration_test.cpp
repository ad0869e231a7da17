// The boot shell from its entry at 0x80030000 over the real CD-ROM controller, DMA channel 3
// and GPU, with an ISO9660 image made by xorriso: the driver reaches its final state, the main
// routine returns 0 in exit pass 4 x frame rate. The music and the print stub are stubs (other
// parts of the shell); A0:18 is a host comparison. Also the fast boot that skips the shell.
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"
#include "core/core.h"
#include "devices/devices.h"
#include "gpu/gpu.h"
#include "routine_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace shell_integration_test {
namespace {

using namespace routine_test;
using enum psx::Reg;

constexpr uint32_t ENTRY = 0x80030000, SHELL_ROM = 0xBFC0A500, SHELL_RAM = 0x80030000;
constexpr uint32_t PRINT = 0x80033B50, MUSIC_START = 0x80032740, MUSIC_TICK = 0x80032798, MUSIC_STOP = 0x80032874;
constexpr uint32_t ORDERS[] = {0x8003288C, 0x800328EC, 0x80032920, 0x80032978};
constexpr uint32_t CD_STATE = 0x80043D8C, EXIT_COUNT = 0x80044DAC, FRAME_COUNT = 0x80044DE0,
                   DISC_ACCEPTED = 0x80044DB0;
constexpr uint32_t IRQ_TABLE = 0x800435B4, COMPLETE_TABLE = 0x800435C8, ACK_TABLE = 0x800435FC;
constexpr uint32_t NAME_9 = 0x800434E8, NAME_12 = 0x800434F4;
constexpr uint32_t DROP_BYTE = 0x800312D4;
constexpr uint32_t GLOBALS = 0x80043D44, GLOBALS_END = 0x80045088;
constexpr uint32_t GP0 = 0x1F801810, GP1 = 0x1F801814;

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
        for (uint32_t a : {PRINT, MUSIC_START, MUSIC_TICK, MUSIC_STOP})
            stub_result(a, 0);
        for (uint32_t a : ORDERS)
            stub_result(a, 0);
        Stub compare;
        compare.effect = [](CPUState& c) {
            const std::string a = peek_string(c.gpr[A0], c.gpr[A2]), b = peek_string(c.gpr[A1], c.gpr[A2]);
            c.gpr[V0] = std::strncmp(a.c_str(), b.c_str(), c.gpr[A2]) == 0 ? 0 : 1;
        };
        fake_bios(psx::VECTOR_A0, 0x18, compare);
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
    }

    std::vector<uint32_t> written(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) == address)
                out.push_back(a.value);
        return out;
    }

    fixtures::TempDir dir;
    std::vector<uint8_t> reference;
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
