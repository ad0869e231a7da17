// The music on the real devices: start (sample upload by DMA, SPU unmuted), ticks paced by root
// counter 1 through the dispatcher playing a row, and the stop.
#include "music_rig.h"

#include "devices/devices.h"

namespace {

using namespace music_test;

// Plays a one-pattern module through start, tick and stop, with the emulated counter, DMA and SPU
// doing the work in place of stubs. SetUp builds the module in a byte vector and puts it where the
// shell expects it. The test then advances time in small steps until row 0 has played, and
// compares sound RAM and the logged register writes with the module's contents.
constexpr uint32_t SHELL_MODULE = 0x80033B6C, T1_MODE = 0x1F801114, SPUCNT = 0x1F801DAA;

class MusicIntegrationTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        cycle_budget = 200000000;
        rom.bytes(0xBFC7FF52, {0x45});
        // 1084 bytes of header, one pattern of 64 rows x 4 channels x 4 bytes, then the sample.
        std::vector<uint8_t> m(1084 + 1024 + 64, 0);
        const char tag[] = "HIT4";
        for (int i = 0; i < 4; ++i)
            m[1080 + i] = static_cast<uint8_t>(tag[i]);
        m[20 + 22] = 0;
        m[20 + 23] = 64;     // sample 1: 64 bytes
        m[20 + 25] = 40;     // volume 40
        m[950] = 1;
        // n counts cells from the pattern start, so below 4 it is the channel of row 0. The sample
        // number is split over bytes 0 and 2: sample 1 with effect C makes byte 2 0x1C.
        auto cell = [&](uint32_t n, uint32_t sample, uint32_t period, uint32_t effect, uint32_t parameter) {
            uint8_t* c = &m[1084 + 4 * n];
            c[0] = static_cast<uint8_t>((sample & 0xF0) | (period >> 8));
            c[1] = static_cast<uint8_t>(period);
            c[2] = static_cast<uint8_t>(((sample & 15) << 4) | effect);
            c[3] = static_cast<uint8_t>(parameter);
        };
        cell(0, 1, period_at(0, 10), 0, 0);
        cell(2, 1, period_at(0, 20), 0xC, 0x20);
        for (uint32_t i = 0; i < 64; ++i)
            m[1084 + 1024 + i] = static_cast<uint8_t>(3 * i + 1);
        // MUSIC_START is run without arguments, so the module has to lie at this fixed address.
        for (size_t i = 0; i < m.size(); ++i)
            poke_byte(SHELL_MODULE + static_cast<uint32_t>(i), m[i]);
        rom.bytes(SHELL_MODULE - SHELL_RAM + SHELL_ROM, m);
    }
};

TEST_F(MusicIntegrationTest, StartTicksAndStop)
{
    ASSERT_EQ(run(MUSIC_START), Outcome::RETURNED);
    EXPECT_EQ(psx_read_half(SPUCNT), 0xC000u);
    EXPECT_EQ(written(T1_MODE), std::vector<uint32_t>{0x0100});
    uint8_t ram[64] = {};
    spu_ram_peek(0x1010, ram, sizeof ram);
    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(ram[i], 3 * i + 1) << i;
    EXPECT_EQ(peek(CHANNEL_COUNT), 4u);
    EXPECT_EQ(peek(TEMPO), 125u);

    // Drops the start's register writes, so the lists below hold just what the ticks wrote.
    io.clear();
    int ticks = 0;
    // TICK stays at 6 until the first deadline passes; the bound ends the loop if the counter
    // never gets there.
    for (int i = 0; i < 4000 && peek(TICK) == 6; ++i) {
        psx_advance_cycles(2000);
        ASSERT_EQ(run(MUSIC_TICK), Outcome::RETURNED);
        ++ticks;
    }
    ASSERT_EQ(peek(TICK), 0u);
    EXPECT_GT(ticks, 1);                 // the first deadline lay ahead
    EXPECT_EQ(peek(ROW), 1u);
    // Channels 0 and 2 are keyed on by separate writes, bits 0 and 2.
    EXPECT_EQ(written(KON_LO), (std::vector<uint32_t>{1, 4}));
    EXPECT_EQ(written(VOICES + 4), std::vector<uint32_t>{pitch_of(static_cast<int32_t>(period_at(0, 10)))});
    EXPECT_EQ(written(VOICES + 0x24), std::vector<uint32_t>{pitch_of(static_cast<int32_t>(period_at(0, 20)))});
    EXPECT_EQ(written(VOICES + 0x20).back(), 0x20u << 8);   // effect C after the sample's 40
    // The SPU takes start addresses in 8-byte units, so 0x1010 becomes 0x202.
    EXPECT_EQ(written(VOICES + 6), std::vector<uint32_t>{0x1010 / 8});

    io.clear();
    ASSERT_EQ(run(MUSIC_STOP), Outcome::RETURNED);
    EXPECT_EQ(psx_read_half(SPUCNT), 0x8000u);
    ASSERT_EQ(written(T1_MODE).size(), 1u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
