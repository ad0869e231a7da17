// Test rig of the shell's music player: runs its routines at their RAM addresses, plants the
// shell's tables and a synthetic module, and reads back the player's state.
#pragma once

#include "core/core.h"
#include "routine_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace music_test {

using namespace routine_test;

// Sets up emulated memory so that single routines of the music player can run on known data. SetUp
// registers a reference image of the shell's RAM, stores over it and plants the dispatch, period
// and waveform tables; player() then builds the state of a running song, and cell() and sample()
// fill in its notes. run() enters a routine by address, and written() reads back the logged
// register writes. Call player() before cell(), because cell addresses depend on the channel count
// it keeps. The image ends at 0x80043D44, so LOOP_ARMED and MASTER are its last two words.
constexpr uint32_t SHELL_RAM = 0x80030000, SHELL_ROM = 0xBFC0A500, SHELL_SIZE = 0x13D44;

// Globals.
constexpr uint32_t LOOP_ARMED = 0x80043D3C, MASTER = 0x80043D40, TICK_INTERVAL = 0x80043D44,
                   STEREO = 0x80043D48, LOOP_COUNT = 0x80043D4C, LOOP_ROW = 0x80043D50,
                   PATTERN_DELAY = 0x80043D54, JUMP_TARGET = 0x80043D58, JUMP_PENDING = 0x80043D5C,
                   BREAK_ROW = 0x80043D60, BREAK_PENDING = 0x80043D64, ROW_CELLS = 0x80043D68,
                   TEMPO = 0x80043D6C, TICK = 0x80043D70, SPEED = 0x80043D74, ROW = 0x80043D78,
                   PATTERN = 0x80043D7C, ORDER_POS = 0x80043D80, SONG_LENGTH = 0x80043D84,
                   CHANNEL_COUNT = 0x80043D88, SAVED_MODE = 0x80044E84, DEADLINE = 0x80044E86,
                   CHANNELS = 0x80044E88, ORDER_TABLE = 0x80045008, SAMPLES = 0x8004500C;
// Tables.
constexpr uint32_t TICK_EFFECTS = 0x8004372C, ROW_EFFECTS = 0x80043768, EXTENDED = 0x8004379C,
                   PERIODS = 0x800437D4, WAVE = 0x80043C54;
// Routines.
constexpr uint32_t BYTE_FILL = 0x80030C60, MUSIC_START = 0x80032740, MUSIC_TICK = 0x80032798,
                   MUSIC_STOP = 0x80032874, REQ_PERIODIC = 0x8003288C, REQ_RESUME = 0x800328EC,
                   REQ_ENDING = 0x80032920, REQ_PROBLEM = 0x80032978;
constexpr uint32_t SPU_SETUP = 0x8003299C, VOICE_CLEAR = 0x80032A14, VOICE_VOLUME = 0x80032A50,
                   KEY_ON_WAIT = 0x80032A90, TEMPO_SET = 0x80032AC0, TICK_PASS = 0x80032B24,
                   NEXT_CHANNEL_PASS = 0x80032C1C, SAMPLE_UPLOAD = 0x80033088,
                   CHANNEL_COUNT_OF = 0x80033124, MODULE_START = 0x80033198, START_ENTRY = 0x80033384,
                   SOUND_STOP = 0x8003338C, ROW_TICK = 0x800333C4, NEXT_CELL = 0x80033834,
                   PRINT_STUB = 0x80033B50;

constexpr uint32_t MODULE = 0x80100000;   // a synthetic module outside the shell image
constexpr uint32_t VOICES = 0x1F801C00, KON_LO = 0x1F801D88, KON_HI = 0x1F801D8A;

// The pitch register value of a period.
constexpr uint32_t pitch_of(int32_t period) { return (((7093789 / (2 * period)) << 12) / 44100) & 0xFFFF; }
// The synthetic period table: finetune row f, note i.
constexpr uint32_t period_at(uint32_t f, uint32_t i) { return 900 - 20 * i - f; }

class MusicTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        // Static, so the buffer keeps one address across tests once its pointer is handed over.
        // Its 0xFF bytes differ from the zero words stored below.
        static std::vector<uint8_t> reference(SHELL_SIZE, 0xFF);
        dirty_ram_register_text_image(SHELL_RAM & 0x1FFFFF, reference.data(), SHELL_SIZE);
        // One word per 0x100 bytes, 318 stores. This must come before plant_tables(): addresses
        // such as 0x80043800 lie inside PERIODS and would be zeroed again.
        for (uint32_t a = SHELL_RAM; a < SHELL_RAM + SHELL_SIZE; a += 0x100)
            ctx.write_word(a, 0);
        io.clear();
        plant_tables();
    }

    // Shell data: written to RAM and to its ROM image.
    void plant(uint32_t ram_address, uint32_t value)
    {
        poke(ram_address, value);
        // The ROM copy sits at the same offset: 0x8004372C in RAM goes to 0xBFC1DC2C.
        rom.word(ram_address - SHELL_RAM + SHELL_ROM, value);
    }
    void plant_half(uint32_t ram_address, uint32_t value)
    {
        poke_half(ram_address, value);
        std::vector<uint8_t> b{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        rom.bytes(ram_address - SHELL_RAM + SHELL_ROM, b);
    }

    // The dispatch tables as the shell's data holds them, the periods and the waveform.
    void plant_tables()
    {
        // Indexed by effect number, 0 to 14. Effect 15 has no entry, which is why tests give it to
        // idle channels.
        const uint32_t tick[15] = {0x80032BA4, 0x80032C74, 0x80032C98, 0x80032D14, 0x80032DF8,
                                   0x80032CB8, 0x80032D9C, 0x80032EA8, NEXT_CHANNEL_PASS, NEXT_CHANNEL_PASS,
                                   0x80032FA0, NEXT_CHANNEL_PASS, NEXT_CHANNEL_PASS, NEXT_CHANNEL_PASS,
                                   0x80032FDC};
        for (uint32_t i = 0; i < 15; ++i)
            plant(TICK_EFFECTS + 4 * i, tick[i]);
        // Indexed by effect number minus 3, so the 13 entries serve effects 3 to 15. NEXT_CELL
        // stands where an effect has no work at the row start.
        const uint32_t row[13] = {0x80033800, 0x80033848, NEXT_CELL,  NEXT_CELL,  0x80033884, NEXT_CELL, 0x800338C0,
                                  NEXT_CELL,  0x800338D0, 0x800338F0, 0x80033950, 0x80033970, 0x80033ADC};
        for (uint32_t i = 0; i < 13; ++i)
            plant(ROW_EFFECTS + 4 * i, row[i]);
        // Indexed by the high parameter nibble of effect E minus 1, for E1 to EE; E0 and EF fall
        // outside the table.
        const uint32_t ext[14] = {0x800339A0, 0x800339F4, NEXT_CELL,  0x80033A00, 0x80033A18, 0x80033A30, 0x80033A68,
                                  NEXT_CELL,  NEXT_CELL,  0x80033A80, 0x80033AAC, NEXT_CELL,  NEXT_CELL,  0x80033AD4};
        for (uint32_t i = 0; i < 14; ++i)
            plant(EXTENDED + 4 * i, ext[i]);
        // Finetune rows differ by 1 and notes by 20, so the 576 values are all distinct and a
        // wrong row or note shows in the result. The table ends exactly at WAVE.
        for (uint32_t f = 0; f < 16; ++f)
            for (uint32_t i = 0; i < 36; ++i)
                plant_half(PERIODS + 2 * (36 * f + i), period_at(f, i));
        // Four little-endian bytes per word, byte i holding 8 * i: the word at 4 gives 32, 40, 48
        // and 56.
        for (uint32_t i = 0; i < 32; i += 4)
            plant(WAVE + i, (8 * i) | (8 * (i + 1)) << 8 | (8 * (i + 2)) << 16 | (8 * (i + 3)) << 24);
        // 0x10000 scales by one, so voice volumes reach the registers unchanged until a test
        // plants another value.
        plant(MASTER, 0x10000);
    }

    // A running player over a module at MODULE with the given channel count (patterns set by
    // the cells written).
    void player(uint32_t channels, uint32_t song_length = 4, uint32_t speed = 6)
    {
        poke(ORDER_TABLE, MODULE + 952);
        poke(CHANNEL_COUNT, channels);
        poke(SONG_LENGTH, song_length);
        poke(SPEED, speed);
        // TICK equal to the speed makes the next row tick start a row.
        poke(TICK, speed);
        for (uint32_t i = 0; i < 128; ++i)
            poke_byte(MODULE + 952 + i, i < 8 ? i : 0);   // order i plays pattern i
        channels_ = channels;
    }
    void order(uint32_t position, uint32_t pattern) { poke_byte(MODULE + 952 + position, pattern); }
    uint32_t cell_address(uint32_t pattern, uint32_t row, uint32_t channel) const
    {
        // Patterns follow 952 + 132 = 1084 bytes of header, with 64 rows each and 4 bytes per
        // cell. With 4 channels, pattern 1 row 45 starts 1084 + 16 * 109 = 2828 bytes into the
        // module.
        return MODULE + 952 + 132 + 4 * (channels_ * (64 * pattern + row) + channel);
    }
    void cell(uint32_t pattern, uint32_t row, uint32_t channel, uint32_t sample, uint32_t period, uint32_t effect,
              uint32_t parameter)
    {
        // The sample number is split over two bytes: sample 0x12, period 700 (0x2BC) and effect 9
        // pack to 0x12, 0xBC, 0x29. Numbers here count from 1, with 0 for no sample, while
        // sample() counts entries from 0.
        const uint32_t a = cell_address(pattern, row, channel);
        poke_byte(a, (sample & 0xF0) | ((period >> 8) & 15));
        poke_byte(a + 1, period & 0xFF);
        poke_byte(a + 2, ((sample & 15) << 4) | (effect & 15));
        poke_byte(a + 3, parameter);
    }
    void sample(uint32_t index, uint32_t block, uint32_t finetune, uint32_t volume)
    {
        poke_half(SAMPLES + 4 * index, block);
        poke_byte(SAMPLES + 4 * index + 2, finetune);
        poke_byte(SAMPLES + 4 * index + 3, volume);
    }
    // Records are 16 bytes, and 24 of them end exactly at ORDER_TABLE.
    static uint32_t channel(uint32_t n, uint32_t field) { return CHANNELS + 16 * n + field; }

    // Runs a routine with the given argument registers.
    Outcome run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        // Register 4 is A0, so up to four arguments land in A0 to A3.
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }

    std::vector<uint32_t> written(uint32_t address) const
    {
        std::vector<uint32_t> out;
        // The mask drops the segment bits, so callers pass the physical address.
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) == address)
                out.push_back(a.value);
        return out;
    }

    uint32_t channels_ = 4;
};

} // namespace music_test
