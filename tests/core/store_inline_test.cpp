// The inline store of routines and the interpreter against the context's write accessor: from
// the same state, both leave the same RAM, marks, records and counts.
#include "interpreter_fixture.h"

#include "core/records.h"
#include "core/row_verdicts.h"
#include "core/store_inline.h"
#include "devices/devices.h"

#include <functional>
#include <vector>

namespace {

// An offset into RAM, not a guest address: the cases reach the image as 0x80030000 to 0x80032FFF.
constexpr uint32_t TEXT_LO = 0x30000;
constexpr uint32_t TEXT_BYTES = 0x3000; // pages 0x30-0x32
// Differs from the 0x80020000 that end_hooks records, because a record at the trigger would freeze
// the trace.
constexpr uint32_t PARITY_TRIGGER = 0x80010000;
// Code the interpreter decodes sits at the start of page 0x60; the overlay cases use page 0x61, so
// the two kinds of mark stay apart.
constexpr uint32_t CODE = 0x80060000;
constexpr uint8_t CARD_BYTE = 0xFE;

uint32_t s_flush_calls = 0;
void count_flush(uint32_t, uint32_t) { ++s_flush_calls; }

// What one run leaves behind, gathered by outcome() after the hooks are off. The test compares it
// member by member, so a failure tells which part differs.
struct Outcome {
    std::vector<uint8_t> ram, scratchpad;
    std::vector<uint32_t> words; // bitmaps, I/O registers, ring and record counts
    std::vector<uint64_t> counts;

    bool operator==(const Outcome&) const = default;
};

// An observer that begin_hook turns on between a case's plant and its store. CardSpent is the odd
// one: its watch is already used up when the store comes.
enum class Hook { None, Lockstep, Parity, Card, CardSpent, Flush, Isolated };

struct Case {
    const char* what;
    uint32_t address, width, value, pc;
    // Expected answer to whether the store may skip the accessor. It is checked in the inline run
    // only, and a false here still demands the same outcome.
    bool in_place;
    Hook hook = Hook::None;
    // Prepares pages or code after the base counts are taken, so whatever it adds to the counters
    // appears in both runs alike.
    std::function<void(CPUState&)> plant = nullptr;
};

class StoreInlineTest : public InterpreterTest {
protected:
    // Taken from RAM after the fill, so the text pages start out equal to their image and count as
    // modified only once a store differs.
    std::vector<uint8_t> image_;
    // This and parity_writer_ are filled by end_hooks and read by outcome(), which therefore has
    // to run second.
    int lockstep_entries_ = 0;
    uint32_t parity_writer_ = 0;
    GameDispatchEntry rows_[2] = {};
    GameCodeRange ranges_[1] = {};
    // Counter values right after start(); outcome() subtracts them.
    std::vector<uint64_t> base_;

    void TearDown() override
    {
        end_hooks();
        // The verdict table was built from rows_ and ranges_, which die with the fixture, so it is
        // emptied here.
        row_verdicts_build(nullptr, 0, nullptr);
        InterpreterTest::TearDown();
    }

    // A fresh boot with a text image at TEXT_LO, planted words around the cases' addresses and
    // one kept range-check pass that reads text page 0x32.
    void start()
    {
        memory_init(bios_path().c_str());
        psx_mem::psx_text_image_reset_for_tests();
        // The multiplier is odd, so no two words of RAM get the same value, and a case can work
        // out the image's word at any offset, as the one at 0x30010 does.
        for (uint32_t i = 0; i < psx_mem::RAM_BYTES; i += 4)
            put_ram_word(i, i * 0x9E3779B1u);
        image_.assign(g_psx_ram + TEXT_LO, g_psx_ram + TEXT_LO + TEXT_BYTES);
        dirty_ram_register_text_image(TEXT_LO, image_.data(), TEXT_BYTES);
        rows_[0] = {0x80032000, 0x80032000, 0, 1, nullptr};
        ranges_[0] = {0x80032000, 0x100};
        row_verdicts_build(rows_, 1, ranges_);
        // The pass is noted after the image and the table are in place; dropping it later is one
        // of the effects the outcomes compare through passed[0].
        row_verdicts_note_pass(0, ranges_, 1);
        g_debug_last_store_pc = 0;
        sr = 0;
        s_flush_calls = 0;
        lockstep_entries_ = 0;
        parity_writer_ = 0;
        ls_reset_for_tests();
        // end_hooks leaves the card watch alone so that outcome() can still read its total; the
        // next start() clears it here.
        card_data_writes_reset();
    }

    // Runs after the plant, so that the plant's own stores are not seen by the hook.
    void begin_hook(Hook h)
    {
        // The word that the parity case stores to.
        const uint32_t watch[] = {0x80100000};
        switch (h) {
        // A failed ASSERT returns from begin_hook only; the run would go on without the recording.
        case Hook::Lockstep: ASSERT_EQ(ls_shadow_record_begin(), 1); break;
        case Hook::Parity:
            parity_trace_reset();
            parity_trace_config(0, PARITY_TRIGGER, 136, 0, watch, 1);
            parity_trace_arm(1);
            break;
        case Hook::Card: card_data_writes_arm(CARD_BYTE, 0, 0, 0); break;
        case Hook::CardSpent: // armed, and disarmed by the store it saw
            card_data_writes_arm(0x5A, 0, 0, 0);
            psx_write_byte(0x80100F00, 0x5A);
            break;
        case Hook::Flush:
            // The hook is a bare pointer, so psx_store_hooks_changed has to follow each change of
            // it, here and in end_hooks.
            g_overlay_flush_pending_cycles = count_flush;
            psx_store_hooks_changed();
            break;
        case Hook::Isolated:
            use_sr();
            sr = psx_mem::SR_ISOLATE_CACHE;
            break;
        case Hook::None: break;
        }
    }

    // Collects what the hooks saw, then turns them off. It is also called with no hook on, from
    // TearDown and for plain cases, so each result is taken only if its hook was active.
    void end_hooks()
    {
        int entries = 0;
        if (ls_shadow_record_end(&entries, nullptr))
            lockstep_entries_ = entries;
        // The noted writer can be read only through a record, so one is made at an address other
        // than the trigger and fetched back. This must come before the trace is disarmed and
        // reset.
        if (g_parity_write_watch) {
            parity_trace_record(PARITY_DISPATCH, 0x80020000, 0, 0, 0x80020000,
                                [](CPUState*, uint32_t) { return 0u; }, nullptr);
            ParityRecord r{};
            parity_trace_get(&r, 1);
            parity_writer_ = r.wwpc[0];
        }
        parity_trace_arm(0);
        parity_trace_config(0, 0, 136, 0, nullptr, 0);
        parity_trace_reset();
        g_overlay_flush_pending_cycles = nullptr;
        psx_store_hooks_changed();
        // Detaches the status register, so an isolated cache does not affect later accesses.
        memory_set_sr_ptr(nullptr);
    }

    Outcome outcome()
    {
        Outcome o;
        o.ram.assign(g_psx_ram, g_psx_ram + psx_mem::RAM_BYTES);
        o.scratchpad.assign(psx_mem::scratchpad, psx_mem::scratchpad + psx_mem::SCRATCHPAD_BYTES);
        // Six bitmaps are taken word by word, so a mark set or missed on any page shows, not just
        // on the page stored to.
        for (uint32_t i = 0; i < psx_mem::PAGE_BITMAP_WORDS; ++i)
            o.words.insert(o.words.end(), {dirty_ram_get_bitmap_word(i), dirty_ram_text_modified_bitmap_word(i),
                                           dirty_ram_text_diverged_bitmap_word(i), g_dirty_ram_exec_page_bitmap[i],
                                           g_interp_block_pages[i], psx_mem::row_verdict_pages[i]});
        uint64_t card_total = 0;
        card_data_writes_get(nullptr, &card_total, nullptr);
        // The last entry is the executed-pc bitmap word for the decoded code: 0x60000 >> 7 is word
        // 0xC00, which covers the 128 bytes from CODE and so the store to CODE + 4.
        o.words.insert(o.words.end(), {overlay_watch_pagegen_sum(0, psx_mem::RAM_BYTES), i_stat, i_mask, psx_mem::cache_ctrl, uint32_t(lockstep_entries_),
                                       parity_writer_, s_flush_calls, g_row_verdicts.passed[0],
                                       g_dirty_ram_exec_pc_bitmap[(CODE & 0x1FFFFF) >> 7]});
        o.counts = counts();
        o.counts.push_back(card_total);
        // The loop stops at the size of base_, so the card total appended last is kept as read.
        for (size_t i = 0; i < base_.size(); ++i)
            o.counts[i] -= base_[i];
        return o;
    }

    // Counters that run on over the whole process: an outcome holds what a run added.
    static std::vector<uint64_t> counts()
    {
        return {g_guest_store_count, g_kseg2_ignored_writes, g_d44_seq,          g_io_openbus_writes,
                g_mmio_access_count, g_dirty_ram_code_gen,   g_text_native_blocked};
    }

    // The half and byte forms take no pc, so it travels in g_debug_last_store_pc. The value goes
    // in uncut: the inline store must itself drop the upper bits.
    void store_inline(const Case& c)
    {
        g_debug_last_store_pc = c.pc;
        if (c.width == 4)
            psx_store_word(&ctx, c.pc, c.address, c.value);
        else if (c.width == 2)
            psx_store_half(&ctx, c.address, c.value);
        else
            psx_store_byte(&ctx, c.address, c.value);
    }

    // Here the value is cut to the width first, so 0xFFFFAAAA as a half is handed over as 0xAAAA
    // and the inline run has to match that.
    void store_through_accessor(const Case& c)
    {
        g_debug_last_store_pc = c.pc;
        if (c.width == 4)
            ctx.write_word(c.address, c.value);
        else if (c.width == 2)
            ctx.write_half(c.address, c.value & 0xFFFF);
        else
            ctx.write_byte(c.address, c.value & 0xFF);
    }

    // One case from a fresh boot. The order matters: base counts after start(), plant before hook,
    // and end_hooks before outcome().
    Outcome run(const Case& c, bool inline_store)
    {
        start();
        base_ = counts();
        if (c.plant)
            c.plant(ctx);
        begin_hook(c.hook);
        if (inline_store) {
            const PsxWriteFn bus = c.width == 4 ? psx_write_word : c.width == 2 ? psx_write_half : psx_write_byte;
            // psx_store_direct is given no pc, so the card guard's pc is tested beside it. The
            // question is asked before the store, which may itself change the page's marks.
            EXPECT_EQ(psx_store_direct(c.address, bus, bus) && c.pc != psx_store::CARD_GUARD_STORE_PC, c.in_place);
            store_inline(c);
        } else {
            store_through_accessor(c);
        }
        end_hooks();
        return outcome();
    }
};

// A store that differs from the image marks its page modified.
void modify_text_page_31(CPUState&) { psx_write_word(0x80031000, ~psx_read_word(0x80031000)); }

TEST_F(StoreInlineTest, EveryStoreLeavesWhatTheAccessorLeaves)
{
    // Addresses are chosen by what stands behind them: 0x00300104 and 0xA0700108 both fold onto
    // the RAM page at 0x100000, and 0x801FFFFF is the last byte of RAM.
    const Case cases[] = {
        {"RAM word", 0x80100000, 4, 0x11223344, 0x80040000, true},
        {"RAM half", 0x80100002, 2, 0xFFFFAAAA, 0x80040000, true},
        {"RAM byte", 0x801FFFFF, 1, 0x12345678, 0x80040000, true},
        {"KUSEG mirror", 0x00300104, 4, 0x55, 0x80040000, true},
        {"KSEG1 mirror", 0xA0700108, 4, 0x66, 0x80040000, true},
        {"KUSEG upper half", 0x40100000, 4, 0x77, 0x80040000, false},
        {"scratchpad", 0x1F800010, 4, 0x88, 0x80040000, false},
        {"I_STAT", 0x1F801070, 4, 0xFFFFFFFE, 0x80040000, false},
        {"I_MASK half", 0x1F801074, 2, 0x0005, 0x80040000, false},
        {"open bus", 0x1F801064, 4, 0x1, 0x80040000, false},
        {"KSEG2", 0xC0000010, 4, 0x99, 0x80040000, false},
        {"cache control", 0xFFFE0130, 4, 0x804, 0x80040000, false},
        {"ROM", 0xBFC00100, 4, 0x1, 0x80040000, false},
        {"kernel area", 0x80008000, 4, 0xAB, 0x80040000, false},
        {"kernel area byte", 0x8000FFFF, 1, 0xCD, 0x80040000, false},
        {"watched word", 0x80079D44, 4, 0xBEEF, 0x80040000, false},
        {"watched word's page", 0x80079D40, 4, 0xBEEF, 0x80040000, false},
        {"card guard's pc", 0x80100000, 4, 0x2000, psx_store::CARD_GUARD_STORE_PC, false},
        {"text page, new value", 0x80030010, 4, 0x0BAD, 0x80040000, false},
        {"text page, image value", 0x80030010, 4, 0x30010 * 0x9E3779B1u, 0x80040000, false},
        {"text page modified", 0x80031010, 4, 0x0BAD, 0x80040000, true, Hook::None, modify_text_page_31},
        {"text page modified, half", 0x80031012, 2, 0x0BAD, 0x80040000, true, Hook::None, modify_text_page_31},
        {"text page with a kept pass", 0x80032F00, 4, 0x0BAD, 0x80040000, false, Hook::None,
         [this](CPUState&) {
             // The address is past the end of the range at 0x80032100 but on the same page, so it
             // is the page that keeps the store from going in place.
             psx_write_word(0x80032F00, 0); // modified: the pass is dropped, then kept again
             row_verdicts_note_pass(0, ranges_, 1);
             // and the page's other records change while the pass is kept
             overlay_watch_set_range(0x32000, 0x1000);
             // Clearing the range again leaves the kept pass as the reason for taking the
             // accessor.
             overlay_watch_clear_range(0x32000, 0x1000);
         }},
        {"interpreter ran the page", 0x80050100, 4, 0x1, 0x80040000, false, Hook::None,
         [](CPUState&) { interp::note_executed(0x80050000); }},
        {"decoded code on the page", CODE + 0x800, 4, 0x1, 0x80040000, false, Hook::None,
         [](CPUState& ctx) {
             // addiu t0, t0, 1; jr ra; nop. The store goes 0x800 bytes further on, to a word that
             // was never decoded but shares the page.
             const uint32_t code[] = {mips::i_type(0x09, mips::T0, mips::T0, 1), mips::r_type(0x08, mips::RA, 0, 0),
                                      mips::NOP};
             for (uint32_t i = 0; i < 3; ++i)
                 put_ram_word((CODE & 0x1FFFFF) + 4 * i, code[i]);
             ctx.gpr[mips::RA] = 0x80070000;
             BlockRun out{};
             interp_run_block(&ctx, CODE, BlockChain{0, 0, 64, 0, false}, &out);
         }},
        {"decoded code itself", CODE + 4, 4, 0x1, 0x80040000, false, Hook::None,
         [](CPUState& ctx) {
             // nop; jr ra; nop. This time the store overwrites the jr, a word the interpreter has
             // decoded.
             put_ram_word(CODE & 0x1FFFFF, mips::NOP);
             put_ram_word((CODE & 0x1FFFFF) + 4, mips::r_type(0x08, mips::RA, 0, 0));
             put_ram_word((CODE & 0x1FFFFF) + 8, mips::NOP);
             ctx.gpr[mips::RA] = 0x80070000;
             BlockRun out{};
             interp_run_block(&ctx, CODE, BlockChain{0, 0, 64, 0, false}, &out);
         }},
        {"overlay page", 0x80061000, 4, 0x1, 0x80040000, false, Hook::None,
         [](CPUState&) { overlay_watch_set_range(0x61000, 0x1000); }},
        {"overlay watch cleared", 0x80061000, 4, 0x1, 0x80040000, true, Hook::None,
         [](CPUState&) {
             // With the mark set and taken away again the page is ordinary RAM, so the store is
             // expected in place.
             overlay_watch_set_range(0x61000, 0x1000);
             overlay_watch_clear_range(0x61000, 0x1000);
         }},
        {"lockstep recording", 0x80100000, 4, 0x1, 0x80040000, false, Hook::Lockstep},
        {"lockstep recording, byte", 0x80100001, 1, 0x1, 0x80040000, false, Hook::Lockstep},
        {"parity trace watching", 0x80100000, 4, 0x1, 0x80040004, false, Hook::Parity},
        {"card watch armed", 0x80100000, 4, 0x1, 0x80040000, false, Hook::Card},
        {"card watch armed, its byte", 0x80100000, 1, CARD_BYTE, 0x80040000, false, Hook::Card},
        {"card watch spent", 0x80100000, 4, 0x1, 0x80040000, true, Hook::CardSpent},
        {"overlay flush hook", 0x80100000, 4, 0x1, 0x80040000, false, Hook::Flush},
        {"isolated cache", 0x80100000, 4, 0x1, 0x80040000, false, Hook::Isolated},
        {"isolated cache, byte", 0x80100000, 1, 0x1, 0x80040000, false, Hook::Isolated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome through_accessor = run(c, false);
        const Outcome in_line = run(c, true);
        // EXPECT_TRUE keeps a mismatch from printing the long vectors; the counts are few enough
        // for EXPECT_EQ to show.
        EXPECT_TRUE(in_line.words == through_accessor.words);
        EXPECT_EQ(in_line.counts, through_accessor.counts);
        EXPECT_TRUE(in_line.ram == through_accessor.ram);
        EXPECT_TRUE(in_line.scratchpad == through_accessor.scratchpad);
    }
}

// The hook cases above take the accessor because their stores are seen there; once off, the
// same store is made in place again.
TEST_F(StoreInlineTest, StoresGoInPlaceAgainOnceEveryHookIsOff)
{
    for (Hook h : {Hook::Lockstep, Hook::Parity, Hook::Card, Hook::Flush, Hook::Isolated}) {
        SCOPED_TRACE(int(h));
        start();
        begin_hook(h);
        EXPECT_FALSE(psx_store_direct(0x80100000, psx_write_word, psx_write_word));
        end_hooks();
        // end_hooks does not disarm the card watch, so without this the Card round would still
        // refuse.
        card_data_writes_reset();
        EXPECT_TRUE(psx_store_direct(0x80100000, psx_write_word, psx_write_word));
    }
}

// A context whose accessor is not the bus's keeps seeing every store, with the value given.
TEST_F(StoreInlineTest, AnotherAccessorSeesEveryStore)
{
    using Seen = std::vector<std::array<uint32_t, 3>>; // width, address, value
    // Static, because lambdas that become plain function pointers cannot capture; cleared since it
    // outlives a repeated run.
    static Seen seen;
    seen.clear();
    start();
    ctx.write_word = [](uint32_t a, uint32_t v) { seen.push_back({4, a, v}); };
    ctx.write_half = [](uint32_t a, uint32_t v) { seen.push_back({2, a, v}); };
    ctx.write_byte = [](uint32_t a, uint32_t v) { seen.push_back({1, a, v}); };
    const uint32_t before = ram_word(0x100000);
    psx_store_word(&ctx, 0x80040000, 0x80100000, 0x12345678);
    psx_store_half(&ctx, 0x80100002, 0xABCD1234);
    psx_store_byte(&ctx, 0x80100003, 0xABCD1234);
    EXPECT_EQ(seen, (Seen{{4, 0x80100000, 0x12345678}, {2, 0x80100002, 0xABCD1234}, {1, 0x80100003, 0xABCD1234}}));
    // The replaced accessors only log, and all three addresses fall in this word, so a change
    // would mean a store bypassed them.
    EXPECT_EQ(ram_word(0x100000), before);
}

} // namespace
