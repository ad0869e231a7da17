// A synthetic shipped BIOS for the start-up probe program: its reset routine copies a payload
// from ROM into RAM and jumps to it, so the payload runs in the interpreter. The image's CRC-32
// comes from CORV_PROBE_BIOS_CRC, since each test builds its own ROM.
#include "core/core.h"

#include <cstdlib>

namespace probe_bios {

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t ROM = 0xBFC00000;
constexpr uint32_t RESET_KEY = 0x1FC00000;
// ROM layout: the payload's byte length at PAYLOAD_ROM, its bytes after it.
constexpr uint32_t PAYLOAD_ROM = 0x10000;
constexpr uint32_t PAYLOAD_RAM = KSEG0 | 0x10000;
constexpr uint32_t PAYLOAD_MAX = 0x4000;
constexpr uint32_t REG_RA = 31;

BiosImage image = {0, 0, 0, 0, 0, 0x80000, 0, 0, "", "PROBEBIOS", 1};
const int image_crc_read = [] {
    const char* crc = std::getenv("CORV_PROBE_BIOS_CRC");
    image.crc32 = crc ? static_cast<uint32_t>(std::strtoul(crc, nullptr, 16)) : 0;
    return 0;
}();

void r_reset(CPUState* ctx)
{
    ++g_psx_cyc_bb_defer;
    ctx->pc = 0;
    g_psx_last_fn_entry = ROM;
    uint32_t length = ctx->read_word(ROM + PAYLOAD_ROM);
    if (length > PAYLOAD_MAX) length = PAYLOAD_MAX;
    for (uint32_t i = 0; i < length; i += 4) {
        psx_cyc_step(ctx, 0);
        ctx->write_word(PAYLOAD_RAM + i, ctx->read_word(ROM + PAYLOAD_ROM + 4 + i));
    }
    ctx->gpr[REG_RA] = 0;
    psx_cyc_batch_flush();
    psx_check_interrupts_at(ctx, PAYLOAD_RAM);
    ctx->pc = PAYLOAD_RAM;
    psx_cyc_bb_defer_end();
}

void probe_dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
void probe_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }

const BiosBackend backend = {&image, probe_dispatch, probe_dispatch_call, nullptr, 0};

}  // namespace probe_bios

//@psx routine probe_bios::r_reset
//@psx bios 0x1FC00000 probe_bios::r_reset

extern const RoutineTables k_test_routine_tables;

namespace {
const BiosBackend* const REGISTRY[] = {&probe_bios::backend};

// Installed before main, as the program's generated BIOS unit installs its own.
[[maybe_unused]] const int installed = [] {
    psx_bios_table_install(k_test_routine_tables.bios);
    psx_bios_registry_install(REGISTRY, 1);
    return 0;
}();
}  // namespace
