// Key-on fixtures: one ready bank planted at fixed addresses (header, program table with 0x80
// slots, tone table), program and tone records, a synthetic pitch table and the voice count.
#pragma once

#include "voice_rig.h"

#include <cstdint>

namespace voice_rig {

// The tables follow each other without gaps: a 0x20-byte header, 0x80 program records, then the
// tones.
constexpr uint32_t HEADER = 0x80100000;
constexpr uint32_t PROGRAMS = HEADER + 0x20;
constexpr uint32_t TONES = PROGRAMS + 0x80 * PROGRAM_BYTES;
constexpr uint32_t BANK = 3;

// The defaults describe a neutral tone: full volume, middle pan, centre note 60 and the whole note
// range, so a test sets just the fields it is about.
struct Tone {
    uint32_t priority = 5, mode = 0, volume = 127, pan = 64, centre = 60, fine = 0, lowest = 0, highest = 127;
    uint32_t adsr1 = 0x80FF, adsr2 = 0x5FC0, sample = 1;
};

// The synthetic pitch word of table index i.
constexpr uint32_t pitch_word(int32_t i) { return 0x1000 + 3 * static_cast<uint32_t>(i); }

// Each test starts with no reserved voices, a free busy word and bank 3 ready; tests add the
// programs, tones and voice states they need.
class KeyOnTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        poke_byte(VOICE_COUNT, VOICES);
        poke_half(PROGRAM_SLOTS, 0x80);
        poke(sdk_sound::RESERVED_VOICES, 0);
        poke(sdk_sound::SOUND_BUSY, 0);
        // The 192 entries are 12 semitones of 16 steps. The 16 extra entries on each side hold
        // distinct words too, so an index slightly out of range gives a recognisable pitch.
        for (int32_t i = -16; i < 192 + 16; ++i)
            poke_half(PITCH_TABLE + 2 * static_cast<uint32_t>(i), pitch_word(i));
        plant_bank_at(BANK);
        poke_byte(HEADER + BH_MASTER_VOLUME, 127);
    }

    // Every id is pointed at the same tables, so two banks planted this way share their programs
    // and tones.
    static void plant_bank_at(uint32_t bank)
    {
        poke_byte(BANK_STATE + bank, BANK_READY);
        poke(BANK_HEADER + 4 * bank, HEADER);
        poke(BANK_PROGRAMS + 4 * bank, PROGRAMS);
        poke(BANK_TONES + 4 * bank, TONES);
    }

    static uint32_t program_at(uint32_t p) { return PROGRAMS + PROGRAM_BYTES * p; }
    // Tones come in blocks of 16: block 1, tone 2 is record 16 * 1 + 2 = 18.
    static uint32_t tone_at(uint32_t block, uint32_t n) { return TONES + TONE_BYTES * (16 * block + n); }

    // `block` picks the group of 16 tone records the program uses; it need not equal the program
    // number.
    static void program(uint32_t p, uint32_t tones, uint32_t block, uint32_t volume = 127, uint32_t pan = 64)
    {
        const uint32_t r = program_at(p);
        poke_byte(r + PR_TONES, tones);
        poke_byte(r + PR_VOLUME, volume);
        poke_byte(r + PR_PAN, pan);
        poke_byte(r + PR_TONE_BLOCK, block);
    }

    static void tone(uint32_t block, uint32_t n, const Tone& t)
    {
        const uint32_t r = tone_at(block, n);
        poke_byte(r + TN_PRIORITY, t.priority);
        poke_byte(r + TN_MODE, t.mode);
        poke_byte(r + TN_VOLUME, t.volume);
        poke_byte(r + TN_PAN, t.pan);
        poke_byte(r + TN_CENTRE, t.centre);
        poke_byte(r + TN_FINE, t.fine);
        poke_byte(r + TN_LOWEST, t.lowest);
        poke_byte(r + TN_HIGHEST, t.highest);
        poke_half(r + TN_ADSR1, t.adsr1);
        poke_half(r + TN_ADSR2, t.adsr2);
        poke_half(r + TN_SAMPLE, t.sample);
    }

    // The selection fields as the bank and program selection leaves them.
    static void selected(uint32_t program_number, uint32_t block)
    {
        poke_byte(KB_BANK, BANK);
        poke_byte(KB_PROGRAM, program_number);
        poke(SELECTED_HEADER, HEADER);
        poke(SELECTED_PROGRAMS, PROGRAMS);
        poke(SELECTED_TONES, TONES);
        poke_byte(KB_TONE_BLOCK, block);
    }

    // Lays down the values that the voice pick compares. The hook fields are left alone, so a test
    // that checks them must plant them itself.
    static void busy_voice(uint32_t v, uint32_t priority, uint32_t level, uint32_t age)
    {
        poke_byte(record(v) + VR_STATE, STATE_KEYED);
        poke_half(record(v) + VR_PRIORITY, priority);
        poke_half(record(v) + VR_LEVEL, level);
        poke_half(record(v) + VR_AGE, age);
    }
};

} // namespace voice_rig
