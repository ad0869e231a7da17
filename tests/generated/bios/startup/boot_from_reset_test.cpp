// The whole start-up chain from the reset vector to the started boot executable, with the
// neighbours of other areas (kernel calls by number, print, CD-ROM start-up, the file layer,
// the kernel's byte fill, the boot shell) stubbed by address and the devices real.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t RESET = 0xBFC00000, PRINT = 0xBFC04F64, CD_STARTUP = 0xBFC02FB8, CD_DRIVER = 0xBFC02E70,
                   KERNEL_FILL = 0x540, SHELL_ENTRY = 0x30000;
constexpr uint32_t PROGRAM = 0x80010000, PROGRAM_TEXT_BYTES = 0x800, PROGRAM_STACK = 0x801FF000;
constexpr uint32_t HEAP = 0x8DD8;

class BootFromReset : public BootRig {
protected:
    uint32_t heap_next = HEAP;

    void SetUp() override
    {
        BootRig::SetUp();
        cycle_budget = 100000000;
        rom_word(0xBFC09604, 0x4BA0 - 0x500);
        rom_word(0xBFC09608, 0xB15C - 0x4BA0);
        rom_string(0xBFC09F4C, "TEST ROM\n");
        rom_string(0xBFC09C1C, "cdrom:");
        rom_string(0xBFC09C24, "SYSTEM.CNF;1");
        rom_string(0xBFC09C34, "PSX.EXE;1");
        rom_word(0xBFC095F8, 4);
        rom_word(0xBFC095FC, 16);
        rom_word(0xBFC09600, 0x801FFF00);
        rom_string(0xBFC09B38, "TCB");
        rom_string(0xBFC09B3C, "EVENT");
        rom_string(0xBFC09B44, "STACK");
        rom_string(0xBFC09B4C, "BOOT");
        rom_string(0xBFC09C14, "BOOTING");

        returns(PRINT, 0);
        returns(CD_STARTUP, 0);
        returns(CD_DRIVER, 0);
        returns(SHELL_ENTRY, 0); // the runtime's boot skip: the shell returns at once
        for (uint32_t n : {0x1Cu, 0x07u, 0x12u, 0x08u, 0x01u, 0x0Cu, 0x00u})
            by_number(0xC0, n, [](CPUState* c) { c->gpr[2] = 0; });
        by_number(0xB0, 0x18, [](CPUState* c) { c->gpr[2] = 0; });
        by_number(0xB0, 0x00, [this](CPUState* c) {
            c->gpr[2] = heap_next;
            heap_next += (c->gpr[4] + 15) & ~7u;
        });
        neighbour(KERNEL_FILL, [](CPUState* c) {
            for (uint32_t i = 0; i < c->gpr[6]; ++i)
                g_psx_ram[(c->gpr[4] + i) & 0x1FFFFF] = uint8_t(c->gpr[5]);
            c->gpr[2] = c->gpr[4];
        });
        serve_files();
        escape_at(0xA0); // A0 0xA1: the boot failure stop's end
        escape_at(PROGRAM);
    }
};

TEST_F(BootFromReset, ReachesTheBootExecutableWithItsRegistersAndAClearedRam)
{
    const std::string config = "TCB = 4\r\nEVENT = 10\r\nSTACK = 801FF000\r\nBOOT = cdrom:\\GAME.EXE;1 arg\r\n";
    files.files["cdrom:SYSTEM.CNF;1"] = std::vector<uint8_t>(config.begin(), config.end());
    std::vector<uint8_t> exe(0x800 + PROGRAM_TEXT_BYTES, 0);
    const uint32_t header[] = {PROGRAM, 0x8007B9AC, PROGRAM, PROGRAM_TEXT_BYTES};
    std::memcpy(exe.data() + 0x10, header, sizeof header);
    for (uint32_t i = 0; i < PROGRAM_TEXT_BYTES; ++i)
        exe[0x800 + i] = uint8_t(i | 1);
    files.files["cdrom:\\GAME.EXE;1"] = exe;
    std::memset(g_psx_ram + 0x10000, 0xCC, 0x200000 - 0x10000);

    EXPECT_EQ(run_routine(RESET), Outcome::ESCAPED);
    EXPECT_TRUE(calls_to(0xA0).empty()) << "no boot failure stop";
    auto entry = calls_to(PROGRAM);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].a[0], 1u);
    EXPECT_EQ(entry[0].a[1], 0u);
    EXPECT_EQ(entry[0].sp, PROGRAM_STACK);

    std::vector<uint32_t> post;
    for (const IoAccess& a : io)
        if (a.write && a.address == 0x1F802041)
            post.push_back(a.value);
    EXPECT_EQ(post, (std::vector<uint32_t>{0x0F, 0x0E, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // RAM from 0x10000 up to the boot sequence's stack: the text, zeros elsewhere, but for the
    // frames of the loader's calls made after the clear just below that stack.
    auto fill = calls_to(KERNEL_FILL);
    ASSERT_EQ(fill.size(), 1u);
    const uint32_t stack_phys = fill[0].sp & 0x1FFFFF;
    EXPECT_EQ(stack_phys, 0x1FFF00u - 24 - 24 - 184 - 112) << "entry, main, boot entry, sequence";
    EXPECT_EQ(fill[0].a[2], stack_phys - 0x10000);
    constexpr uint32_t LOADER_FRAMES = 32 + 24;
    for (uint32_t a = 0x10000; a < stack_phys - LOADER_FRAMES; ++a) {
        uint32_t offset = a - 0x10000;
        uint8_t expected = offset < PROGRAM_TEXT_BYTES ? uint8_t(offset | 1) : 0;
        ASSERT_EQ(g_psx_ram[a], expected) << std::hex << a;
    }
    EXPECT_EQ(ram_text(0xADD8), "cdrom:\\GAME.EXE;1");
    EXPECT_EQ(ram_text(0x180), "arg");
    EXPECT_EQ(peek(0x60), 2u);
    EXPECT_EQ(peek(0x68), 0xFFu);
}

} // namespace
