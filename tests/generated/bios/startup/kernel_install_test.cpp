// Kernel installation against planted ROM bytes: the image and its zero area, the A0 table,
// the vector stubs, the small services, the table-address services and the A0 re-pointing.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Tests plant known bytes or words in ROM or RAM, run an installer or service by its ROM address,
// and check what it wrote and what it left in v0. Order matters where one step feeds the next: the
// kernel image goes in before the A0 table, and the vectors before a call through them. Comparing
// RAM with a snapshot catches writes outside the expected ranges, the routine's own stack frame
// being allowed for.
constexpr uint32_t INSTALL_KERNEL = 0xBFC05E10, INSTALL_A0 = 0xBFC05E54, INSTALL_VECTORS = 0xBFC05B24,
                   INSTALL_EXCEPTION = 0xBFC05B64, RESET_EXIT_BUFFER = 0xBFC05B74,
                   SET_EXIT_BUFFER = 0xBFC05B88, CLEAR_WORD_24 = 0xBFC05B94, ZERO = 0xBFC05B9C,
                   ROM_ADDRESS = 0xBFC05BA4, B0_TABLE = 0xBFC05BB0, C0_TABLE = 0xBFC05BD8,
                   REPOINT = 0xBFC05C14, A0_3F_STUB = 0xBFC06990, PATCH_ENGINE = 0xBFC07E84;
// The image fills RAM from 0x500 up to 0x4BA0, 0x46A0 bytes, and the zero area goes on from there
// up to 0xB15C, 0x65BC bytes. Both ends are exclusive.
constexpr uint32_t KERNEL_ROM = 0xBFC1E4D4, KERNEL_BYTES = 0x4BA0 - 0x500, ZERO_BYTES = 0xB15C - 0x4BA0;

class KernelInstall : public BootRig {
protected:
    void plant_kernel()
    {
        std::vector<uint8_t> image(KERNEL_BYTES);
        // The multiplier is odd, so 256 bytes in a row are all different (5, 18, 31 and so on) and
        // a copy shifted by a few bytes cannot match.
        for (uint32_t i = 0; i < KERNEL_BYTES; ++i)
            image[i] = uint8_t(i * 13 + 5);
        rom_bytes(KERNEL_ROM, image.data(), image.size());
        // The installer takes both lengths from these ROM words, so they have to be planted along
        // with the image.
        rom_word(0xBFC09604, KERNEL_BYTES);
        rom_word(0xBFC09608, ZERO_BYTES);
    }
};

TEST_F(KernelInstall, ImageCopiedAndZeroAreaCleared)
{
    plant_kernel();
    // The fill runs 16 bytes past the zero area, so clearing too far would show at 0xB15C. It
    // comes before the snapshot, or it would count as a change itself.
    std::memset(g_psx_ram + 0x4BA0, 0x99, ZERO_BYTES + 16);
    snapshot_ram();
    EXPECT_EQ(run_routine(INSTALL_KERNEL), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x4BA0u);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x500, psx_mem::bios_rom + 0x1E4D4, KERNEL_BYTES), 0);
    for (uint32_t a = 0x4BA0; a < 0xB15C; ++a)
        ASSERT_EQ(ram_byte(a), 0) << std::hex << a;
    EXPECT_EQ(ram_byte(0xB15C), 0x99);
    expect_only_changed({{0x500, 0xB15C - 0x500}, {STACK - 24, 24}});
}

TEST_F(KernelInstall, A0TableComesFromTheImage)
{
    plant_kernel();
    EXPECT_EQ(run_routine(INSTALL_KERNEL), Outcome::RETURNED);
    EXPECT_EQ(run_routine(INSTALL_A0), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x200u);
    // The table is 192 entries of 4 bytes, 768 in all, and fills 0x200 up to the image's start at
    // 0x500. Its source is image offset 0x414C, which the kernel install places at RAM 0x464C.
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x200, psx_mem::bios_rom + 0x1E4D4 + (0x464C - 0x500), 768), 0);
}

TEST_F(KernelInstall, VectorStubsAreCopiedFromTheirTemplates)
{
    const uint32_t templates[][2] = {{0xBFC06950, 0x80}, {0xBFC06960, 0xA0}, {0xBFC06970, 0xB0}, {0xBFC06980, 0xC0}};
    // Each planted word names its vector and its position, 0xA002 for word 2 of the A0 stub, so a
    // swapped template or word order shows.
    for (const auto& t : templates)
        for (uint32_t i = 0; i < 4; ++i)
            rom_word(t[0] + 4 * i, t[1] << 8 | i);
    snapshot_ram();
    EXPECT_EQ(run_routine(INSTALL_VECTORS), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 16u);
    EXPECT_EQ(peek(0x80), 0u) << "the exception vector waits for its own installer";
    EXPECT_EQ(run_routine(INSTALL_EXCEPTION), Outcome::RETURNED);
    for (const auto& t : templates)
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(peek(t[1] + 4 * i), t[1] << 8 | i);
    expect_only_changed({{0x80, 0x50}, {STACK - 24, 24}});
}

// With the templates in this BIOS's form (t0 = zero + dispatcher; jr t0; nop; nop), a call by
// number through an installed vector reaches the routine its table row names, with t0 = the
// vector (the table dispatchers, kernel code, stand in as the fixture's fakes).
TEST_F(KernelInstall, InstalledVectorsReachTheTableRows)
{
    const uint32_t templates[][2] = {{0xBFC06960, 0x2A80}, {0xBFC06970, 0x2AA0}, {0xBFC06980, 0x2AC0}};
    // The first word loads the dispatcher's address into t0 as an immediate: 0x24082AA0 for the B0
    // vector. The addresses are below 0x8000, so sign extension leaves them unchanged.
    for (const auto& t : templates)
        rom.words(t[0], {0x24080000 | t[1], 0x01000008, 0, 0});
    EXPECT_EQ(run_routine(INSTALL_VECTORS), Outcome::RETURNED);
    fake_table_dispatchers();
    call_table(0xB0, 5, 0x80090000);
    uint32_t t0 = 0, t2 = 0;
    neighbour(0x80090000, [&](CPUState* c) {
        t0 = c->gpr[8];
        t2 = c->gpr[10];
    });
    ctx.gpr[4] = 0x44;
    EXPECT_EQ(call_vector(0xB0, 5), Outcome::RETURNED);
    EXPECT_EQ(t0, 0xB0u);
    EXPECT_EQ(t2, 0x80090000u);
    ASSERT_EQ(calls_to(0x80090000).size(), 1u);
    EXPECT_EQ(calls_to(0x80090000)[0].a[0], 0x44u);
    // The stub and the dispatcher jump without linking, so the routine returns straight to the
    // vector's caller.
    EXPECT_EQ(calls_to(0x80090000)[0].ra, STOP);
}

TEST_F(KernelInstall, SmallServices)
{
    EXPECT_EQ(run_routine(SET_EXIT_BUFFER, {0}), Outcome::RETURNED);
    EXPECT_EQ(peek(0x4BF8), 0u);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(run_routine(RESET_EXIT_BUFFER), Outcome::RETURNED);
    EXPECT_EQ(peek(0x4BF8), 0x4B4Cu);
    EXPECT_EQ(ctx.gpr[2], 0x4B4Cu);
    EXPECT_EQ(run_routine(SET_EXIT_BUFFER, {0x80100000}), Outcome::RETURNED);
    EXPECT_EQ(peek(0x4BF8), 0x80100000u);
    poke(0x80100018, 7);
    // A marker in v0: this service clears the word at offset 24 and returns with v0 untouched.
    ctx.gpr[2] = 0x1234;
    EXPECT_EQ(run_routine(CLEAR_WORD_24, {0x80100000}), Outcome::RETURNED);
    EXPECT_EQ(peek(0x80100018), 0u);
    EXPECT_EQ(ctx.gpr[2], 0x1234u);
    EXPECT_EQ(run_routine(ZERO), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(run_routine(ROM_ADDRESS), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0xBFC00080u);
}

TEST_F(KernelInstall, TableAddressServicesRunThePatchEngineOnTheirCaller)
{
    // The stub's 0xDEAD in v0 shows that the table address is set after the engine returns. The
    // engine gets the service's return address in a0, and 0 for B0 or 1 for C0 in a1.
    returns(PATCH_ENGINE, 0xDEAD);
    EXPECT_EQ(run_routine(B0_TABLE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x49CCu);
    EXPECT_EQ(run_routine(C0_TABLE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x494Cu);
    auto engine = calls_to(PATCH_ENGINE);
    ASSERT_EQ(engine.size(), 2u);
    EXPECT_EQ(engine[0].a[0], STOP);
    EXPECT_EQ(engine[0].a[1], 0u);
    EXPECT_EQ(engine[1].a[0], STOP);
    EXPECT_EQ(engine[1].a[1], 1u);
}

TEST_F(KernelInstall, RepointingCopiesB0EntriesIntoA0)
{
    for (uint32_t n = 0; n < 192; ++n)
        poke(0x200 + 4 * n, 0xA0000000 | n);
    for (uint32_t n = 0; n < 0x40; ++n)
        poke(0x49CC + 4 * n, 0xB0000000 | n);
    // The second pass must give the same table, since the entries are copied from B0, which stays
    // as planted.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(run_routine(REPOINT), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0x200u);
        for (uint32_t n = 0; n < 192; ++n) {
            uint32_t expected = 0xA0000000 | n;
            // A0 entries 0 to 9 take B0 entries 0x32 to 0x3B, and A0 0x3B to 0x3E take B0 0x3C to
            // 0x3F: A0 entry 2 becomes 0xB0000034, for example.
            if (n <= 9)
                expected = 0xB0000000 | (0x32 + n);
            else if (n >= 0x3B && n <= 0x3E)
                expected = 0xB0000000 | (n + 1);
            else if (n == 0x0B)
                expected |= 1;
            EXPECT_EQ(peek(0x200 + 4 * n), expected) << "A0 entry " << n;
        }
    }
}

TEST_F(KernelInstall, TheA03FStubCallsThroughTheA0Vector)
{
    uint32_t t1 = 0, t2 = 0;
    neighbour(0xA0, [&](CPUState* c) {
        t1 = c->gpr[9];
        t2 = c->gpr[10];
    });
    // The stub puts the function number in t1 and the vector in t2, then jumps, so the arguments
    // and the return address reach the vector unchanged.
    EXPECT_EQ(run_routine(A0_3F_STUB, {0x111, 0x222}), Outcome::RETURNED);
    EXPECT_EQ(t1, 0x3Fu);
    EXPECT_EQ(t2, 0xA0u);
    EXPECT_EQ(calls_to(0xA0)[0].a[0], 0x111u);
    EXPECT_EQ(calls_to(0xA0)[0].ra, STOP);
}

TEST_F(KernelInstall, StubTemplatesRunInRomJumpToTheirDispatchers)
{
    // The third column is the register that carries the jump address: t0 (8) for the call vectors,
    // k0 (26) for the exception stub, since an exception handler must not lose the interrupted
    // code's t0.
    const uint32_t stubs[][3] = {{0xBFC06960, 0x2A80, 8}, {0xBFC06970, 0x2AA0, 8}, {0xBFC06980, 0x2AC0, 8},
                                 {0xBFC06950, 0x27AC, 26}};
    for (const auto& s : stubs) {
        uint32_t seen = 0;
        neighbour(s[1], [&, s](CPUState* c) { seen = c->gpr[s[2]]; });
        EXPECT_EQ(run_routine(s[0]), Outcome::RETURNED);
        EXPECT_EQ(seen, s[1]);
    }
}

} // namespace
