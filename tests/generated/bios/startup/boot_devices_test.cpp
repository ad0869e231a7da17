// Boot devices and hand-offs: register writes from the I/O log, the failure stop's call, the
// program start, the boot entry's names, the expansion-ROM checks and the shell copy.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Runs the boot code's short device and hand-off routines and checks what they write to hardware
// registers and what they pass on. Stubs at the target addresses capture the registers at entry,
// and writes() picks the stores out of the I/O log. Where a routine ends in a jump, the target
// sees STOP in ra, which shows that it returns straight to the routine's caller.
constexpr uint32_t SOUND_MUTE = 0xBFC069F4, FAILURE_STOP = 0xBFC06A10, PROGRAM_START = 0xBFC06C54,
                   BOOT_ENTRY = 0xBFC07390, EMPTY = 0xBFC07424, EXPANSION_1 = 0xBFC07484,
                   EXPANSION_2 = 0xBFC0742C, SHELL_HANDOFF = 0xBFC074DC, RUN = 0xBFC06634,
                   BOOT_SEQUENCE = 0xBFC06C7C, MEM_COPY = 0xBFC085D8;

class BootDevices : public BootRig {
protected:
    std::vector<IoAccess> writes() const
    {
        std::vector<IoAccess> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.push_back(a);
        return out;
    }
};

TEST_F(BootDevices, SoundMuteWritesFourZeroHalfwords)
{
    // Gives the registers distinct values so that the loop at the end can name one the routine
    // changed. v0 is expected to change, and sp needs a real stack.
    for (uint32_t r = 1; r < 32; ++r)
        ctx.gpr[r] = 0x100 + r;
    ctx.gpr[29] = STACK;
    EXPECT_EQ(run_routine(SOUND_MUTE), Outcome::RETURNED);
    auto w = writes();
    ASSERT_EQ(w.size(), 4u);
    const uint32_t order[] = {0x1F801D86, 0x1F801D84, 0x1F801D82, 0x1F801D80};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w[i].address, order[i]);
        EXPECT_EQ(w[i].size, 2u);
        EXPECT_EQ(w[i].value, 0u);
    }
    EXPECT_EQ(ctx.gpr[2], 0x1F800000u);
    for (uint32_t r = 3; r < 29; ++r)
        EXPECT_EQ(ctx.gpr[r], 0x100 + r) << r;
}

TEST_F(BootDevices, FailureStopShowsPost0FAndCallsA0FunctionA1)
{
    uint32_t t1 = 0, ra = 0;
    neighbour(0xA0, [&](CPUState* c) {
        t1 = c->gpr[9];
        ra = c->gpr[31];
        // The failure stop has no code behind this call: ra is the address where the next routine
        // starts. The stub therefore restores the stack and sends control to STOP, so the run
        // counts as RETURNED.
        c->gpr[29] = STACK; // end the test here
        c->gpr[31] = STOP;
    });
    EXPECT_EQ(run_routine(FAILURE_STOP, {0x38A}), Outcome::RETURNED);
    auto w = writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].address, 0x1F802041u);
    EXPECT_EQ(w[0].value, 0x0Fu);
    EXPECT_EQ(t1, 0xA1u);
    EXPECT_EQ(ra, 0xBFC06A38u);
    EXPECT_EQ(calls_to(0xA0)[0].a[0], 0x42u);
    EXPECT_EQ(calls_to(0xA0)[0].a[1], 0x38Au);
}

TEST_F(BootDevices, ProgramStartTurnsTheDisplayOnAndRunsTheRecord)
{
    // One start has the interrupt enable (bit 0) and the hardware interrupt mask (bit 10) set, the
    // other has both clear. Both must end with bit 0 clear and bit 10 set.
    for (uint32_t sr : {0x40000401u, 0x40000000u}) {
        io.clear();
        log.clear();
        ctx.cop0[12] = sr;
        returns(RUN, 1);
        EXPECT_EQ(run_routine(PROGRAM_START, {0x8D98, 1, 0}), Outcome::RETURNED);
        EXPECT_EQ(ctx.cop0[12] & 0x401, 0x400u);
        auto w = writes();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].address, 0x1F801814u);
        EXPECT_EQ(w[0].value, 0x03000000u);
        auto run = calls_to(RUN);
        ASSERT_EQ(run.size(), 1u);
        EXPECT_EQ(run[0].a[0], 0x8D98u);
        EXPECT_EQ(run[0].a[1], 1u);
        EXPECT_EQ(run[0].a[2], 0u);
        EXPECT_EQ(run[0].ra, STOP);
        EXPECT_EQ(ctx.gpr[2], 1u);
    }
}

TEST_F(BootDevices, BootEntryBuildsBothNamesAndEntersTheSequence)
{
    rom_string(0xBFC09C1C, "cdrom:");
    rom_string(0xBFC09C24, "SYSTEM.CNF;1");
    rom_string(0xBFC09C34, "PSX.EXE;1");
    escape_at(BOOT_SEQUENCE);
    EXPECT_EQ(run_routine(BOOT_ENTRY), Outcome::ESCAPED);
    auto sequence = calls_to(BOOT_SEQUENCE);
    ASSERT_EQ(sequence.size(), 1u);
    // The entry's frame is 184 bytes, with the two name buffers at offsets 16 and 96, so the first
    // name has 80 bytes before it meets the second.
    EXPECT_EQ(sequence[0].a[0], STACK - 184 + 16);
    EXPECT_EQ(sequence[0].a[1], STACK - 184 + 96);
    EXPECT_EQ(sequence[0].ra, 0xBFC073E0u);
    EXPECT_EQ(ram_text(sequence[0].a[0]), "cdrom:SYSTEM.CNF;1");
    EXPECT_EQ(ram_text(sequence[0].a[1]), "cdrom:PSX.EXE;1");
    EXPECT_EQ(run_routine(EMPTY), Outcome::RETURNED);
}

// Expansion region 1 holds a matching marker and an entry word; only a ROM whose first word is
// its own address looks at it.
TEST_F(BootDevices, ExpansionRomChecks)
{
    rom_string(0xBFC09C40, "MARK");
    psx_mem::mod_memory_used = 0x100;
    std::memset(psx_mem::mod_memory, 0, 0x100);
    const uint32_t entry = 0x80070000;
    // Base 0 is read by EXPANSION_1, base 0x80 by EXPANSION_2: the entry word first, then the
    // marker with its zero at offset 4.
    for (uint32_t base : {0u, 0x80u}) {
        std::memcpy(psx_mem::mod_memory + base, &entry, 4);
        std::memcpy(psx_mem::mod_memory + base + 4, "MARK", 5);
    }
    neighbour(entry, [](CPUState*) {});
    for (uint32_t routine : {EXPANSION_1, EXPANSION_2}) {
        log.clear();
        rom_word(0xBFC00000, 0x3C080013);
        EXPECT_EQ(run_routine(routine), Outcome::RETURNED);
        EXPECT_TRUE(calls_to(entry).empty()) << "the accepted image returns at once";
        rom_word(0xBFC00000, 0xBFC00000);
        EXPECT_EQ(run_routine(routine), Outcome::RETURNED);
        ASSERT_EQ(calls_to(entry).size(), 1u);
        EXPECT_EQ(calls_to(entry)[0].ra, STOP) << "the expansion code returns to the caller";
        // Turns MARK into MAXK in the copy this routine reads. The ROM word still lets it look, so
        // the marker alone decides the result.
        psx_mem::mod_memory[(routine == EXPANSION_1 ? 4 : 0x84) + 2] = 'X';
        log.clear();
        EXPECT_EQ(run_routine(routine), Outcome::RETURNED);
        EXPECT_TRUE(calls_to(entry).empty()) << "one differing byte: no expansion ROM";
    }
}

TEST_F(BootDevices, ShellHandOffCopiesTheImageAndEntersIt)
{
    constexpr uint32_t SHELL_BYTES = 0x13D44;
    std::vector<uint8_t> image(SHELL_BYTES);
    // The shifted term keeps the pattern from repeating every 256 bytes. Without it, a chunk
    // copied from an offset wrong by 0x8000 would look correct.
    for (uint32_t i = 0; i < SHELL_BYTES; ++i)
        image[i] = uint8_t(i ^ (i >> 9));
    rom_bytes(0xBFC0A500, image.data(), image.size());
    uint32_t a0 = 0, sp = 0, ra = 0, t9 = 0;
    neighbour(0x30000, [&](CPUState* c) {
        a0 = c->gpr[4];
        sp = c->gpr[29];
        ra = c->gpr[31];
        t9 = c->gpr[25];
    });
    std::vector<uint32_t> chunks;
    // Replaces the rig's copy stub to record the chunk lengths as well; they add up to 0x13D44.
    // The mask turns the ROM address 0xBFC0A500 into the offset 0xA500.
    neighbour(MEM_COPY, [&](CPUState* c) {
        chunks.push_back(c->gpr[6]);
        ram_bytes(c->gpr[4], psx_mem::bios_rom + (c->gpr[5] & 0x7FFFF), c->gpr[6]);
    });
    EXPECT_EQ(run_routine(SHELL_HANDOFF, {7}), Outcome::RETURNED);
    EXPECT_EQ(chunks, (std::vector<uint32_t>{0x8000, 0x8000, 0x3D44}));
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x30000, image.data(), SHELL_BYTES), 0);
    EXPECT_EQ(a0, 7u);
    EXPECT_EQ(sp, STACK);
    EXPECT_EQ(ra, STOP);
    EXPECT_EQ(t9, 0x80030000u);
}

} // namespace
