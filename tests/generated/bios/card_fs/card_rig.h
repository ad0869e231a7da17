// Card filesystem tests on the shared BIOS routine fixture: the B0 vector served by this area's
// routines and by fakes, two in-memory cards, a stand-in card driver that serves the request
// table from them, card images made from the card layout, and the ROM step table.
#pragma once

#include "routine_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cardfs_test {

using namespace routine_test;
using enum psx::Reg;

// ---- kernel RAM ----
constexpr uint32_t FLAG_DONE = 0x4C00, FLAG_ERROR = 0xAE9C, FLAG_TIMEOUT = 0xAEA0, FLAG_NEW_CARD = 0xAEA4,
                   FLAG_FOURTH = 0xAEA8;
constexpr uint32_t REQ_FRAME = 0x4C08, REQ_PORT = 0x4C10, REQ_ROUTINE = 0x4C18, REQ_BUFFER = 0x4C28,
                   REQ_STEP = 0x4C48, REQ_STATUS = 0x4C4C, LAST_INDEX = 0x4C54;
constexpr uint32_t AUTO_FORMAT = 0x4BA0, BUSY = 0x4BA4, XFER_FCB = 0x4BAC, XFER_BUFFER = 0x4BB4,
                   XFER_CARD_FRAME = 0x4BBC, XFER_LEFT = 0x4BC4, XFER_FRAME = 0x4BCC, LOAD_COUNT = 0x4C78,
                   LOAD_PHASE = 0x4C80;
inline uint32_t reloc(uint32_t p) { return 0x4C88 + 80 * p; }
inline uint32_t buffer(uint32_t p) { return 0x4D28 + 128 * p; }
inline uint32_t entry(uint32_t p, uint32_t n) { return 0x4E28 + 480 * p + 32 * n; }
constexpr uint32_t DRIVER_READ = 0x2B5C, DRIVER_WRITE = 0x2F44, DRIVER_INFO = 0x330C;
constexpr uint32_t CARD_CLASS = 0xF4000001;

// ---- routines ----
constexpr uint32_t SET_CHECKSUM = 0xBFC0039C, TEST_CHECKSUM = 0xBFC003C4, CHAIN_CHECK = 0xBFC003F8,
                   PICK_CHAIN = 0xBFC00514, PICK_FIRST = 0xBFC00520, RELOCATE = 0xBFC0052C,
                   FORMAT = 0xBFC006C8, LOAD = 0xBFC00894, FS_START = 0xBFC00C48, INFO_START = 0xBFC00CFC,
                   WRITE_BACK = 0xBFC00D60, TRANSFER_END = 0xBFC00E98, HANDLER = 0xBFC00EE0,
                   CB_ERROR = 0xBFC01570, CB_TIMEOUT = 0xBFC015E0, CB_NEW_CARD = 0xBFC01650,
                   LOAD_START = 0xBFC016C0, CLEAR = 0xBFC07578, WAIT_PASS = 0xBFC07604, WAIT_CODED = 0xBFC0767C,
                   READ_REQ = 0xBFC07760, WRITE_REQ = 0xBFC07808, INFO_REQ = 0xBFC078B0, LAST_PORT = 0xBFC07944;
constexpr uint32_t SET_NEW_CARD_BYPASS = 0xBFC07750;
constexpr uint32_t STEP_TABLE = 0xBFC09FAC;
// ---- neighbours stubbed by address ----
constexpr uint32_t ZERO_FILL = 0xBFC06084, BYTE_COPY = 0xBFC085D8, JUMP_RESTORE = 0xBFC066EC,
                   FRAME_MAP = 0xBFC02594, SPARE_LOOKUP = 0xBFC025EC;

constexpr uint32_t FRAMES = 1024, FRAME = 128;

struct Event {
    uint32_t event_class, spec;
    bool operator==(const Event&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << std::hex << "{0x" << e.event_class << ", 0x" << e.spec << "}";
}

// How the stand-in driver reports a request.
enum class Report { DONE, ERROR, TIMEOUT, NEW_CARD };

struct Served {
    uint32_t index, routine, frame;
    bool operator==(const Served&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Served& s)
{
    return os << std::hex << "{" << s.index << ", 0x" << s.routine << ", " << std::dec << s.frame << "}";
}

using Frame = std::array<uint8_t, FRAME>;
using Card = std::vector<uint8_t>;

// ---- card images by the card layout ----
inline uint8_t xor_of(const uint8_t* f)
{
    uint8_t x = 0;
    for (int i = 0; i < 127; ++i)
        x ^= f[i];
    return x;
}
inline uint8_t* frame_of(Card& c, uint32_t n) { return c.data() + FRAME * n; }
inline void seal(Card& c, uint32_t n) { frame_of(c, n)[127] = xor_of(frame_of(c, n)); }
inline void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t get32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A directory entry: state, size, link, name.
struct Entry {
    Entry(uint32_t state_ = 0xA0, uint32_t size_ = 0, int16_t link_ = -1, std::string name_ = {})
        : state(state_), size(size_), link(link_), name(std::move(name_))
    {
    }
    uint32_t state, size;
    int16_t link;
    std::string name;
};

// A formatted card: header, 15 free entries, 20 free relocation slots, erased data (0xFF).
inline Card formatted_card()
{
    Card c(FRAMES * FRAME, 0xFF);
    for (uint32_t n = 0; n < 36; ++n)
        std::memset(frame_of(c, n), 0, FRAME);
    frame_of(c, 0)[0] = 'M';
    frame_of(c, 0)[1] = 'C';
    seal(c, 0);
    for (uint32_t n = 1; n <= 15; ++n) {
        put32(frame_of(c, n), 0xA0);
        frame_of(c, n)[8] = frame_of(c, n)[9] = 0xFF;
        seal(c, n);
    }
    for (uint32_t n = 16; n < 36; ++n) {
        put32(frame_of(c, n), 0xFFFFFFFF);
        frame_of(c, n)[8] = frame_of(c, n)[9] = 0xFF;
        seal(c, n);
    }
    return c;
}
inline void set_entry(Card& c, uint32_t n, const Entry& e)
{
    uint8_t* f = frame_of(c, n + 1);
    std::memset(f, 0, FRAME);
    put32(f, e.state);
    put32(f + 4, e.size);
    uint16_t l = static_cast<uint16_t>(e.link);
    std::memcpy(f + 8, &l, 2);
    std::memcpy(f + 10, e.name.data(), std::min<size_t>(e.name.size(), 20));
    seal(c, n + 1);
}
inline void set_slot(Card& c, uint32_t i, uint32_t frame)
{
    uint8_t* f = frame_of(c, 16 + i);
    std::memset(f, 0, FRAME);
    put32(f, frame);
    seal(c, 16 + i);
}

class CardRig : public BiosRoutineTest {
public:
    using Fake = std::function<void(CPUState&)>;
    std::map<uint32_t, uint32_t> b0_routines;  // B0 numbers served by routines of this area
    std::map<uint32_t, Fake> b0_fakes;         // and by fakes
    std::vector<Event> events, undelivered;
    std::array<Card, 2> cards{Card(FRAMES * FRAME, 0), Card(FRAMES * FRAME, 0)};
    std::vector<Served> served;
    // The driver's report for a request (default: done).
    std::function<Report(const Served&)> script;
    // After this many served requests the port is left busy: later requests are refused.
    size_t hold_after = SIZE_MAX;

    std::vector<Call> b0_calls(uint32_t number) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0xFF) == 0xB0 && c.t1 == number)
                out.push_back(c);
        return out;
    }

    // Ports left busy by hold_after: their requests are refused, none is waiting.
    std::array<bool, 2> held{false, false};

    // The first port with a request waiting, or -1.
    int pending() const
    {
        for (uint32_t i = 0; i < 2; ++i)
            if (!held[i] && (peek_byte(REQ_STATUS + i) & 1) == 0)
                return int(i);
        return -1;
    }

    // Serves the request of port index i from the card: the transfer, the status byte and the
    // port of the last report.
    Report serve(uint32_t i)
    {
        Served s{i, peek(REQ_ROUTINE + 4 * i), peek(REQ_FRAME + 4 * i)};
        const uint32_t buf = peek(REQ_BUFFER + 4 * i);
        served.push_back(s);
        Report r = script ? script(s) : Report::DONE;
        if (s.routine != DRIVER_INFO && s.frame >= FRAMES)
            r = Report::ERROR;  // the card answers a frame past its end as an error
        if (r == Report::DONE) {
            uint8_t* f = cards[i].data() + FRAME * s.frame;
            for (uint32_t k = 0; k < FRAME && s.routine != DRIVER_INFO; ++k) {
                if (s.routine == DRIVER_READ)
                    poke_byte(buf + k, f[k]);
                else
                    f[k] = uint8_t(peek_byte(buf + k));
            }
        }
        poke(LAST_INDEX, i);
        const uint32_t status = r == Report::ERROR ? 0x21 : r == Report::TIMEOUT ? 0x11 : 1;
        held[i] = served.size() >= hold_after;
        poke_byte(REQ_STATUS + i, held[i] ? 0 : status);
        return r;
    }

    static uint32_t flag_of(Report r)
    {
        switch (r) {
        case Report::DONE: return FLAG_DONE;
        case Report::ERROR: return FLAG_ERROR;
        case Report::TIMEOUT: return FLAG_TIMEOUT;
        default: return FLAG_NEW_CARD;
        }
    }

    // The synchronous waits as the driver and the completion handler make them end: the pending
    // request served, its flag raised, the outcome read in the wait's order and cleared.
    void sync_waits()
    {
        auto wait = [this](bool coded) {
            return [this, coded](CPUState& c) {
                const int i = pending();
                if (i < 0) {
                    ADD_FAILURE() << "wait with no request in flight";
                } else {
                    poke(flag_of(serve(uint32_t(i))), 1);
                }
                const uint32_t order[] = {FLAG_DONE, FLAG_ERROR, FLAG_TIMEOUT, FLAG_NEW_CARD, FLAG_FOURTH};
                uint32_t code = 0;
                while (code < 5 && peek(order[code]) == 0)
                    ++code;
                for (uint32_t f : order)
                    poke(f, 0);
                c.gpr[V0] = coded ? code : code == 0;
            };
        };
        stub(WAIT_PASS, {wait(false), {}, {}, false});
        stub(WAIT_CODED, {wait(true), {}, {}, false});
    }

    // Runs the driver until no request waits: each served request is reported through the
    // completion handler (A0 0xA7) or the callback for its report (A0 0xA8-0xAA).
    void drive(size_t limit = 200)
    {
        for (size_t n = 0; n < limit; ++n) {
            const int i = pending();
            if (i < 0)
                return;
            const Report r = serve(uint32_t(i));
            const uint32_t entry = r == Report::DONE    ? HANDLER
                                   : r == Report::ERROR ? CB_ERROR
                                   : r == Report::TIMEOUT ? CB_TIMEOUT
                                                        : CB_NEW_CARD;
            ctx.gpr[SP] = STACK;
            ASSERT_EQ(call(entry), Outcome::RETURNED);
        }
        ADD_FAILURE() << "the driver did not come to rest";
    }

    // The card of port index p as the tests see it.
    void load_card_image(uint32_t p, const Card& c) { cards[p] = c; }
    static Entry cached(uint32_t p, uint32_t n)
    {
        Entry e;
        e.state = peek(entry(p, n));
        e.size = peek(entry(p, n) + 4);
        e.link = int16_t(peek_half(entry(p, n) + 8));
        e.name = peek_string(entry(p, n) + 10, 20);
        return e;
    }
    static void cache_entry(uint32_t p, uint32_t n, const Entry& e)
    {
        for (uint32_t k = 0; k < 32; ++k)
            poke_byte(entry(p, n) + k, 0);
        poke(entry(p, n), e.state);
        poke(entry(p, n) + 4, e.size);
        poke_half(entry(p, n) + 8, uint16_t(e.link));
        for (size_t k = 0; k < e.name.size() && k < 20; ++k)
            poke_byte(entry(p, n) + 10 + uint32_t(k), uint8_t(e.name[k]));
    }
    static std::vector<uint8_t> ram(uint32_t a, uint32_t n)
    {
        std::vector<uint8_t> out;
        for (uint32_t k = 0; k < n; ++k)
            out.push_back(uint8_t(peek_byte(a + k)));
        return out;
    }
    std::vector<uint8_t> card_frame(uint32_t p, uint32_t n) const
    {
        return {cards[p].begin() + FRAME * n, cards[p].begin() + FRAME * (n + 1)};
    }

protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        // B0:50 is the BIOS's new-card bypass routine (the driver's word 0x4C44 := 1)
        b0_routines = {{0x4D, INFO_REQ},
                       {0x4E, WRITE_REQ},
                       {0x4F, READ_REQ},
                       {0x50, SET_NEW_CARD_BYPASS},
                       {0x58, LAST_PORT}};
        b0_fakes[0x07] = [this](CPUState& c) { events.push_back({c.gpr[A0], c.gpr[A1]}); };
        b0_fakes[0x20] = [this](CPUState& c) { undelivered.push_back({c.gpr[A0], c.gpr[A1]}); };
        stub(0xB0, {[this](CPUState& c) {
                        const uint32_t n = c.gpr[T1];
                        if (b0_routines.count(n))
                            return;
                        auto it = b0_fakes.find(n);
                        if (it == b0_fakes.end())
                            ADD_FAILURE() << "no fake for B0 function 0x" << std::hex << n;
                        else if (it->second)
                            it->second(c);
                    },
                    {},
                    [this](const CPUState& c) {
                        auto it = b0_routines.find(c.gpr[T1]);
                        return it != b0_routines.end() ? it->second : c.gpr[RA];
                    },
                    false});
        stub(ZERO_FILL, {[](CPUState& c) {
                             for (uint32_t k = 0; k < c.gpr[A1]; ++k)
                                 poke_byte(c.gpr[A0] + k, 0);
                             c.gpr[V0] = c.gpr[A0];
                         },
                         {}, {}, false});
        stub(BYTE_COPY, {[](CPUState& c) {
                             for (uint32_t k = 0; k < c.gpr[A2]; ++k)
                                 poke_byte(c.gpr[A0] + k, peek_byte(c.gpr[A1] + k));
                             c.gpr[V0] = c.gpr[A0];
                         },
                         {}, {}, false});
        // Both ports ready.
        poke_byte(REQ_STATUS, 1);
        poke_byte(REQ_STATUS + 1, 1);
        // The step table: 1 finishing step, 2 read step, 3 write step (busy word 3 first),
        // 4 directory load step, 7 end-of-write step; the others the plain return.
        rom.words(STEP_TABLE, {0x1FC01124, 0x1FC00FB0, 0x1FC00FB8, 0x1FC010C4, 0x1FC011E0, 0x1FC01124,
                               0x1FC01124, 0x1FC00F8C, 0x1FC01124});
    }
};

} // namespace cardfs_test
