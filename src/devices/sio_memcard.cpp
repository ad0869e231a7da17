// Memory-card protocol: sector read, sector write and identify, byte by byte, with
// transfers parked per slot.
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include <cstring>

namespace sio {

// Plays the card's side of the serial protocol as a state machine. Each received byte is handled
// by the step in g_mc.state, which puts one reply in g_port, decides whether to pull /ACK and
// names the next step. Steps with work of their own are cases in run_state, and constant replies
// come from kFixedSteps. A command leads either to the ID bytes or to a sector number, followed by
// 128 bytes of data, a checksum and a status. g_mc is the live transfer, and the port code parks
// and reloads it through g_mc_slots when the device changes.
McSlotProtocol g_mc = {0, 0, 0, 0, 0, {}, 0, 0, CARD_FLAG_FRESH};
int32_t g_mc_slot = 0;
McSlotProtocol g_mc_slots[2];

namespace {

constexpr uint8_t CMD_READ = 0x52;   // "R"
constexpr uint8_t CMD_WRITE = 0x57;  // "W"
constexpr uint8_t CMD_ID = 0x53;     // "S"
constexpr uint8_t STATUS_GOOD = 0x47;      // "G"
constexpr uint8_t STATUS_BAD_CHECKSUM = 0x4E;  // "N"
constexpr uint8_t STATUS_BAD_SECTOR = 0xFF;
// Valid sectors are 0 to 1023, which at 128 bytes each makes 131072 bytes.
constexpr uint16_t CARD_SECTORS = 1024;

// States with their own work; the rest answer a fixed byte (table below).
enum : int32_t {
    ST_SELECT = 0,
    ST_COMMAND = 1,
    ST_ID_MARK = 3,
    ST_MSB = 4,
    ST_LSB = 5,
    ST_READ_MSB = 8,
    ST_READ_LSB = 9,
    ST_READ_DATA = 10,
    ST_READ_CHECKSUM = 11,
    ST_READ_END = 12,
    ST_WRITE_FIRST = 13,
    ST_WRITE_DATA = 14,
    ST_WRITE_CHECKSUM = 15,
    ST_WRITE_END = 18,
    ST_ID_FIRST = 19,
};

// A row applies to the received byte whatever its value. A false ack with next 0 ends the
// transfer.
struct FixedStep {
    int32_t state;
    uint8_t reply;
    bool ack;
    int32_t next;
};

// Fixed answers: the command acknowledge bytes, the read and write trailers and the ID.
constexpr FixedStep kFixedSteps[] = {
    {2, 0x5A, true, 3},    {6, 0x5C, true, 7},    {7, 0x5D, true, 8},
    {16, 0x5C, true, 17},  {17, 0x5D, true, 18},  {19, 0x04, true, 20},
    {20, 0x00, true, 21},  {21, 0x00, true, 22},  {22, 0x80, false, 0},
};

void answer(uint8_t v, bool ack, int32_t next)
{
    g_port.rx_data = v;
    // Bits are only added here. /ACK from the previous byte is gone because process_byte clears it
    // before routing, so a reply without ack really leaves it low.
    g_port.stat |= STAT_BYTE_DONE;
    if (ack)
        g_port.stat |= STAT_ACK;
    g_mc.state = next;
}

uint8_t sector_checksum()
{
    // XOR of both sector bytes and the data. Sector 0x0123 filled with 0xFF gives 0x01 ^ 0x23 =
    // 0x22, since an even number of equal bytes cancels out.
    uint8_t c = g_mc.sector_msb ^ g_mc.sector_lsb;
    for (uint8_t d : g_mc.data)
        c ^= d;
    return c;
}

bool sector_in_range() { return g_mc.sector < CARD_SECTORS; }

void on_select()
{
    // From here on, reads, writes and parking use this slot. With no card in it the state stays
    // idle and no /ACK is given.
    g_mc_slot = g_port.selected_slot;
    bool present = memcard_is_present(g_mc_slot) != 0;
    if (present)
        ++g_counters.mc_ack_count;
    answer(NO_ANSWER, present, present ? ST_COMMAND : ST_SELECT);
}

void on_command(uint8_t b)
{
    g_mc.cmd = b;
    ++g_counters.mc_cmd_count;
    if (b == CMD_READ)
        ++g_counters.mc_read_count;
    // The flag travels back as the reply to the command byte. An unknown command gets no /ACK and
    // goes idle from step 1, which the port code logs as a bad command.
    if (b == CMD_READ || b == CMD_WRITE || b == CMD_ID)
        answer(g_mc.flag, true, 2);
    else
        answer(NO_ANSWER, false, ST_SELECT);
}

void load_read_sector()
{
    // The range is tested first, so a sector outside the card isn't asked for. The 0xFF fill is
    // checksummed like real data; for such a sector the error shows only in the status sent by
    // on_read_end.
    if (!sector_in_range() || memcard_read_sector(g_mc_slot, g_mc.sector, g_mc.data) != 0)
        std::memset(g_mc.data, 0xFF, sizeof g_mc.data);
    g_mc.checksum = sector_checksum();
}

void on_lsb(uint8_t b)
{
    g_mc.sector_lsb = b;
    // High byte first: 0x01 then 0x23 gives 0x0123, sector 291.
    g_mc.sector = static_cast<uint16_t>(g_mc.sector_msb << 8 | b);
    g_mc.data_idx = 0;
    // Identify has already branched off at ST_ID_MARK, so a command that isn't a read is a write
    // here.
    if (g_mc.cmd == CMD_READ) {
        load_read_sector();
        answer(0x00, true, 6);
    } else {
        answer(g_mc.sector_msb, true, ST_WRITE_FIRST);
    }
}

void on_read_data()
{
    int32_t i = g_mc.data_idx;
    uint8_t v = (i >= 0 && i < CARD_SECTOR_BYTES) ? g_mc.data[i] : NO_ANSWER;
    g_mc.data_idx = i + 1;
    // The byte at index 127 moves data_idx to 128, and the next step is then the checksum.
    answer(v, true, g_mc.data_idx >= CARD_SECTOR_BYTES ? ST_READ_CHECKSUM : ST_READ_DATA);
}

void on_read_end()
{
    ++g_counters.mc_read_done;
    card_read_summary_record(g_mc_slot, g_mc.cmd, g_mc.sector, g_mc.checksum, g_mc.data_idx,
                             g_mc.data);
    answer(sector_in_range() ? STATUS_GOOD : STATUS_BAD_SECTOR, false, ST_SELECT);
}

void store_write_byte(uint8_t b)
{
    int32_t i = g_mc.data_idx;
    // Keeps a bad index from writing outside the buffer; the index still advances, so the transfer
    // can reach its end.
    if (i >= 0 && i < CARD_SECTOR_BYTES)
        g_mc.data[i] = b;
    g_mc.data_idx = i + 1;
}

void on_write_checksum(uint8_t b)
{
    // The range check comes first, so a sector outside the card reports 0xFF even when its
    // checksum is wrong as well. From here on, g_mc.checksum carries the status that ST_WRITE_END
    // sends.
    if (!sector_in_range()) {
        g_mc.checksum = STATUS_BAD_SECTOR;
    } else if (b != sector_checksum()) {
        g_mc.checksum = STATUS_BAD_CHECKSUM;
    } else {
        // The card file is rewritten by the card writer thread: a synced rewrite takes
        // milliseconds, too long to hold the guest's frame for.
        memcard_write_sector(g_mc_slot, g_mc.sector, g_mc.data);
        memcard_flush_later(g_mc_slot);
        g_mc.checksum = STATUS_GOOD;
    }
    answer(0x00, true, 16);
}

bool run_fixed_step()
{
    for (const FixedStep& s : kFixedSteps) {
        if (s.state == g_mc.state) {
            answer(s.reply, s.ack, s.next);
            return true;
        }
    }
    return false;
}

void run_state(uint8_t b)
{
    switch (g_mc.state) {
    case ST_SELECT: on_select(); break;
    case ST_COMMAND: on_command(b); break;
    case ST_ID_MARK: answer(0x5D, true, g_mc.cmd == CMD_ID ? ST_ID_FIRST : ST_MSB); break;
    case ST_MSB:
        g_mc.sector_msb = b;
        answer(0x00, true, ST_LSB);
        break;
    case ST_LSB: on_lsb(b); break;
    case ST_READ_MSB: answer(g_mc.sector_msb, true, ST_READ_LSB); break;
    case ST_READ_LSB:
        g_mc.data_idx = 0;
        answer(g_mc.sector_lsb, true, ST_READ_DATA);
        break;
    case ST_READ_DATA: on_read_data(); break;
    case ST_READ_CHECKSUM: answer(g_mc.checksum, true, ST_READ_END); break;
    case ST_READ_END: on_read_end(); break;
    case ST_WRITE_FIRST:
        // Stores data byte 0 while the reply still echoes the sector number. ST_WRITE_DATA takes
        // the other 127.
        store_write_byte(b);
        answer(g_mc.sector_lsb, true, ST_WRITE_DATA);
        break;
    case ST_WRITE_DATA:
        store_write_byte(b);
        answer(0x00, true, g_mc.data_idx >= CARD_SECTOR_BYTES ? ST_WRITE_CHECKSUM : ST_WRITE_DATA);
        break;
    case ST_WRITE_CHECKSUM: on_write_checksum(b); break;
    case ST_WRITE_END:
        // A write that reaches its last step clears the flag whatever its status, so later
        // commands are answered with 0.
        g_mc.flag = 0;
        answer(g_mc.checksum, false, ST_SELECT);
        break;
    default:
        // A state with neither a case nor a table row goes back to idle without /ACK.
        if (!run_fixed_step())
            answer(NO_ANSWER, false, ST_SELECT);
        break;
    }
}

// Back to idle; the flag and the sector data stay.
void clear_transfer(McSlotProtocol& p)
{
    p.state = ST_SELECT;
    p.cmd = 0;
    p.sector = 0;
    p.sector_msb = 0;
    p.sector_lsb = 0;
    p.data_idx = 0;
    p.checksum = 0;
}

bool valid_slot(int slot) { return slot == 0 || slot == 1; }

}  // namespace

void mc_process_byte(uint8_t b)
{
    if (g_mc.state > 0 && uint32_t(g_mc.state) > g_counters.mc_max_state)
        g_counters.mc_max_state = uint32_t(g_mc.state);
    run_state(b);
}

void mc_park()
{
    // Copies the whole transfer, sector data included, so a parked read or write can go on where
    // it stopped.
    if (valid_slot(g_mc_slot))
        g_mc_slots[g_mc_slot] = g_mc;
}

void mc_load_slot(int slot)
{
    if (valid_slot(slot))
        g_mc = g_mc_slots[slot];
}

void mc_clear_transfers()
{
    // Only the live state is reset; its other fields keep their values, among them the flag that
    // end_selection saves.
    g_mc.state = ST_SELECT;
    clear_transfer(g_mc_slots[0]);
    clear_transfer(g_mc_slots[1]);
}

void mc_reset_all()
{
    clear_transfer(g_mc);
    std::memset(g_mc.data, 0, sizeof g_mc.data);
    g_mc_slot = 0;
    for (McSlotProtocol& p : g_mc_slots) {
        p = McSlotProtocol{};
        p.flag = CARD_FLAG_FRESH;
    }
}

}  // namespace sio
