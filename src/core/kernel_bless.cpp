// Kernel-copy verification: one remembered verdict per kernel body on whether its RAM copy
// still equals the ROM bytes the generated routine came from.
#include "core/core.h"
#include "core/memory_internal.h"
#include "core/row_index.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace psx_mem {

// Answers whether a kernel routine's RAM copy still equals its ROM bytes.
// psx_kernel_bless_dispatchable compares a body on its first query and remembers the verdict;
// stores and range writes into the kernel window drop verdicts, so the next query compares again.
// The switch and window are read at the first query after a boot reset. This flag is nonzero
// exactly while some row holds a verdict.
int kbless_drop_armed = 0;

} // namespace psx_mem

using namespace psx_mem;

namespace {

constexpr uint32_t MAX_ROWS = 4096;

enum RowState : uint8_t { UNCHECKED = 0, VERIFIED = 1, DIFFERENT = 2 };

// -1 until the first query, then 0 or 1.
int kbless_enabled = -1;
int s_switch = -1;
uint32_t s_kb_lo = 0;
uint32_t s_kb_span = 0;
uint32_t s_kb_rom_off = 0;
uint8_t kbless_state[MAX_ROWS];
// Rows in a nonzero state; stores look at the rows only while there are some.
uint32_t s_rows_with_verdict = 0;
uint64_t kbless_native_hits = 0;
uint64_t kbless_verifies = 0;
uint64_t kbless_mismatches = 0;
uint64_t kbless_invalidations = 0;

uint32_t row_count() { return psx_bios_kernel_body_count; }

bool rows_usable() { return row_count() >= 1 && row_count() <= MAX_ROWS && psx_bios_kernel_bodies; }

void set_state(uint32_t row, RowState state)
{
    bool had = kbless_state[row] != UNCHECKED;
    kbless_state[row] = state;
    // Counts only moves into or out of UNCHECKED. Dropping a verdict adds 0 - 1, which wraps in
    // unsigned arithmetic to a decrement.
    s_rows_with_verdict += uint32_t(state != UNCHECKED) - uint32_t(had);
    kbless_drop_armed = s_rows_with_verdict > 0;
}

void forget_rows()
{
    std::fill(std::begin(kbless_state), std::end(kbless_state), UNCHECKED);
    s_rows_with_verdict = 0;
    kbless_drop_armed = 0;
}

// The first query after a reset reads the switch and the image record's window.
void first_query()
{
    bool on = platform::env_switch(s_switch, "PSX_KERNEL_BLESS", platform::SwitchRule::DefaultOn);
    const BiosImage& image = psx_bios_image;
    s_kb_lo = image.kbless_ram_lo;
    s_kb_span = image.kbless_ram_hi - image.kbless_ram_lo;
    s_kb_rom_off = image.kbless_rom_off;
    // An empty window turns the feature off and is not held to the ROM size check.
    if (image.kbless_ram_lo == image.kbless_ram_hi) {
        kbless_enabled = 0;
        return;
    }
    // Added in 64 bits so that a large offset cannot wrap past the check. body_matches_rom relies
    // on this bound for its ROM reads.
    if (uint64_t(s_kb_rom_off) + s_kb_span > BIOS_ROM_BYTES) {
        std::fprintf(stderr, "FATAL: psx_bios_image kbless window [0x%X,+0x%X) exceeds the %u-byte ROM\n",
                     s_kb_rom_off, s_kb_span, unsigned(BIOS_ROM_BYTES));
        std::exit(1);
    }
    // More rows than MAX_ROWS would index beyond kbless_state.
    kbless_enabled = on && row_count() <= MAX_ROWS ? 1 : 0;
}

// The kernel-body rows the index was built over.
const BiosKernelBody* s_indexed_bodies = nullptr;
uint32_t s_indexed_count = 0;
constinit LastingRowIndex s_body_index;

void index_bodies()
{
    // The pointer and count identify the indexed table, so rows edited in place under the same
    // pair are not noticed.
    s_indexed_bodies = psx_bios_kernel_bodies;
    s_indexed_count = row_count();
    std::vector<uint32_t> entries(s_indexed_count);
    for (uint32_t i = 0; i < s_indexed_count; ++i)
        entries[i] = s_indexed_bodies[i].entry;
    s_body_index.get().build(entries);
}

// The search rows the index does not suit are looked up with.
int search_row(uint32_t a)
{
    const BiosKernelBody* first = psx_bios_kernel_bodies;
    const BiosKernelBody* last = first + row_count();
    // Needs the rows sorted by ascending entry.
    const BiosKernelBody* it = std::lower_bound(
        first, last, a, [](const BiosKernelBody& row, uint32_t entry) { return row.entry < entry; });
    return (it != last && it->entry == a) ? int(it - first) : -1;
}

// Index of the row whose entry is a, or -1.
int find_row(uint32_t a)
{
    if (PSX_UNLIKELY(s_indexed_bodies != psx_bios_kernel_bodies || s_indexed_count != row_count()))
        index_bodies();
    if (PSX_UNLIKELY(s_body_index.get().searched()))
        return search_row(a);
    return s_body_index.get().find(a);
}

// A body outside the window or RAM cannot equal the ROM copy.
bool body_matches_rom(const BiosKernelBody& body)
{
    // The order matters: the first two tests make sure that end - s_kb_lo cannot wrap in the
    // third.
    if (body.start < s_kb_lo || body.end < body.start || body.end - s_kb_lo > s_kb_span ||
        body.end > RAM_BYTES)
        return false;
    // The body lies as far into the ROM window as into the RAM window: with a window at 0x500 and
    // ROM offset 0x10000, a body at 0x520 is compared with 0x10020.
    uint32_t rom_at = s_kb_rom_off + (body.start - s_kb_lo);
    return std::memcmp(ram + body.start, bios_rom + rom_at, body.end - body.start) == 0;
}

bool dropping_enabled() { return kbless_enabled > 0 && rows_usable(); }

} // namespace

namespace psx_mem {

void kbless_drop_at(uint32_t r)
{
    // One unsigned comparison rejects both sides, since an address below the window wraps to a
    // large number.
    if (!dropping_enabled() || r - s_kb_lo >= s_kb_span)
        return;
    // Does not stop at the first hit, so overlapping bodies all lose their verdict. A DIFFERENT
    // verdict is dropped as well, which lets a restored body verify again.
    for (uint32_t i = 0; i < row_count(); ++i) {
        const BiosKernelBody& body = psx_bios_kernel_bodies[i];
        if (kbless_state[i] != UNCHECKED && r >= body.start && r < body.end) {
            set_state(i, UNCHECKED);
            ++kbless_invalidations;
        }
    }
}

void kbless_note_range_overlap(uint32_t a, uint32_t n)
{
    if (n == 0 || !dropping_enabled())
        return;
    // Computed in 64 bits and capped, so a range running past the top of the address space does
    // not wrap to a small end.
    uint64_t end = std::min<uint64_t>(uint64_t(a) + n, 0xFFFFFFFFu);
    if (a >= uint64_t(s_kb_lo) + s_kb_span || end <= s_kb_lo)
        return;
    // A range touching the window drops every verdict, not only those of the bodies it covers; the
    // cost is a few repeated comparisons.
    for (uint32_t i = 0; i < row_count(); ++i) {
        if (kbless_state[i] != UNCHECKED) {
            set_state(i, UNCHECKED);
            ++kbless_invalidations;
        }
    }
}

void kbless_forget_all() { forget_rows(); }

void kbless_reset_for_boot()
{
    // Unlike a plain forget, this also makes the next query read the switch and window again. The
    // statistics counters carry on.
    s_switch = -1;
    kbless_enabled = -1;
    s_kb_lo = s_kb_span = s_kb_rom_off = 0;
    forget_rows();
}

} // namespace psx_mem

int psx_kernel_bless_dispatchable(uint32_t a)
{
    if (kbless_enabled < 0)
        first_query();
    if (kbless_enabled == 0 || a - s_kb_lo >= s_kb_span || !psx_bios_kernel_bodies)
        return 0;
    int row = find_row(a);
    // A mismatch is remembered too, so a patched body is not compared again on each call.
    if (row < 0 || kbless_state[row] == DIFFERENT)
        return 0;
    if (kbless_state[row] == UNCHECKED) {
        ++kbless_verifies;
        if (!body_matches_rom(psx_bios_kernel_bodies[row])) {
            set_state(uint32_t(row), DIFFERENT);
            ++kbless_mismatches;
            return 0;
        }
        set_state(uint32_t(row), VERIFIED);
    }
    // Counts every positive answer, including the one that has just verified the body.
    ++kbless_native_hits;
    return 1;
}

void kbless_note_write(uint32_t offset) { kbless_drop_at(offset); }

void psx_kernel_bless_note_range(uint32_t offset, uint32_t length)
{
    kbless_note_range_overlap(offset, length);
    // Range writes also have to reach a second set of verdicts kept elsewhere.
    row_verdicts_drop_range(offset, length);
}

void psx_kernel_bless_stats(KernelBlessStats* out)
{
    if (!out)
        return;
    // Capped to the size of the state array, while entries still reports the full row count.
    uint32_t rows = std::min(row_count(), MAX_ROWS);
    *out = {};
    out->entries = row_count();
    for (uint32_t i = 0; i < rows; ++i) {
        out->clean += kbless_state[i] == VERIFIED;
        out->mismatch += kbless_state[i] == DIFFERENT;
    }
    out->native_hits = kbless_native_hits;
    out->verifies = kbless_verifies;
    out->invalidations = kbless_invalidations;
}

// A restore can change RAM without passing through the store hooks, so no verdict may survive it.
void psx_kernel_bless_resync_after_restore() { forget_rows(); }

void psx_kernel_bless_reset_for_boot() { kbless_reset_for_boot(); }

// Looks the row up whether or not verification is enabled.
int kbless_body_row_find(uint32_t entry) { return psx_bios_kernel_bodies ? find_row(entry) : -1; }
