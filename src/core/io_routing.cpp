// I/O register routing: per access width, a table of register ranges and the device
// function that answers them. Addresses without a row are open bus.
#include "core/bus_devices.h"
#include "core/core.h"
#include "core/memory_internal.h"

#include "core/records.h"

#include <span>

namespace {

uint32_t reads_zero(uint32_t) { return 0; }
uint32_t reads_zero_port() { return 0; }
void drops(uint32_t, uint32_t) {}
void drops_masked(uint32_t, uint32_t, uint32_t) {}
void drops_word(uint32_t) {}
void no_tick(int) {}
int no_hold() { return 0; }
// Reads of an absent status port change nothing.
uint64_t no_status_effect() { return UINT64_MAX; }
void drops_reads(uint64_t) {}

} // namespace

// Every entry is filled, so handlers call through the table without null checks; a replacement
// must fill them too. The designated initialisers have to follow the order in which the members
// are declared.
BusDevices BUS_DEVICES = {
    .sio_read = reads_zero,
    .sio_write = drops,
    .sio_tick = no_tick,
    .sio_card_should_hold_imask_bit7 = no_hold,
    .sio_card_handoff_on_imask = drops,
    .dma_read = reads_zero,
    .dma_write = drops,
    .dma_write_masked = drops_masked,
    .timers_read = timers_read,
    .timers_write = timers_write,
    .cdrom_read = reads_zero,
    .cdrom_write = drops,
    .gpu_read_gpuread = reads_zero_port,
    .gpu_read_gpustat = reads_zero_port,
    .gpu_status_reads_quiet = no_status_effect,
    .gpu_status_reads_skip = drops_reads,
    .gpu_set_gp0_source = drops_word,
    .gpu_write_gp0 = drops_word,
    .gpu_write_gp1 = drops_word,
    .mdec_read = reads_zero,
    .mdec_write = drops,
    .mdec_write_narrow = drops_masked,
    .spu_read = reads_zero,
    .spu_write = drops,
};
const BusDevices* g_bus_devices = &BUS_DEVICES;

uint64_t g_mmio_access_count = 0;
uint64_t g_io_openbus_reads = 0;
uint64_t g_io_openbus_writes = 0;
uint64_t g_shadow_mmio_hits = 0;

namespace {

using namespace psx_mem;

constexpr uint32_t MEM_CTRL_BASE = 0x1F801000;
constexpr uint32_t GP0_PORT = 0x1F801810;
// The BIOS routine that feeds GP0 from a packet list: its store's source is the packet.
constexpr uint32_t GP0_PACKET_STORE_PC = 0xBFC38B1C;
constexpr uint32_t GP0_PACKET_SOURCE_MASK = 0x1FFFFC;

// Width 4 is handled apart because shifting a 32-bit value by 32 is undefined. Width 2 gives
// 0xFFFF.
uint32_t width_mask(unsigned width) { return width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1; }

// Bit position of a byte or half lane inside its 32-bit register.
uint32_t lane_shift(uint32_t phys, unsigned width)
{
    // Offset 3 gives bit 24. For halves only address bit 1 counts, so offset 2 gives bit 16.
    if (width == 1)
        return 8 * (phys & 3);
    if (width == 2)
        return 16 * ((phys >> 1) & 1);
    return 0;
}

uint32_t lane_of(uint32_t reg, uint32_t phys, unsigned width)
{
    // A byte read at offset 1 of 0x00000481 shifts by 8 and returns 0x04.
    return (reg >> lane_shift(phys, width)) & width_mask(width);
}

uint32_t merge_lane(uint32_t reg, uint32_t phys, uint32_t value, unsigned width)
{
    // Replaces one lane and keeps the others: byte 0xAB at offset 2 of 0x11223344 gives
    // 0x11AB3344. Bits of value beyond the width are cut off.
    uint32_t shift = lane_shift(phys, width);
    uint32_t mask = width_mask(width) << shift;
    return (reg & ~mask) | ((value << shift) & mask);
}

uint32_t aligned(uint32_t phys) { return phys & ~3u; }

const BusDevices& dev() { return *g_bus_devices; }

// ---- reads ----

using ReadFn = uint32_t (*)(uint32_t phys, unsigned width);

// Both ends of the range are inclusive. The handler receives the address as accessed, not aligned,
// and the width, so one handler can serve several tables.
struct ReadRow {
    uint32_t first, last;
    ReadFn read;
};

// The range ends at 0x1F80103F, so the index runs from 0 to 15.
uint32_t rd_mem_ctrl(uint32_t p, unsigned w) { return lane_of(mem_ctrl[(p - MEM_CTRL_BASE) / 4], p, w); }
uint32_t rd_sio(uint32_t p, unsigned) { return dev().sio_read(p); }
// Byte reads of the serial port take the low byte of the aligned register, unshifted.
uint32_t rd_sio_byte(uint32_t p, unsigned) { return dev().sio_read(aligned(p)); }
uint32_t rd_ram_size(uint32_t p, unsigned w) { return lane_of(ram_size_reg, p, w); }
// The serial port's pending acknowledge may raise line 7: bring it to now first.
uint32_t rd_i_stat(uint32_t p, unsigned w)
{
    dev().sio_tick(0);
    return lane_of(i_stat, p, w);
}
uint32_t rd_i_mask(uint32_t p, unsigned w) { return lane_of(i_mask, p, w); }
uint32_t rd_dma(uint32_t p, unsigned w)
{
    // A narrow read fetches the whole aligned register and picks out its lane: a half read at
    // 0x1F8010F6 reads 0x1F8010F4 and returns the upper 16 bits.
    return w == 4 ? dev().dma_read(p) : lane_of(dev().dma_read(aligned(p)), p, w);
}
uint32_t rd_timers(uint32_t p, unsigned) { return dev().timers_read(p); }
uint32_t rd_cdrom(uint32_t p, unsigned) { return dev().cdrom_read(p); }
uint32_t rd_gpuread(uint32_t, unsigned) { return dev().gpu_read_gpuread(); }
uint32_t rd_gpustat(uint32_t, unsigned) { return dev().gpu_read_gpustat(); }
uint32_t rd_mdec(uint32_t p, unsigned w)
{
    // Each narrow read is a full read of the aligned port, so reading one word as four bytes calls
    // the device four times.
    return w == 4 ? dev().mdec_read(p) : lane_of(dev().mdec_read(aligned(p)), p, w);
}
uint32_t rd_spu(uint32_t p, unsigned) { return dev().spu_read(p); }
// Mapped but empty (expansion region 2): reads 0 without counting as open bus.
uint32_t rd_zero(uint32_t, unsigned) { return 0; }

// Single registers are listed by their aligned address alone, because a word access has no lanes.
// The half and byte tables widen those ranges to take in the upper lanes.
constexpr ReadRow WORD_READS[] = {
    {0x1F801000, 0x1F80103F, rd_mem_ctrl}, {0x1F801040, 0x1F80105F, rd_sio},
    {0x1F801060, 0x1F801060, rd_ram_size}, {0x1F801070, 0x1F801070, rd_i_stat},
    {0x1F801074, 0x1F801074, rd_i_mask},   {0x1F801080, 0x1F8010FF, rd_dma},
    {0x1F801100, 0x1F80112F, rd_timers},   {0x1F801800, 0x1F801803, rd_cdrom},
    {0x1F801810, 0x1F801810, rd_gpuread},  {0x1F801814, 0x1F801814, rd_gpustat},
    {0x1F801820, 0x1F801820, rd_mdec},     {0x1F801824, 0x1F801824, rd_mdec},
    {0x1F801C00, 0x1F801FFF, rd_spu},      {0x1F802000, 0x1F802FFF, rd_zero},
};

// There are no rows for the CD-ROM or GPU ports, so half reads there give 0 and count as open bus.
constexpr ReadRow HALF_READS[] = {
    {0x1F801000, 0x1F80103F, rd_mem_ctrl}, {0x1F801040, 0x1F80105F, rd_sio},
    {0x1F801060, 0x1F801063, rd_ram_size}, {0x1F801070, 0x1F801072, rd_i_stat},
    {0x1F801074, 0x1F801076, rd_i_mask},   {0x1F801080, 0x1F8010FF, rd_dma},
    {0x1F801100, 0x1F80112F, rd_timers},   {0x1F801820, 0x1F801827, rd_mdec},
    {0x1F801C00, 0x1F801FFF, rd_spu},
};

constexpr ReadRow BYTE_READS[] = {
    {0x1F801000, 0x1F80103F, rd_mem_ctrl}, {0x1F801040, 0x1F80104F, rd_sio_byte},
    {0x1F801060, 0x1F801063, rd_ram_size}, {0x1F801070, 0x1F801073, rd_i_stat},
    {0x1F801074, 0x1F801077, rd_i_mask},   {0x1F801080, 0x1F8010FF, rd_dma},
    {0x1F801800, 0x1F801803, rd_cdrom},    {0x1F801820, 0x1F801827, rd_mdec},
    {0x1F802000, 0x1F802FFF, rd_zero},
};

std::span<const ReadRow> read_rows(unsigned width)
{
    // Any width other than 4 or 2 gets the byte table. The spans point at arrays with static
    // lifetime, so they stay valid after the return.
    if (width == 4)
        return WORD_READS;
    return width == 2 ? std::span<const ReadRow>(HALF_READS) : std::span<const ReadRow>(BYTE_READS);
}

// ---- writes ----

using WriteFn = void (*)(uint32_t phys, uint32_t value, unsigned width);

struct WriteRow {
    uint32_t first, last;
    WriteFn write;
};

void wr_mem_ctrl(uint32_t p, uint32_t v, unsigned w)
{
    // A reference, so the merged value goes back into the same register that supplied the
    // untouched lanes.
    uint32_t& reg = mem_ctrl[(p - MEM_CTRL_BASE) / 4];
    reg = merge_lane(reg, p, v, w);
}
void wr_sio(uint32_t p, uint32_t v, unsigned) { dev().sio_write(p, v); }
void wr_sio_byte(uint32_t p, uint32_t v, unsigned) { dev().sio_write(aligned(p), v); }
void wr_ram_size(uint32_t p, uint32_t v, unsigned w) { ram_size_reg = merge_lane(ram_size_reg, p, v, w); }
void wr_i_stat(uint32_t p, uint32_t v, unsigned w)
{
    uint32_t shift = lane_shift(p, w);
    interrupt_write_stat_ack(v << shift, width_mask(w) << shift);
}
void wr_i_mask(uint32_t p, uint32_t v, unsigned w)
{
    uint32_t shift = lane_shift(p, w);
    // The last argument is the width in bits, kept for the mask trace.
    interrupt_write_mask_masked(v << shift, width_mask(w) << shift, uint8_t(8 * w));
}
void wr_dma(uint32_t p, uint32_t v, unsigned w)
{
    if (w == 4) {
        dev().dma_write(p, v);
        return;
    }
    // The shifted mask tells the device which bytes were written; without it the zeros in the
    // other lanes would look like data.
    uint32_t shift = lane_shift(p, w);
    dev().dma_write_masked(aligned(p), v << shift, width_mask(w) << shift);
}
void wr_timers(uint32_t p, uint32_t v, unsigned) { dev().timers_write(p, v); }
void wr_timers_byte(uint32_t p, uint32_t v, unsigned w)
{
    // The timer device takes no lane mask, so a byte is merged into the current register value and
    // the whole register is written back.
    uint32_t reg = dev().timers_read(aligned(p));
    dev().timers_write(aligned(p), merge_lane(reg, p, v, w));
}
void wr_cdrom(uint32_t p, uint32_t v, unsigned) { dev().cdrom_write(p, v); }
void wr_gp0(uint32_t, uint32_t v, unsigned)
{
    uint32_t source = GP0_PORT;
    // For this one store the source is the packet word's RAM address instead of the port: A0 of
    // 0x80012348 less 4, masked, gives 0x012344. The pointer test covers the case where no CPU
    // state is attached.
    if (g_debug_last_store_pc == GP0_PACKET_STORE_PC && debug_cpu_ptr)
        source = (debug_cpu_ptr->gpr[psx::A0] - 4) & GP0_PACKET_SOURCE_MASK;
    // The source is set before the word is sent, so that it already applies when the GPU receives
    // the word.
    dev().gpu_set_gp0_source(source);
    dev().gpu_write_gp0(v);
}
void wr_gp1(uint32_t, uint32_t v, unsigned) { dev().gpu_write_gp1(v); }
// A narrow MDEC write goes to the aligned port with the value in its lane and zeros in the
// other lanes: reading the port to merge would pop the data FIFO (and merge status bits
// into a control write).
void wr_mdec(uint32_t p, uint32_t v, unsigned w)
{
    if (w == 4) {
        dev().mdec_write(p, v);
        return;
    }
    uint32_t shift = lane_shift(p, w);
    dev().mdec_write_narrow(aligned(p), v << shift, width_mask(w) << shift);
}
void wr_spu(uint32_t p, uint32_t v, unsigned) { dev().spu_write(p, v); }
void wr_drop(uint32_t, uint32_t, unsigned) {}

// Reads and writes of one address can mean different registers: 0x1F801810 reads GPUREAD but
// writes GP0, and 0x1F801814 reads GPUSTAT but writes GP1.
constexpr WriteRow WORD_WRITES[] = {
    {0x1F801000, 0x1F80103F, wr_mem_ctrl}, {0x1F801040, 0x1F80105F, wr_sio},
    {0x1F801060, 0x1F801060, wr_ram_size}, {0x1F801070, 0x1F801070, wr_i_stat},
    {0x1F801074, 0x1F801074, wr_i_mask},   {0x1F801080, 0x1F8010FF, wr_dma},
    {0x1F801100, 0x1F80112F, wr_timers},   {0x1F801800, 0x1F801803, wr_cdrom},
    {0x1F801810, 0x1F801810, wr_gp0},      {0x1F801814, 0x1F801814, wr_gp1},
    {0x1F801820, 0x1F801820, wr_mdec},     {0x1F801824, 0x1F801824, wr_mdec},
    {0x1F801C00, 0x1F801FFF, wr_spu},      {0x1F802000, 0x1F802FFF, wr_drop},
};

constexpr WriteRow HALF_WRITES[] = {
    {0x1F801000, 0x1F80103F, wr_mem_ctrl}, {0x1F801040, 0x1F80105F, wr_sio},
    {0x1F801060, 0x1F801063, wr_ram_size}, {0x1F801070, 0x1F801072, wr_i_stat},
    {0x1F801074, 0x1F801076, wr_i_mask},   {0x1F801080, 0x1F8010FF, wr_dma},
    {0x1F801100, 0x1F80112F, wr_timers},   {0x1F801820, 0x1F801827, wr_mdec},
    {0x1F801C00, 0x1F801FFF, wr_spu},
};

// Timers need their own byte handler here, while word and half writes go straight to the device.
constexpr WriteRow BYTE_WRITES[] = {
    {0x1F801000, 0x1F80103F, wr_mem_ctrl}, {0x1F801040, 0x1F80105F, wr_sio_byte},
    {0x1F801060, 0x1F801063, wr_ram_size}, {0x1F801070, 0x1F801073, wr_i_stat},
    {0x1F801074, 0x1F801077, wr_i_mask},   {0x1F801080, 0x1F8010FF, wr_dma},
    {0x1F801100, 0x1F80112F, wr_timers_byte}, {0x1F801800, 0x1F801803, wr_cdrom},
    {0x1F801820, 0x1F801827, wr_mdec},     {0x1F802000, 0x1F802FFF, wr_drop},
};

std::span<const WriteRow> write_rows(unsigned width)
{
    if (width == 4)
        return WORD_WRITES;
    return width == 2 ? std::span<const WriteRow>(HALF_WRITES)
                      : std::span<const WriteRow>(BYTE_WRITES);
}

template <class Row> const Row* find_row(std::span<const Row> rows, uint32_t phys)
{
    // A linear scan in which the first match wins, so ranges within a table should not overlap.
    for (const Row& r : rows)
        if (phys >= r.first && phys <= r.last)
            return &r;
    return nullptr;
}

// Every I/O access sees the devices current to the cycle.
void begin_io_access()
{
    // Must come before the table search and the handler, which would otherwise work on device
    // state from an earlier cycle.
    psx_devices_mmio_sync();
    ++g_mmio_access_count;
    // Adds the watch value itself, so a watch of 0 leaves the count alone.
    g_shadow_mmio_hits += uint64_t(int64_t(g_shadow_mmio_watch));
}

} // namespace

namespace psx_mem {

// Sees each read's final value, whether it came from the seam, a device or open bus, but cannot
// change it.
void (*g_io_read_observer)(uint32_t phys, uint32_t value, unsigned width) = nullptr;
// Returning true supplies the value in place of the device.
bool (*g_io_read_seam)(uint32_t phys, unsigned width, uint32_t* value) = nullptr;

uint32_t io_read(uint32_t phys, unsigned width)
{
    begin_io_access();
    uint32_t value = 0;
    // An accepted seam value keeps the device from being called, so the read has no effect there.
    // A seam that returns false should leave value alone, since an open-bus read returns whatever
    // it holds. Both sources are cut to the access width, which is how a serial byte read ends up
    // with just the low byte of its register.
    if (g_io_read_seam && g_io_read_seam(phys, width, &value))
        value &= width_mask(width);
    else if (const ReadRow* row = find_row(read_rows(width), phys))
        value = row->read(phys, width) & width_mask(width);
    else
        ++g_io_openbus_reads;
    debug_server_trace_mmio_read(phys, value, width);
    if (g_io_read_observer)
        g_io_read_observer(phys, value, width);
    return value;
}

void io_write(uint32_t phys, uint32_t value, unsigned width)
{
    begin_io_access();
    // Traced before the handler runs, so open-bus writes are recorded too. The value is passed on
    // uncut: handlers that merge or mask drop the excess bits, and the others hand it to the
    // device as it came.
    debug_server_trace_mmio_write(phys, value, width);
    if (const WriteRow* row = find_row(write_rows(width), phys))
        row->write(phys, value, width);
    else
        ++g_io_openbus_writes;
}

} // namespace psx_mem

// Takes the full read path, including the sync, the counters and the seam.
uint32_t mmio_read32(uint32_t phys) { return psx_mem::io_read(phys, 4); }
