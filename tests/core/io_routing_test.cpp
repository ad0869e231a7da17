/*
 * Checks which device call each I/O address turns into, for every access width. A table of fakes
 * replaces the devices and writes each call with its arguments into one log string, which is
 * compared with the text expected for the row. The access counter must move by one per row, and
 * the open-bus counters only where the row says so. The later tests cover registers that no device
 * backs and the source address reported with GP0 words.
 */
#include "memory_fixture.h"

#include <cstdarg>

namespace {

// Recording fakes: every call appends "name(args)" to the log; reads answer READ_VALUE.
constexpr uint32_t READ_VALUE = 0x11223344;
// Calls are joined with semicolons in the order they happen, so a comparison checks order as well
// as content. It must be cleared before each row.
std::string s_log;
int s_hold_bit7 = 0;

void note(const char* fmt, ...)
{
    // vsnprintf cuts off anything longer than the buffer. The longest entries here, a name with
    // three hex words, take about 45 characters.
    char buf[96];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (!s_log.empty())
        s_log += ';';
    s_log += buf;
}

// The four bytes of the answer differ, so a narrow read shows which lane was picked: offset 0
// gives 0x44, offset 1 gives 0x33, offset 2 gives 0x22 and offset 3 gives 0x11.
uint32_t rd(const char* name, uint32_t a)
{
    note("%s(%08X)", name, a);
    return READ_VALUE;
}
void wr(const char* name, uint32_t a, uint32_t v) { note("%s(%08X,%08X)", name, a, v); }

// Functions that take no address log 0 in its place, as gpuread and gpustat do. Designated
// initialisers must follow the order in which BusDevices declares its members.
const BusDevices FAKES = {
    .sio_read = [](uint32_t a) { return rd("sio_read", a); },
    .sio_write = [](uint32_t a, uint32_t v) { wr("sio_write", a, v); },
    .sio_tick = [](int n) { note("sio_tick(%d)", n); },
    .sio_card_should_hold_imask_bit7 = [] {
        note("hold?");
        return s_hold_bit7;
    },
    .sio_card_handoff_on_imask = [](uint32_t a, uint32_t b) { note("handoff(%X,%X)", a, b); },
    .dma_read = [](uint32_t a) { return rd("dma_read", a); },
    .dma_write = [](uint32_t a, uint32_t v) { wr("dma_write", a, v); },
    .dma_write_masked = [](uint32_t a, uint32_t v,
                           uint32_t m) { note("dma_write_masked(%08X,%08X,%08X)", a, v, m); },
    .timers_read = [](uint32_t a) { return rd("timers_read", a); },
    .timers_write = [](uint32_t a, uint32_t v) { wr("timers_write", a, v); },
    .cdrom_read = [](uint32_t a) { return rd("cdrom_read", a); },
    .cdrom_write = [](uint32_t a, uint32_t v) { wr("cdrom_write", a, v); },
    .gpu_read_gpuread = [] { return rd("gpuread", 0); },
    .gpu_read_gpustat = [] { return rd("gpustat", 0); },
    .gpu_set_gp0_source = [](uint32_t s) { note("gp0_source(%08X)", s); },
    .gpu_write_gp0 = [](uint32_t v) { note("gp0(%08X)", v); },
    .gpu_write_gp1 = [](uint32_t v) { note("gp1(%08X)", v); },
    .mdec_read = [](uint32_t a) { return rd("mdec_read", a); },
    .mdec_write = [](uint32_t a, uint32_t v) { wr("mdec_write", a, v); },
    .mdec_write_narrow = [](uint32_t a, uint32_t v,
                            uint32_t m) { note("mdec_write_narrow(%08X,%08X,%08X)", a, v, m); },
    .spu_read = [](uint32_t a) { return rd("spu_read", a); },
    .spu_write = [](uint32_t a, uint32_t v) { wr("spu_write", a, v); },
};

class IoRoutingTest : public MemoryTest {
protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        // Installed after the base set-up, and the log is cleared after that, so a test sees only
        // its own calls.
        g_bus_devices = &FAKES;
        s_log.clear();
        s_hold_bit7 = 0;
    }

    static uint32_t read(unsigned width, uint32_t address)
    {
        return width == 4 ? psx_read_word(address)
               : width == 2 ? psx_read_half(address)
                            : psx_read_byte(address);
    }
    static void write(unsigned width, uint32_t address, uint32_t value)
    {
        if (width == 4)
            psx_write_word(address, value);
        else if (width == 2)
            psx_write_half(address, value);
        else
            psx_write_byte(address, value);
    }
};

// DEVICE rows are claimed by a register or a device. OPEN_BUS rows reach nothing and are counted.
// SILENT rows also reach no device, but the open-bus counter must not move.
enum Count { DEVICE, OPEN_BUS, SILENT };

struct ReadCase {
    unsigned width;
    uint32_t address;
    // The exact log text; an empty string means no device may be called.
    const char* calls;
    // Devices differ in how a narrow read is formed. A halfword at 0x1F801086 reads the DMA word
    // at 0x1F801084 and takes the upper half, 0x1122. A halfword at 0x1F801042 passes the SIO
    // address through and takes the low half, 0x3344. A byte at 0x1F801041 goes to SIO at
    // 0x1F801040 and yields the low byte, 0x44.
    uint32_t value;
    Count count;
};

// I_STAT and I_MASK are 0 after memory_init.
constexpr ReadCase READS[] = {
    {4, 0x1F801040, "sio_read(1F801040)", READ_VALUE, DEVICE},
    {4, 0x1F801058, "sio_read(1F801058)", READ_VALUE, DEVICE},
    {4, 0x1F801064, "", 0, OPEN_BUS},
    {4, 0x1F801070, "sio_tick(0)", 0, DEVICE},
    {4, 0x1F801080, "dma_read(1F801080)", READ_VALUE, DEVICE},
    {4, 0x1F8010F4, "dma_read(1F8010F4)", READ_VALUE, DEVICE},
    {4, 0x1F801100, "timers_read(1F801100)", READ_VALUE, DEVICE},
    {4, 0x1F801130, "", 0, OPEN_BUS},
    {4, 0x1F801800, "cdrom_read(1F801800)", READ_VALUE, DEVICE},
    {4, 0x1F801810, "gpuread(00000000)", READ_VALUE, DEVICE},
    {4, 0x1F801814, "gpustat(00000000)", READ_VALUE, DEVICE},
    {4, 0x1F801824, "mdec_read(1F801824)", READ_VALUE, DEVICE},
    {4, 0x1F801828, "", 0, OPEN_BUS},
    {4, 0x1F801C00, "spu_read(1F801C00)", READ_VALUE, DEVICE},
    {4, 0x1F802000, "", 0, SILENT},
    {4, 0x1F803000, "", 0, OPEN_BUS},
    {2, 0x1F801042, "sio_read(1F801042)", 0x3344, DEVICE},
    {2, 0x1F80105E, "sio_read(1F80105E)", 0x3344, DEVICE},
    {2, 0x1F801072, "sio_tick(0)", 0, DEVICE},
    {2, 0x1F801086, "dma_read(1F801084)", 0x1122, DEVICE},
    {2, 0x1F801104, "timers_read(1F801104)", 0x3344, DEVICE},
    {2, 0x1F801800, "", 0, OPEN_BUS},
    {2, 0x1F801814, "", 0, OPEN_BUS},
    {2, 0x1F801822, "mdec_read(1F801820)", 0x1122, DEVICE},
    {2, 0x1F801C02, "spu_read(1F801C02)", 0x3344, DEVICE},
    {2, 0x1F802000, "", 0, OPEN_BUS},
    {1, 0x1F801041, "sio_read(1F801040)", 0x44, DEVICE},
    {1, 0x1F801050, "", 0, OPEN_BUS},
    {1, 0x1F801073, "sio_tick(0)", 0, DEVICE},
    {1, 0x1F801085, "dma_read(1F801084)", 0x33, DEVICE},
    {1, 0x1F801100, "", 0, OPEN_BUS},
    {1, 0x1F801801, "cdrom_read(1F801801)", 0x44, DEVICE},
    {1, 0x1F801814, "", 0, OPEN_BUS},
    {1, 0x1F801827, "mdec_read(1F801824)", 0x11, DEVICE},
    {1, 0x1F801C00, "", 0, OPEN_BUS},
    {1, 0x1F802041, "", 0, SILENT},
};

TEST_F(IoRoutingTest, ReadsReachTheirDevicePerWidth)
{
    for (const ReadCase& c : READS) {
        SCOPED_TRACE(testing::Message() << c.width << "@" << std::hex << c.address);
        s_log.clear();
        uint64_t accesses = g_mmio_access_count, openbus = g_io_openbus_reads;
        EXPECT_EQ(read(c.width, c.address), c.value);
        EXPECT_EQ(s_log, c.calls);
        EXPECT_EQ(g_mmio_access_count, accesses + 1);
        // The comparison adds 1 for OPEN_BUS rows and 0 for the others, so an unexpected count
        // fails as surely as a missing one.
        EXPECT_EQ(g_io_openbus_reads, openbus + (c.count == OPEN_BUS));
    }
    // The direct word read must reach the same device table as the bus access.
    EXPECT_EQ(mmio_read32(0x1F801080), READ_VALUE);
}

struct WriteCase {
    unsigned width;
    uint32_t address;
    // DMA and MDEC take a narrow write as an aligned word with a lane mask: byte 0xAB at
    // 0x1F801085 becomes 0x0000AB00 with mask 0x0000FF00. SIO gets the value unshifted. A byte
    // write to a timer reads the word first and replaces one byte, so 0x11223344 turns into
    // 0x1122AB44, and the log shows the read before the write.
    const char* calls;
    Count count;
};

// Values written: word 0xCAFEF00D, half 0x1234BEEF, byte 0x123456AB (only the low bits count).
constexpr WriteCase WRITES[] = {
    {4, 0x1F801040, "sio_write(1F801040,CAFEF00D)", DEVICE},
    {4, 0x1F801084, "dma_write(1F801084,CAFEF00D)", DEVICE},
    {4, 0x1F801104, "timers_write(1F801104,CAFEF00D)", DEVICE},
    {4, 0x1F801800, "cdrom_write(1F801800,CAFEF00D)", DEVICE},
    {4, 0x1F801810, "gp0_source(1F801810);gp0(CAFEF00D)", DEVICE},
    {4, 0x1F801814, "gp1(CAFEF00D)", DEVICE},
    {4, 0x1F801820, "mdec_write(1F801820,CAFEF00D)", DEVICE},
    {4, 0x1F801C00, "spu_write(1F801C00,CAFEF00D)", DEVICE},
    {4, 0x1F802000, "", SILENT},
    {4, 0x1F801068, "", OPEN_BUS},
    {2, 0x1F801042, "sio_write(1F801042,0000BEEF)", DEVICE},
    {2, 0x1F801086, "dma_write_masked(1F801084,BEEF0000,FFFF0000)", DEVICE},
    {2, 0x1F801108, "timers_write(1F801108,0000BEEF)", DEVICE},
    {2, 0x1F801800, "", OPEN_BUS},
    {2, 0x1F801810, "", OPEN_BUS},
    {2, 0x1F801822, "mdec_write_narrow(1F801820,BEEF0000,FFFF0000)", DEVICE},
    {2, 0x1F801826, "mdec_write_narrow(1F801824,BEEF0000,FFFF0000)", DEVICE},
    {2, 0x1F801C02, "spu_write(1F801C02,0000BEEF)", DEVICE},
    {2, 0x1F802000, "", OPEN_BUS},
    {1, 0x1F801043, "sio_write(1F801040,000000AB)", DEVICE},
    {1, 0x1F801055, "sio_write(1F801054,000000AB)", DEVICE},
    {1, 0x1F801085, "dma_write_masked(1F801084,0000AB00,0000FF00)", DEVICE},
    {1, 0x1F801105, "timers_read(1F801104);timers_write(1F801104,1122AB44)", DEVICE},
    {1, 0x1F801802, "cdrom_write(1F801802,000000AB)", DEVICE},
    {1, 0x1F801814, "", OPEN_BUS},
    {1, 0x1F801820, "mdec_write_narrow(1F801820,000000AB,000000FF)", DEVICE},
    {1, 0x1F801826, "mdec_write_narrow(1F801824,00AB0000,00FF0000)", DEVICE},
    {1, 0x1F801C00, "", OPEN_BUS},
    {1, 0x1F802041, "", SILENT},
};

TEST_F(IoRoutingTest, WritesReachTheirDevicePerWidth)
{
    for (const WriteCase& c : WRITES) {
        SCOPED_TRACE(testing::Message() << c.width << "@" << std::hex << c.address);
        s_log.clear();
        uint64_t accesses = g_mmio_access_count, openbus = g_io_openbus_writes;
        // The halfword and byte values carry extra high bits, which must not show up in the logged
        // arguments.
        uint32_t v = c.width == 4 ? 0xCAFEF00D : c.width == 2 ? 0x1234BEEF : 0x123456AB;
        write(c.width, c.address, v);
        EXPECT_EQ(s_log, c.calls);
        EXPECT_EQ(g_mmio_access_count, accesses + 1);
        EXPECT_EQ(g_io_openbus_writes, openbus + (c.count == OPEN_BUS));
    }
}

TEST_F(IoRoutingTest, PlainRegistersMergeNarrowWrites)
{
    // These registers keep what is written. 0x11223344 with byte 1 set to 0xAB is 0x1122AB44, and
    // with the upper half set to 0xCDEF it is 0xCDEFAB44. A merge that lost the other lanes would
    // show in the word read.
    for (uint32_t base : {0x1F801000u, 0x1F80103Cu, 0x1F801060u}) {
        SCOPED_TRACE(testing::Message() << std::hex << base);
        psx_write_word(base, 0x11223344);
        psx_write_byte(base + 1, 0xAB);
        psx_write_half(base + 2, 0xCDEF);
        EXPECT_EQ(psx_read_word(base), 0xCDEFAB44u);
        EXPECT_EQ(psx_read_half(base + 2), 0xCDEFu);
        EXPECT_EQ(psx_read_byte(base + 1), 0xABu);
    }
    // These addresses are stored without a device, so the log must still be empty after the three
    // rounds.
    EXPECT_EQ(s_log, "");
}

TEST_F(IoRoutingTest, Gp0SourceIsThePacketForTheListFeeder)
{
    // The source is normally the GP0 port address. It becomes a RAM address only when the last
    // store came from 0xBFC38B1C and a CPU record is available; the four writes try neither, the
    // store address alone, both, and the record with a different store address.
    psx_write_word(0x1F801810, 1);
    g_debug_last_store_pc = 0xBFC38B1C;
    psx_write_word(0x1F801810, 2); // no CPU record handed out yet
    // Register 4 is a0. The expected source is its physical address less 4: 0x80123458 gives
    // 0x00123454.
    ctx.gpr[4] = 0x80123458;
    debug_cpu_ptr = &ctx;
    psx_write_word(0x1F801810, 3);
    // One instruction earlier than the matching store, so the port address must be reported again
    // even though the CPU record is still set.
    g_debug_last_store_pc = 0xBFC38B18;
    psx_write_word(0x1F801810, 4);
    EXPECT_EQ(s_log, "gp0_source(1F801810);gp0(00000001);gp0_source(1F801810);gp0(00000002);"
                     "gp0_source(00123454);gp0(00000003);gp0_source(1F801810);gp0(00000004)");
}

} // namespace
