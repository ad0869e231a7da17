// Shared fixtures for guest-routine tests (tests/generated/bios/<area>/, tests/generated/game/
// <area>/ and any other test folder that links corv_routine_fixture).
//
// RoutineTest calls a routine through the dispatcher with ra = STOP and runs until it returns
// there. On the way it serves stubs by address (side effects, per-call results, a jump on with
// ra kept, an escape), logs every stubbed call, fails the test on any dispatch that no row,
// stub or call-vector stub serves (strict mode, on by default), logs the routine's own I/O
// register accesses, answers device reads through a scriptable seam, and stops a routine that
// runs past the cycle guard. BiosRoutineTest adds a synthetic ROM; GameRoutineTest the game's
// gp and reference text.
//
// Two checks of the calling convention run on every call, on by default:
// - a stubbed call that returns leaves the registers a callee may change (at, v0, v1, a0-a3,
//   t0-t9, hi, lo) holding fresh values, except those the stub sets or keeps (Stub), so a
//   routine that keeps a value in one of them across a call fails;
// - a run that returns to STOP finds s0-s7, fp, gp and sp as they were at the call (the
//   routines whose guest code leaves one of them changed are listed, with the reason, in
//   routine_fixture.cpp); a resumed run that continues an escaped call is checked against
//   that call. The caller's s0-s7 and fp start as distinct values, so a zeroed one is seen.
//
// The test program's routine table is generated from the markers of its area's routine sources
// and its own test sources (k_test_routine_tables); the fixture installs it.
#pragma once

#include "core/memory_fixture.h"
#include "core/routine_kit.h"

#include <csetjmp>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern const RoutineTables k_test_routine_tables;

namespace routine_test {

class RoutineTest : public MemoryTest {
public:
    static constexpr uint32_t STACK = 0x801FFF00;
    // Where a called routine returns to: no routine lives here.
    static constexpr uint32_t STOP = 0x8000FFF0;

    // One stubbed call: the address as dispatched, t0-t2, a0-a3, sp, ra and the first four
    // stack arguments (sp + 0x10 ...).
    struct Call {
        uint32_t address;
        uint32_t t0, t1, t2;
        uint32_t a[4];
        uint32_t sp, ra;
        uint32_t stack[4];
    };

    // What a stub does, in order: its effect (guest memory, registers), then v0 from results
    // (one per call, the last repeating; none leaves v0 as the effect left it), then it returns
    // to ra, or continues at jump_to(ctx) with ra kept, or leaves the run (escape).
    // Returning to ra, the stub leaves fresh values (different per call and register, the same
    // in a repeated run) in at, v1, a0-a3, t0-t9, hi and lo, as a guest callee may, and in v0 when
    // it has neither results nor an effect (an effect may set v0 to what it held). It leaves alone
    // the registers its effect changes and those keep names (rk::mask; keep_hi_lo for hi and lo),
    // which a stub sets where the callee it stands for is known to leave them (say why at the stub).
    // jump_to and escape are no return: the registers stay as they are.
    struct Stub {
        std::function<void(CPUState&)> effect;
        std::vector<uint32_t> results;
        std::function<uint32_t(const CPUState&)> jump_to;
        bool escape = false;
        uint32_t keep = 0;
        bool keep_hi_lo = false;
    };

    struct IoAccess {
        bool write;
        uint32_t size, address, value;
    };

    enum class Outcome { RETURNED, ESCAPED, RUNAWAY, UNHANDLED };

    std::vector<Call> calls;
    std::vector<IoAccess> io;
    // Dispatches that no row, stub or intact call-vector stub serves, outside the code of the
    // routines under test (which the interpreter runs once their RAM changed): with strict set,
    // each fails the test and ends the run.
    std::vector<uint32_t> unhandled;
    bool strict = true;
    uint64_t cycle_budget = 1000000;
    // The two convention checks (see the top of this file); a test turns one off only to show a
    // routine's own behaviour with the check's interference out of the way.
    bool scramble_scratch = true;
    bool check_saved = true;

    // ---- guest memory (RAM; any segment or mirror) ----
    static void poke(uint32_t address, uint32_t value);
    static void poke_half(uint32_t address, uint32_t value);
    static void poke_byte(uint32_t address, uint32_t value);
    static void poke_words(uint32_t address, std::initializer_list<uint32_t> words);
    static void poke_string(uint32_t address, const std::string& text);
    static uint32_t peek(uint32_t address);
    static uint32_t peek_half(uint32_t address);
    static uint32_t peek_byte(uint32_t address);
    static std::string peek_string(uint32_t address, size_t limit = 256);

    // ---- stubs by address (physical match; a new stub replaces the old) ----
    void stub(uint32_t address, Stub s);
    // A stub that returns v0.
    void stub_result(uint32_t address, uint32_t v0) { stub(address, {{}, {v0}, {}, false}); }
    void unstub(uint32_t address);
    // A BIOS call by vector (0xA0, 0xB0, 0xC0) and function number (t1), as the game's system
    // stubs make it: served before the vector's own code.
    void fake_bios(uint32_t vector, uint32_t number, Stub s);
    // Stubbed calls of one address (count() of a random-number routine: the draws).
    std::vector<Call> calls_to(uint32_t address) const;
    size_t count(uint32_t address) const { return calls_to(address).size(); }

    // ---- device reads: answer reads of a physical I/O address instead of the device ----
    void seam(uint32_t address, std::function<uint32_t(unsigned width)> read);
    void seam_values(uint32_t address, std::vector<uint32_t> values);  // one per read, last repeats
    void unseam(uint32_t address);

    // ---- running ----
    // Runs the routine at entry with ra = STOP until it returns there.
    Outcome call(uint32_t entry);
    // Resumes at an interior address (after an escape) until control reaches STOP.
    Outcome resume(uint32_t address);

    // ---- RAM diff: every byte outside the given [start, start + length) ranges is unchanged ----
    void snapshot_ram();
    void expect_only_changed(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) const;

    // The architectural prefix (registers, pc, hi/lo, cop0, GTE) as a save state holds it.
    struct Prefix {
        uint32_t words[CPU_STATE_ARCH_WORDS];
    };
    Prefix save_prefix() const;
    void load_prefix(const Prefix& p);

protected:
    void SetUp() override;
    void TearDown() override;

    BiosImage image_{};
    BiosBackend backend_{};

private:
    struct StubState {
        Stub stub;
        size_t calls = 0;
    };
    struct SeamState {
        std::function<uint32_t(unsigned)> read;
    };
    std::map<uint32_t, StubState> stubs_;
    std::map<uint32_t, StubState> fakes_;
    std::map<uint32_t, SeamState> seams_;
    std::vector<uint8_t> ram_before_;
    // The saved registers (s0-s7, gp, sp, fp) at the last call, and the routine it entered; a
    // resume after an escape returns to that call's STOP.
    struct CallEntry {
        uint32_t routine = 0;
        uint32_t regs[11] = {};
        bool valid = false;
    };
    CallEntry entry_;
    uint32_t scramble_seq_ = 0;
    uint64_t cycle_start_ = 0;
    std::jmp_buf escape_;
    Outcome outcome_ = Outcome::RETURNED;
    bool resuming_ = false;
    bool running_ = false;
    bool in_stub_ = false;
    // ra while a stub's jump_to is being taken (the dispatcher continues at ra).
    bool restore_ra_ = false;
    uint32_t saved_ra_ = 0;

    Outcome run(uint32_t pc);
    bool served(const CPUState* ctx, uint32_t pc) const;
    int32_t serve(CPUState* ctx, StubState& s, uint32_t pc);
    void note_entry(uint32_t entry);
    void check_entry_regs();
    [[noreturn]] void leave(Outcome o);
    static RoutineTest* self_;
    static int32_t hook(CPUState* ctx, uint32_t phys_pc);
    static void note_io(bool write, uint32_t size, uint32_t address, uint32_t value);
    static void note_io_read(uint32_t phys, uint32_t value, unsigned width);
    static bool read_seam(uint32_t phys, unsigned width, uint32_t* value);
    static void write_word(uint32_t a, uint32_t v);
    static void write_half(uint32_t a, uint32_t v);
    static void write_byte(uint32_t a, uint32_t v);
};

// The synthetic ROM: 512 KB of zeros until a test writes into it. Addresses are ROM guest
// addresses in any segment (0xBFC00000 ...); kernel_* take the kernel's RAM addresses and
// write its image at ROM offset 0x1E4D4, which boot_kernel() copies to RAM as the reset does.
class RomBuilder {
public:
    void word(uint32_t address, uint32_t value);
    void words(uint32_t address, std::initializer_list<uint32_t> values);
    void bytes(uint32_t address, const std::vector<uint8_t>& values);
    void string(uint32_t address, const std::string& text);  // with its terminating zero
    void kernel_word(uint32_t ram_address, uint32_t value);
    void kernel_words(uint32_t ram_address, std::initializer_list<uint32_t> values);
    uint32_t read_word(uint32_t address) const;

private:
    static uint32_t offset(uint32_t address, uint32_t size);
};

// The BIOS side of a test: the synthetic ROM, the kernel's RAM copy, the call vectors and the
// call tables. BiosRoutineTest has it; a game test whose routines call into the BIOS mixes it in.
class BiosSide {
public:
    // The call tables' bases in RAM.
    static constexpr uint32_t TABLE_A0 = 0x200, TABLE_B0 = 0x49CC, TABLE_C0 = 0x494C;
    // The table dispatchers the call-vector stubs jump to.
    static constexpr uint32_t DISPATCH_A0 = 0x2A80, DISPATCH_B0 = 0x2AA0, DISPATCH_C0 = 0x2AC0;

    RomBuilder rom;

    // Copies the kernel image from ROM into RAM 0x500-0x4B9F, code the RAM-code dispatcher may run.
    void boot_kernel();
    // Writes the three call-vector stubs at 0xA0, 0xB0, 0xC0 (t0 = zero + dispatcher; jr t0;
    // nop; nop), as the BIOS installs them.
    void install_vectors();
    // Row number of a call table: the word at the table's base + 4 * number, in RAM and, inside
    // the kernel's RAM copy, in its ROM image too.
    void call_table(uint32_t vector, uint32_t number, uint32_t address);
};

class BiosRoutineTest : public RoutineTest, public BiosSide {
public:
    // Stubs the three table dispatchers: t2 = the table word, t0 = the vector, on to t2 with
    // ra kept (for tests whose dispatchers are not under test).
    void fake_table_dispatchers();
    // t1 = number, then call(vector).
    Outcome call_vector(uint32_t vector, uint32_t number);

protected:
    void SetUp() override;
};

class GameRoutineTest : public RoutineTest {
public:
    static constexpr uint32_t GP = psx::GAME_GP;
    static constexpr uint32_t TEXT_LO = psx::KSEG0 | psx::GAME_TEXT_LO;
    static constexpr uint32_t TEXT_END = psx::KSEG0 | psx::GAME_TEXT_END;

    // A word of the game's text: in RAM and in the reference image.
    void text_word(uint32_t address, uint32_t value);
    void text_words(uint32_t address, std::initializer_list<uint32_t> values);
    // A one-word change of the text in RAM only (through the bus, as a guest store): calls of
    // the rows whose code ranges hold it go to the interpreter.
    void change_text_word(uint32_t address, uint32_t value);

protected:
    void SetUp() override;

private:
    std::vector<uint8_t> text_;
};

// A game test over BIOS routines (its areas.txt names them as bios/<area>): the game's gp and
// text with the BIOS side; the test boots the kernel and fills the call tables it uses.
class GameOnBiosTest : public GameRoutineTest, public BiosSide {};

} // namespace routine_test
