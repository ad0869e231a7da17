// Fixture of the CD device tests, on the shared BIOS routine fixture: the call vectors served by
// per-number fakes, event stand-ins over a planted event array, a scripted CD driver (status,
// seek and read calls over a disc image of 2,048-byte sectors), the ROM's byte copy and the
// ROM strings, and ISO9660 images made with xorriso.
#pragma once

#include "routine_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp below, so the child program runs with this process's environment.
extern char** environ;

namespace cdt {

using Bytes = std::vector<uint8_t>;

// Routine entries.
constexpr uint32_t REMOVE = 0xBFC02DEC, SETUP = 0xBFC02E70, START = 0xBFC02FB8, STATUS = 0xBFC03000,
                   REGISTER = 0xBFC030BC, APPEND = 0xBFC030D0, LOOKUP = 0xBFC0310C, VOLUME_LOAD = 0xBFC03404,
                   OPEN = 0xBFC035B4, READ = 0xBFC036E0, NEXT_MATCH = 0xBFC037F0, FIRST_MATCH = 0xBFC038FC,
                   CHDIR = 0xBFC03A30, SECTOR_READ = 0xBFC03A78, ERROR_GETTER = 0xBFC03CEC,
                   FLAG_SETTER = 0xBFC03D0C, LINK = 0xBFC03D28, UNLINK = 0xBFC03DA0;
constexpr uint32_t COPY = 0xBFC085D8;

// Kernel RAM.
constexpr uint32_t EV_ERROR = 0x4BD4, EV_DATA_END = 0x4BD8, EV_40 = 0x4BDC, EV_DONE = 0x4BE0, EV_10 = 0x4BE4;
constexpr uint32_t PATH_BUFFER = 0x5208, PATTERN = 0x5288, LIST_DIR = 0x52A0, FIRST_CALL = 0x52A4,
                   LAST_MATCH = 0x52A8, DIR_CACHE = 0x52AC, DIR_COUNT = 0x566C, DIR_NUMBER = 0x5670,
                   PT_CACHE = 0x5674, PT_COUNT = 0x5E30, IDENTITY = 0x5E34, CURRENT_DIR = 0x5E38,
                   SECTOR_BUFFER = 0x8598;
// Parallel to SPECS: the same index gives an event's handle word and its spec, so index 0 pairs
// 0x4BE4 with spec 0x10 and index 4 pairs 0x4BD4 with spec 0x8000. The order is that of opening,
// which runs downward through memory; reordering one array without the other would mispair them.
constexpr uint32_t HANDLE_WORDS[] = {EV_10, EV_DONE, EV_40, EV_DATA_END, EV_ERROR};
constexpr uint32_t SPECS[] = {0x10, 0x20, 0x40, 0x80, 0x8000};
constexpr uint32_t CD_CLASS = 0xF0000003;

// Test memory.
constexpr uint32_t EVENTS = 0x800A0000, EVENT_BYTES = 28, EVENT_COUNT = 16;
constexpr uint32_t CHAINS = 0x800A1000;  // priority chain heads, 8 bytes apart
constexpr uint32_t DATA = 0x80100000;    // names, records, buffers

// ---- ISO9660 images ----

inline int run_program(const std::vector<std::string>& argv)
{
    // The pointers borrow the storage of argv's strings, which must outlive the spawn call.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the argument list by this null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error are discarded, so a failing program shows up just as a
    // nonzero result.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal gives -1 like a failed spawn, so 0 means a normal exit with code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A linear congruential generator in wrapping 32-bit arithmetic: equal n and seed give equal
// bytes, so a test can rebuild a file's expected content without keeping it. Bits 16 to 23 of the
// state become the byte; seed 1 steps to 1103527590, whose first byte is 0xC6.
inline Bytes pattern_bytes(size_t n, uint32_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = uint8_t(seed >> 16);
    }
    return b;
}

using Tree = std::vector<std::pair<std::string, Bytes>>;

// A plain ISO9660 image of the tree (deep directories kept in place); empty on failure.
inline Bytes build_iso(const Tree& tree, const std::string& volume)
{
    namespace fs = std::filesystem;
    std::string templ = (fs::temp_directory_path() / "cddev-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so templ holds the real directory name from
    // here on.
    if (!mkdtemp(templ.data()))
        return {};
    fs::path dir = templ, root = dir / "root", out = dir / "image.iso";
    for (const auto& [name, content] : tree) {
        // An ofstream does not create missing directories, so the parents must exist before the
        // file is opened.
        fs::create_directories((root / name).parent_path());
        // The stream is a temporary, closed at the end of this statement; the content is therefore
        // flushed before xorriso reads the tree.
        std::ofstream(root / name, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                             std::streamsize(content.size()));
    }
    Bytes image;
    // The image is read back after exit code 0 alone; otherwise the vector stays empty, which
    // callers take as failure.
    if (run_program({"xorriso", "-as", "mkisofs", "-quiet", "-D", "-V", volume, "-o", out.string(),
                     root.string()}) == 0) {
        std::ifstream in(out, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove_all(dir);
    return image;
}

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The test disc: the standard game tree, a 6,244-byte file, seven and eight directory levels.
inline Tree test_tree()
{
    Tree t;
    t.push_back({"SYSTEM.CNF", text("BOOT = cdrom:\\SLUS_123.45;1\r\nTCB = 4\r\nEVENT = 10\r\n")});
    t.push_back({"SLUS_123.45", pattern_bytes(3000, 1)});
    t.push_back({"DATA/FILE.TXT", pattern_bytes(5000, 2)});
    t.push_back({"DATA/SUB/DEEP.TXT", text("deep")});
    t.push_back({"DATA/BLOCK.BIN", pattern_bytes(4096, 4)});
    // A directory record takes at least 33 bytes plus its name, so 80 names of eight characters
    // need at least 80 * 41 = 3,280 bytes and the directory BIG spreads over more than one
    // 2,048-byte sector.
    for (int i = 0; i < 80; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "BIG/F%03d.DAT", i);
        t.push_back({name, text("entry " + std::to_string(i))});
    }
    // 6,244 is 3 * 2,048 + 100, so the file's last sector is partly filled, while BLOCK.BIN above
    // ends exactly on a sector boundary.
    t.push_back({"LONG.BIN", pattern_bytes(6244, 3)});
    t.push_back({"A/B/C/D/E/F/G/SEVEN.TXT", text("seven")});
    t.push_back({"A/B/C/D/E/F/G/H/EIGHT.TXT", text("eight")});
    return t;
}

// ---- the rig ----

class CdRig : public routine_test::BiosRoutineTest {
public:
    using Fake = std::function<void(CPUState*)>;
    // Keyed by the call number the guest leaves in t1. A test overrides a call by assigning
    // another fake to its key.
    std::map<uint32_t, Fake> a0_calls, b0_calls, c0_calls;

    // The scripted driver behind A0:7C, A0:78 and A0:7E.
    struct Drive {
        Bytes image;                      // 2,048-byte sectors
        uint32_t status = 0x02;           // status byte the status call stores
        uint32_t status_refusals = 0;     // the next n status calls are refused
        // A refused call returns 0, delivers no event and uses up no scripted outcome.
        uint32_t seek_refusals = 0, read_refusals = 0;
        // Spec delivered by an accepted status call. A value that no planted event carries, such
        // as 0, leaves the guest waiting.
        uint32_t status_outcome = 0x20;
        std::deque<uint32_t> seek_outcomes, read_outcomes;  // spec delivered; none left: 0x20
        // Set by the last accepted seek and used by the reads after it; a read does not advance
        // it.
        uint32_t lba = 0;
        // Accepted calls are recorded here, whereas the call counters below include the refused
        // ones.
        std::vector<uint32_t> seek_lbas, read_lbas;
        std::vector<std::vector<uint8_t>> positions;  // the 3 bytes of each accepted seek
        uint32_t status_calls = 0, seek_calls = 0, read_calls = 0;
        uint32_t accesses() const { return status_calls + seek_calls + read_calls; }
    } drive;

    std::vector<std::pair<uint32_t, uint32_t>> reports;  // A0:A1 (letter, code)
    std::vector<std::string> order;                       // vector calls as "A0:95", "B0:08 10" ...

    // An event block holds class at +0, state at +4, spec at +8 and mode at +12. The fakes use
    // state 0 for free, 0x1000 for opened, 0x2000 for enabled and 0x4000 for delivered.
    static uint32_t event(uint32_t i) { return EVENTS + EVENT_BYTES * i; }
    // The block of a handle; a stand-in for handles outside the planted array.
    static uint32_t event_of(uint32_t handle)
    {
        // The low 16 bits of a handle are the block index: 0xF1000002 gives index 2 at 0x800A0038.
        // A failed open's 0xFFFFFFFF maps to scratch memory below DATA, so the fakes can write
        // through it without touching the array.
        return (handle & 0xFFFF) < EVENT_COUNT ? event(handle & 0xFFFF) : DATA - 0x100;
    }

    // Sets event blocks of (class, spec) that are enabled to delivered.
    static void deliver(uint32_t spec)
    {
        for (uint32_t i = 0; i < EVENT_COUNT; ++i) {
            uint32_t e = event(i);
            // Blocks that are merely opened or already delivered are left alone, so two deliveries
            // before a test of the event count as one.
            if (peek(e) == CD_CLASS && peek(e + 8) == spec && peek(e + 4) == 0x2000)
                poke(e + 4, 0x4000);
        }
    }
    static uint32_t open_event(uint32_t cls, uint32_t spec, uint32_t mode)
    {
        for (uint32_t i = 0; i < EVENT_COUNT; ++i) {
            uint32_t e = event(i);
            // The first free block is taken, so an empty array hands out 0xF1000000, 0xF1000001
            // and so on. A new block is opened but not enabled and receives no delivery yet.
            if (peek(e + 4) == 0) {
                poke_words(e, {cls, 0x1000, spec, mode, 0});
                return 0xF1000000 | i;
            }
        }
        return 0xFFFFFFFF;
    }
    // The five CD events opened and enabled, their handles in the device's words.
    static void plant_events()
    {
        for (int i = 0; i < 5; ++i) {
            uint32_t h = open_event(CD_CLASS, SPECS[i], 0x2000);
            poke(event_of(h) + 4, 0x2000);
            poke(HANDLE_WORDS[i], h);
        }
    }

    void load_image(Bytes image) { drive.image = std::move(image); }
    void rom_strings(const std::string& separator = "\\", const std::string& id = "CD001",
                     const std::string& suffix = ";1")
    {
        // The first string has 4 bytes before the second begins and the second has 8, so longer
        // replacements would run into their neighbour.
        rom.string(0xBFC096F4, separator);
        rom.string(0xBFC096F8, id);
        rom.string(0xBFC09700, suffix);
    }

    static void poke_bytes(uint32_t a, const Bytes& b)
    {
        for (size_t i = 0; i < b.size(); ++i)
            poke_byte(a + uint32_t(i), b[i]);
    }

    // Runs a routine with arguments in a0...
    Outcome run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        // Register 4 is a0, so up to four arguments land in a0 to a3. A fifth would go to t0, not
        // to the stack.
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }
    uint32_t v0() const { return ctx.gpr[2]; }

    // The three call vectors served by the per-number fakes (again after a test replaced them).
    void serve_vectors()
    {
        // The table is captured by reference: fakes added or replaced after the stubs are
        // installed are still found, which is why SetUp may call this before filling the tables.
        auto vector = [this](const char* name, std::map<uint32_t, Fake>& table) {
            return [this, name, &table](CPUState& c) {
                uint32_t n = c.gpr[9];
                auto it = table.find(n);
                if (it == table.end()) {
                    // A missing fake fails the test but lets the guest run on, with v0 as it was
                    // before the call.
                    ADD_FAILURE() << "no fake for " << name << ":" << std::hex << n;
                    return;
                }
                it->second(&c);
            };
        };
        stub(0xA0, Stub{vector("A0", a0_calls), {}, {}, false});
        stub(0xB0, Stub{vector("B0", b0_calls), {}, {}, false});
        stub(0xC0, Stub{vector("C0", c0_calls), {}, {}, false});
    }

protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        // The budget must cover the bounded retry loops; one sector read case makes 99,999 refused
        // calls.
        cycle_budget = 4000000000ull;
        // The words at 0x120 and 0x100 point the guest at the planted event array and chain heads.
        poke(0x120, EVENTS);
        poke(0x100, CHAINS);
        rom_strings();
        serve_vectors();
        stub(COPY, Stub{[](CPUState& c) {
                            for (uint32_t i = 0; i < c.gpr[6]; ++i)
                                poke_byte(c.gpr[4] + i, peek_byte(c.gpr[5] + i));
                            c.gpr[2] = c.gpr[4];
                        },
                        {}, {}, false});
        install_event_fakes();
        install_driver();
        a0_calls[0xA1] = [this](CPUState* c) { reports.push_back({c->gpr[4], c->gpr[5]}); };
    }

private:
    void install_event_fakes()
    {
        b0_calls[0x08] = [this](CPUState* c) {
            order.push_back("B0:08 " + hex(c->gpr[5]));
            c->gpr[2] = open_event(c->gpr[4], c->gpr[5], c->gpr[6]);
        };
        b0_calls[0x09] = [this](CPUState* c) {
            order.push_back("B0:09 " + hex(c->gpr[4]));
            poke(event_of(c->gpr[4]) + 4, 0);
            c->gpr[2] = 1;
        };
        // Testing consumes the delivery: a delivered event answers 1 once and goes back to
        // enabled, so the next test answers 0 until another delivery.
        b0_calls[0x0B] = [](CPUState* c) {
            uint32_t e = event_of(c->gpr[4]);
            c->gpr[2] = peek(e + 4) == 0x4000 ? 1 : 0;
            if (c->gpr[2])
                poke(e + 4, 0x2000);
        };
        b0_calls[0x0C] = [this](CPUState* c) {
            order.push_back("B0:0C " + hex(c->gpr[4]));
            uint32_t e = event_of(c->gpr[4]);
            // Enabling a free block changes nothing, though the call still returns 1. Enabling a
            // delivered one drops its pending delivery.
            if (peek(e + 4) != 0)
                poke(e + 4, 0x2000);
            c->gpr[2] = 1;
        };
    }

    // Packed BCD to binary: 0x59 gives 5 * 10 + 9 = 59. The digits are not range-checked.
    static uint8_t from_bcd(uint32_t b) { return uint8_t((b >> 4) * 10 + (b & 0xF)); }

    void install_driver()
    {
        a0_calls[0x7C] = [this](CPUState* c) {
            ++drive.status_calls;
            if (drive.status_refusals) {
                --drive.status_refusals;
                c->gpr[2] = 0;
                return;
            }
            poke_byte(c->gpr[4], drive.status);
            deliver(drive.status_outcome);
            c->gpr[2] = 1;
        };
        a0_calls[0x78] = [this](CPUState* c) {
            ++drive.seek_calls;
            if (drive.seek_refusals) {
                --drive.seek_refusals;
                c->gpr[2] = 0;
                return;
            }
            std::vector<uint8_t> p = {uint8_t(peek_byte(c->gpr[4])), uint8_t(peek_byte(c->gpr[4] + 1)),
                                      uint8_t(peek_byte(c->gpr[4] + 2))};
            drive.positions.push_back(p);
            // Minutes, seconds and frames become a sector number at 75 frames a second, less the
            // 150 frames of the two-second lead: 00:02:16 gives 2 * 75 + 16 - 150 = 16.
            drive.lba = (from_bcd(p[0]) * 60u + from_bcd(p[1])) * 75u + from_bcd(p[2]) - 150u;
            drive.seek_lbas.push_back(drive.lba);
            uint32_t spec = 0x20;
            if (!drive.seek_outcomes.empty()) {
                spec = drive.seek_outcomes.front();
                drive.seek_outcomes.pop_front();
            }
            deliver(spec);
            c->gpr[2] = 1;
        };
        a0_calls[0x7E] = [this](CPUState* c) {
            ++drive.read_calls;
            uint32_t count = c->gpr[4];
            // A zero count or a mode other than 0x80 is refused even with no refusals scripted;
            // the inner test keeps the counter from wrapping below zero in that case.
            if (drive.read_refusals || count == 0 || c->gpr[6] != 0x80) {
                if (drive.read_refusals)
                    --drive.read_refusals;
                c->gpr[2] = 0;
                return;
            }
            drive.read_lbas.push_back(drive.lba);
            uint32_t spec = 0x20;
            if (!drive.read_outcomes.empty()) {
                spec = drive.read_outcomes.front();
                drive.read_outcomes.pop_front();
            }
            // Data arrives with a completion only, so an error or data-end outcome leaves the
            // guest's buffer untouched. Bytes past the end of the image read as zero.
            if (spec == 0x20)
                for (uint32_t s = 0; s < count; ++s)
                    for (uint32_t i = 0; i < 2048; ++i) {
                        size_t at = size_t(drive.lba + s) * 2048 + i;
                        poke_byte(c->gpr[5] + s * 2048 + i, at < drive.image.size() ? drive.image[at] : 0);
                    }
            deliver(spec);
            c->gpr[2] = 1;
        };
    }

    static std::string hex(uint32_t v)
    {
        char b[16];
        std::snprintf(b, sizeof b, "%X", v);
        return b;
    }
};

} // namespace cdt
