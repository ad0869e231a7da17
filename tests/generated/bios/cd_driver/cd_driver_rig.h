// The CD driver tests' fixture: the BIOS routine fixture with a synthetic ROM holding the type
// table and a few command-table entries, the kernel booted, B0 calls faked by number (events
// logged), and a scripted controller: flags, response bytes and status answered through seams.
#pragma once

#include "core/core.h"
#include "devices/devices.h"
#include "routine_fixture.h"

#include <deque>
#include <ostream>
#include <vector>

namespace cd_driver_test {

using namespace routine_test;
using enum psx::Reg;

// Entries.
constexpr uint32_t WITHDRAW_FIVE = 0x06F8, WITHDRAW_ALL = 0x0774, SECTOR_TRANSFER = 0x0810;
constexpr uint32_t RECOVERY_INIT = 0x08F8, RESTORE_PARKED = 0x0948;
constexpr uint32_t DMA_VERIFIER = 0x0978, CD_HANDLER = 0x0A14, DMA_HANDLER = 0x0A50, CD_VERIFIER = 0x0A8C;
constexpr uint32_t DATA_READY = 0x0B7C, COMPLETION = 0x0CC0, ACKNOWLEDGE = 0x0DF0;
constexpr uint32_t DATA_END = 0x1128, ERROR = 0x121C;
constexpr uint32_t SEEK = 0x12BC, GET_STATUS = 0x1398, READ = 0x13F4, SET_MODE = 0x14C8;
constexpr uint32_t ACK_ALL = 0x153C, ENABLE_ALL = 0x1578, INIT = 0x1594;
constexpr uint32_t CASE_GETSTAT = 0x0F40, CASE_TRACK_TIME = 0x0F60, CASE_TRACK_RANGE = 0x1008;
constexpr uint32_t CASE_NOWHERE_A = 0x0F28, CASE_NOWHERE_B = 0x0FF8, CASE_ACKNOWLEDGED = 0x0F30,
                   CASE_RESTORE = 0x0F50, CASE_IDLE_COMPLETE = 0x0DB4;

// Variables.
constexpr uint32_t CD_EXIT = 0x5ED8, DMA_EXIT = 0x5EDC, FLAGS = 0x5EE0, FIRST_TRACK = 0x5EE1,
                   LAST_TRACK = 0x5EE2, NEXT_TRACK = 0x5EE3, INIT_RESULT = 0x5EE4, RECOVERING = 0x5EE8,
                   ERROR_CODE = 0x5EEC, ERROR_STATUS = 0x5EED, MODE = 0x5EF0, DEST = 0x5EF4,
                   DMA_COUNT = 0x5EF8, TRANSFER_COUNT = 0x5EFC, STATUS_DEST = 0x5F00, SECTOR_WORDS = 0x5F04,
                   ACKNOWLEDGED = 0x5F08, PARKED = 0x5F0C, CURRENT = 0x5F10, PLAY_REPORT = 0x4BE8;
constexpr uint32_t IDLE = 0xFFFF;

// Registers.
constexpr uint32_t CD_INDEX = 0x1F801800, CD_CMD = 0x1F801801, CD_PARAM = 0x1F801802, CD_REQ = 0x1F801803;
constexpr uint32_t I_STAT = 0x1F801070, I_MASK = 0x1F801074;
constexpr uint32_t DPCR = 0x1F8010F0, DICR = 0x1F8010F4;
constexpr uint32_t MADR3 = 0x1F8010B0, BCR3 = 0x1F8010B4, CHCR3 = 0x1F8010B8;

constexpr uint32_t CD_CLASS = 0xF0000003;
constexpr uint32_t TYPE_TABLE = 0xBFC0A070, COMMAND_TABLE = 0xBFC0A084;

struct Event {
    uint32_t function, event_class, spec;
    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << std::hex << "{B0:" << e.function << ", 0x" << e.event_class << ", 0x" << e.spec << "}";
}

class CdDriverTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        dma_init(); // no transfer left over from an earlier test
        rom.words(TYPE_TABLE, {DATA_READY, COMPLETION, ACKNOWLEDGE, DATA_END, ERROR});
        for (uint32_t i = 0; i < 25; ++i)
            rom.word(COMMAND_TABLE + 4 * i, CASE_NOWHERE_A);
        command_case(0x01, CASE_GETSTAT);
        command_case(0x0E, CASE_IDLE_COMPLETE);
        command_case(0x13, CASE_TRACK_RANGE);
        command_case(0x14, CASE_TRACK_TIME);
        boot_kernel();
        for (uint32_t f : {0x07u, 0x17u, 0x20u}) {
            Stub s;
            s.escape = f == 0x17;
            fake_bios(psx::VECTOR_B0, f, s);
        }
        poke(CURRENT, IDLE);
        poke(PARKED, IDLE);
        ctx.cop0[12] = 0; // interrupts off unless a test turns them on
    }

    void command_case(uint32_t command, uint32_t entry) { rom.word(COMMAND_TABLE + 4 * (command - 1), entry); }

    // B0 calls in order (0x07 deliver, 0x20 withdraw, 0x17 return from exception).
    std::vector<Event> b0() const
    {
        std::vector<Event> out;
        for (const Call& c : calls_to(psx::VECTOR_B0))
            out.push_back({c.t1, c.a[0], c.a[1]});
        return out;
    }
    // Specs delivered with B0:07.
    std::vector<uint32_t> delivered() const
    {
        std::vector<uint32_t> out;
        for (const Event& e : b0())
            if (e.function == 0x07)
                out.push_back(e.spec);
        return out;
    }

    // The routine's own writes to one register, in order.
    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }
    // All writes (address, value) to the CD controller's registers.
    std::vector<std::pair<uint32_t, uint32_t>> cd_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write && a.address >= CD_INDEX && a.address <= CD_REQ)
                out.push_back({a.address, a.value});
        return out;
    }
    size_t reads_of(uint32_t address) const
    {
        size_t n = 0;
        for (const IoAccess& a : io)
            n += !a.write && a.address == address;
        return n;
    }

    // The response FIFO answers these bytes in turn (then zeros); the status register answers
    // status.
    void answer(std::vector<uint32_t> bytes, uint32_t status = 0x18)
    {
        bytes.push_back(0);
        seam_values(CD_CMD, bytes);
        seam_values(CD_INDEX, {status});
    }

    // A type routine entered through the CD verifier (flags = the response type); the
    // verifier's own register accesses are dropped from the I/O log.
    Outcome run_type(uint32_t type)
    {
        io.clear();
        i_mask = 4;
        i_stat = 4;
        seam_values(CD_REQ, {type});
        ctx.gpr[SP] = STACK;
        const Outcome o = call(CD_VERIFIER);
        unseam(CD_REQ);
        size_t writes = 0, i = 0;
        while (i < io.size() && writes < 3)
            writes += io[i++].write;
        io.erase(io.begin(), io.begin() + static_cast<std::ptrdiff_t>(i));
        return o;
    }
};

} // namespace cd_driver_test
