// DMA transfer engine: channel starts, cancellation, the asynchronous MDEC and CD-ROM
// transfers, delayed completions and the CD DMA log.
#include "devices/devices.h"
#include "devices/dma_internal.h"

#include "core/core.h"
#include "core/records.h"
#include "gpu/gpu.h"

#include <algorithm>
#include <cstdio>


namespace dma {

// Kept per channel because MDEC, CD-ROM and linked-list transfers move their words later, from
// dma_advance. By then another start may have overwritten g_dma_initiator_pc, so ContextScope puts
// the channel's own value back.
uint32_t s_dma_ch_initiator_pc[CHANNEL_COUNT];

namespace {

// In force until dma_register_cdrom_port replaces them. Not being ready keeps advance_cdrom from
// moving words, zero sector words make a sector-sized start finish at once, and an LBA of -1 keeps
// a transfer out of the log.
int cdrom_absent_ready() { return 0; }
uint32_t cdrom_absent_read() { return 0; }
uint32_t cdrom_absent_sector_words() { return 0; }
int32_t cdrom_absent_lba() { return -1; }
void cdrom_absent_sector(DmaCdromSector* out) { *out = {}; }
void no_capture_before(uint32_t, uint32_t) {}
void no_capture_on(uint32_t, uint32_t, const uint8_t*) {}

// Being constexpr lets both tables below be constant-initialised, so they are filled before any
// dynamic initialiser runs and cannot overwrite a registration made by one.
constexpr DmaPorts unregistered_ports()
{
    return {&psx_irq_raise,      &gpu_set_gp0_source,          &gpu_write_gp0,
            &gpu_read_gpuread,   &gpu_set_gp0_linked_list_node, &cdrom_absent_ready,
            &cdrom_absent_read,  &cdrom_absent_sector_words,   &cdrom_absent_lba,
            &spu_dma_write,      &spu_dma_read,                &no_capture_before,
            &no_capture_on,      &cdrom_absent_sector};
}

// Second copy beside g_dma_ports. The register functions write to both, so a table taken from
// default_ports() carries the registered CD-ROM and capture entries whatever has been changed in
// g_dma_ports.
constinit DmaPorts s_registered_ports = unregistered_ports();

} // namespace

DmaPorts default_ports() { return s_registered_ports; }

constinit DmaPorts g_dma_ports = unregistered_ports();

namespace {

constexpr uint32_t CD_LOG_SIZE = 65536;

struct CdDmaLogEntry {
    int32_t lba;
    uint32_t address;
    uint32_t length;
};

CdDmaLogEntry cd_dma_log[CD_LOG_SIZE];
// Being 16 bits wide, the head wraps from 65535 to 0 by itself, exactly at CD_LOG_SIZE. A
// different log size needs an explicit wrap here.
uint16_t cd_dma_log_head;
// Counts every logged transfer and does not wrap with the ring. Head and total advance together,
// so entry i sits at i % CD_LOG_SIZE.
uint32_t cd_dma_log_total;

// The backward step is -4 as an unsigned value; adding it wraps modulo 2^32 and so subtracts 4.
uint32_t step_of(uint32_t chcr) { return (chcr & CHCR_STEP_BACK) ? uint32_t(-4) : 4u; }

uint32_t next_address(uint32_t a, uint32_t chcr) { return (a + step_of(chcr)) & RAM_ADDR_MASK; }

// BS x BA as written, without reading 0 as 0x10000 or 1.
uint32_t literal_block_words(uint32_t bcr) { return bcr_bs(bcr) * bcr_ba(bcr); }

uint32_t burst_words(uint32_t bcr) { return bcr_bs(bcr) ? bcr_bs(bcr) : BS_ZERO_WORDS; }

// With BS 0 the length of a CD-ROM transfer comes from the drive's sector size instead of BCR.
bool cd_sector_sized(uint32_t channel, const DmaChannel& c)
{
    return channel == CH_CDROM && bcr_bs(c.bcr) == 0;
}

uint32_t start_word_count(uint32_t channel)
{
    const DmaChannel& c = g_dma.channels[channel];
    if (cd_sector_sized(channel, c))
        return g_dma_ports.cdrom_sector_words();
    return transfer_length(c);
}

// Runs before any word moves. Block sync and sector-sized CD-ROM transfers are checked, and a
// length of exactly MAX_TRANSFER_WORDS still passes; other sync modes go through unchecked.
void check_length(uint32_t channel, uint32_t words)
{
    const DmaChannel& c = g_dma.channels[channel];
    bool guarded = chcr_sync(c.chcr) == SYNC_BLOCKS || cd_sector_sized(channel, c);
    if (channel == CH_GPU && chcr_sync(c.chcr) == SYNC_LINKED_LIST)
        guarded = false;
    if (!guarded || words <= MAX_TRANSFER_WORDS)
        return;
    char text[160];
    std::snprintf(text, sizeof text,
                  "DMA ch%d insane transfer length 0x%X words (MADR=0x%08X BCR=0x%08X CHCR=0x%08X)",
                  int(channel), words, c.madr, c.bcr, c.chcr);
    psx_fatal_halt(text);
}

// For transfers whose words have already moved: this holds back only the completion, which
// advance_delayed delivers once the cycles have been counted down. Arming again replaces a pending
// countdown.
void arm_delayed(uint32_t channel, uint32_t words, uint32_t cycles)
{
    g_dma.delayed_complete[channel] = {1, words, cycles};
}

void clear_delayed(uint32_t channel) { g_dma.delayed_complete[channel] = {}; }

void note_work(uint32_t channel)
{
    event_ring_record_aux(EV_DMA_SCHED, int32_t(channel), g_dma.channels[channel].chcr);
}

// ---- start work, one function per channel ----

void start_mdec(uint32_t channel)
{
    AsyncTransfer& t = g_dma.mdec_async[channel];
    if (t.active)
        return;
    t.active = 1;
    t.total = t.remaining_words = transfer_length(g_dma.channels[channel]);
    t.cycles_accum = 0;
    t.started = 1;
}

// Sends n RAM words to GP0 from MADR on; MADR ends after the last word.
void gpu_send_words(DmaChannel& c, uint32_t n)
{
    uint32_t a = c.madr & RAM_ADDR_MASK;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t w = psx_read_word(a);
        // gpu_write carries no address, so the source of each word has to be set before the word
        // is sent.
        g_dma_ports.gpu_set_source(a);
        g_dma_ports.gpu_write(w);
        a = next_address(a, c.chcr);
    }
    c.madr = a;
}

void gpu_read_words(DmaChannel& c, uint32_t n)
{
    uint32_t a = c.madr & RAM_ADDR_MASK;
    for (uint32_t i = 0; i < n; ++i) {
        psx_write_word(a, g_dma_ports.gpu_read());
        a = next_address(a, c.chcr);
    }
    c.madr = a;
}

// Only starts the walk; advance_linked_list carries it on. The gpu_ws_begin_linked_list call is
// matched by gpu_ws_end_linked_list in cancel_async_transfer when the walk is cut short.
void start_gpu_linked_list(DmaChannel& c)
{
    GpuLinkedListWalker& w = g_dma.gpu_linked_list;
    if (w.active)
        return;
    uint32_t address = psx_mod_gpu_dma_resolve_address(c.madr);
    gpu_ws_begin_linked_list();
    gpu_ws_prepass_linked_list(address);
    dma_gpu_ll_start(&w, address, LL_NODE_CAP);
    note_work(CH_GPU);
}

void start_gpu(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    uint32_t sync = chcr_sync(c.chcr);
    bool to_gpu = c.chcr & CHCR_FROM_RAM;
    if (to_gpu && sync == SYNC_LINKED_LIST) {
        start_gpu_linked_list(c);
        return;
    }
    // Reading from the GPU works in block sync alone; other modes complete at once without moving
    // a word or touching MADR.
    if (!to_gpu && sync != SYNC_BLOCKS) {
        complete_transfer(channel);
        return;
    }
    // In block sync a zero BS or BA means no words: BS 16 with BA 0 gives 0 and takes the early
    // completion below. The remaining mode reads BS 0 as BS_ZERO_WORDS.
    uint32_t n = sync == SYNC_BLOCKS ? literal_block_words(c.bcr) : burst_words(c.bcr);
    if (n == 0) {
        c.madr &= RAM_ADDR_MASK;
        complete_transfer(channel);
        return;
    }
    if (to_gpu)
        gpu_send_words(c, n);
    else
        gpu_read_words(c, n);
    // The words are already across, but completion is held back one cycle per word, so 256 words
    // complete 256 cycles later.
    arm_delayed(channel, n, n);
    note_work(channel);
}

void start_cdrom(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    // The drive is read-only here: a transfer from RAM has its CHCR bits masked and ends without
    // complete_transfer.
    if (c.chcr & CHCR_FROM_RAM) {
        c.chcr &= CHCR_DONE_MASK;
        return;
    }
    AsyncTransfer& t = g_dma.cdrom_async;
    if (t.active)
        return;
    t.active = 1;
    t.total = t.remaining_words = start_word_count(channel);
    t.cycles_accum = 0;
    // Saved because MADR advances with the transfer, while log_cd_transfer needs the address of
    // the first word.
    t.start_address = c.madr & RAM_ADDR_MASK;
    open_cdrom_history(t.total);
    if (t.total != 0)
        return;
    // An empty transfer has to end here. advance_cdrom finishes a transfer only after moving a
    // word, and decrementing a remaining count of 0 would wrap it to 0xFFFFFFFF.
    finish_cdrom_dma_capture(t.start_address, 1);
    clear_async(t);
    clear_delayed(channel);
    complete_transfer(channel);
}

void start_spu(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    uint32_t n = transfer_length(c);
    uint32_t first = c.madr & RAM_ADDR_MASK;
    uint32_t a = first;
    bool to_spu = c.chcr & CHCR_FROM_RAM;
    for (uint32_t i = 0; i < n; ++i) {
        if (to_spu)
            g_dma_ports.spu_write(psx_read_word(a));
        else
            psx_write_word(a, g_dma_ports.spu_read());
        a = next_address(a, c.chcr);
    }
    audio_trace_event(to_spu ? AUDIO_EV_DMA_WRITE : AUDIO_EV_DMA_READ, n, first);
    c.madr = a;
    // Formed in 64 bits and capped at NEVER, since a 32-bit product could wrap for a huge count
    // and complete far too early.
    uint64_t cycles = uint64_t(n) * SPU_WORD_CYCLES;
    arm_delayed(channel, n, cycles > NEVER ? NEVER : uint32_t(cycles));
    note_work(channel);
}

// The expansion port has no device: reads are discarded, writes store zeros.
void start_pio(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    uint32_t n = transfer_length(c);
    uint32_t a = c.madr & RAM_ADDR_MASK;
    bool from_ram = c.chcr & CHCR_FROM_RAM;
    for (uint32_t i = 0; i < n; ++i) {
        if (from_ram)
            (void)psx_read_word(a);
        else
            psx_write_word(a, 0);
        a = next_address(a, c.chcr);
    }
    c.madr = a;
    complete_transfer(channel);
}

// Ordering-table clear: a backward chain of empty nodes ending in the end marker,
// whatever CHCR says about direction, step or sync mode. MADR is not moved.
void start_otc(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    uint32_t n = burst_words(c.bcr);
    uint32_t a = c.madr & RAM_ADDR_MASK;
    for (uint32_t i = 0; i < n; ++i) {
        psx_write_word(a, i == n - 1 ? LL_END_MARKER : (a - 4) & LL_END_MARKER);
        a = (a - 4) & RAM_ADDR_MASK;
    }
    complete_transfer(channel);
}

using StartWork = void (*)(uint32_t channel);
// Indexed by channel number, so the order must follow the channel numbering. try_execute does no
// range check before indexing.
const StartWork k_start_work[CHANNEL_COUNT] = {
    start_mdec, start_mdec, start_gpu, start_cdrom, start_spu, start_pio, start_otc,
};

// ---- asynchronous transfers ----

struct ContextScope {
    // Sets the globals that describe the current transfer. There is no destructor, so leaving the
    // scope restores nothing: mdec_output and dma_advance set g_dma_cur_ch back to -1 themselves.
    ContextScope(uint32_t channel)
    {
        g_dma_cur_ch = int32_t(channel);
        g_dma_cur_bcr = g_dma.channels[channel].bcr;
        g_dma_initiator_pc = s_dma_ch_initiator_pc[channel];
    }
};

// The state is cleared before complete_transfer, so whatever completion sets off finds the channel
// idle. t is zeroed here; callers must read its total and start address beforehand.
void finish_async(uint32_t channel, AsyncTransfer& t)
{
    clear_async(t);
    clear_delayed(channel);
    complete_transfer(channel);
}

uint32_t mdec_cost(uint32_t n) { return n == CH_MDEC_IN ? MDEC_IN_WORD_CYCLES : MDEC_OUT_WORD_CYCLES; }

bool mdec_ready(uint32_t n) { return n == CH_MDEC_IN ? mdec_dma_write_ready() : mdec_dma_read_ready(); }

void mdec_transfer_end(uint32_t n, uint32_t address, uint32_t total)
{
    if (n == CH_MDEC_IN)
        mdec_debug_dma_in_end(address, total);
}

// Words the credit pays for; a saturated credit buys without limit.
uint32_t mdec_budget(uint32_t n, AsyncTransfer& t, uint32_t cycles)
{
    uint32_t cost = mdec_cost(n);
    // The sum is tested in 64 bits because the 32-bit addition could wrap and turn a large credit
    // into a small one.
    if (uint64_t(t.cycles_accum) + cycles > NEVER) {
        t.cycles_accum = NEVER;
        return n == CH_MDEC_IN ? NEVER : NEVER / MDEC_OUT_WORD_CYCLES;
    }
    t.cycles_accum += cycles;
    return t.cycles_accum < cost ? 0 : t.cycles_accum / cost;
}

// Hands the MDEC runs of words straight from RAM. a and remaining_words are updated in place, and
// the return value is the number of words to charge for.
uint32_t mdec_input_forward(AsyncTransfer& t, uint32_t& a, uint32_t budget)
{
    uint8_t* ram = memory_get_ram_ptr();
    uint32_t moved = 0;
    while (budget > 0 && mdec_dma_write_ready()) {
        // A run stops at the end of RAM so the pointer never reads past it. Starting 8 bytes
        // before the end with 10 words to go, the first run is 2 words, then a wraps to 0 and the
        // next is up to 8.
        uint32_t k = std::min({budget, t.remaining_words, (RAM_BYTES - a) / 4});
        // The bookkeeping uses m, the count returned, not the k offered; 0 ends the loop, which
        // could otherwise spin without progress.
        uint32_t m = mdec_dma_write_words(ram + a, k);
        if (m == 0)
            break;
        a = (a + 4 * m) & RAM_ADDR_MASK;
        budget -= m;
        moved += m;
        t.remaining_words -= m;
        if (t.remaining_words == 0)
            break;
    }
    return moved;
}

// Goes word by word because the runs of the forward path can only climb through RAM.
uint32_t mdec_input_backward(AsyncTransfer& t, uint32_t& a, uint32_t budget, uint32_t chcr)
{
    uint32_t moved = 0;
    while (moved < budget && mdec_dma_write_ready()) {
        mdec_dma_write_word(psx_read_word(a));
        a = next_address(a, chcr);
        ++moved;
        if (--t.remaining_words == 0)
            break;
    }
    return moved;
}

// Unlike the input paths this one writes RAM, so it sets the transfer context first and updates
// g_dma_cur_madr before each write, letting code reached from psx_write_word see which transfer
// and address it belongs to.
uint32_t mdec_output(AsyncTransfer& t, uint32_t& a, uint32_t budget, uint32_t chcr)
{
    ContextScope scope(CH_MDEC_OUT);
    ++g_dma_exec_depth;
    uint32_t moved = 0;
    while (moved < budget && mdec_dma_read_ready()) {
        g_dma_cur_madr = a;
        psx_write_word(a, mdec_dma_read_word());
        a = next_address(a, chcr);
        ++moved;
        if (--t.remaining_words == 0)
            break;
    }
    --g_dma_exec_depth;
    g_dma_cur_ch = -1;
    return moved;
}

bool mdec_wrong_direction(uint32_t n, uint32_t chcr)
{
    bool from_ram = chcr & CHCR_FROM_RAM;
    return n == CH_MDEC_IN ? !from_ram : from_ram;
}

void advance_mdec_channel(uint32_t n, uint32_t cycles)
{
    DmaChannel& c = g_dma.channels[n];
    AsyncTransfer& t = g_dma.mdec_async[n];
    // With the start bit or the DPCR enable off, the transfer pauses: its state stays, and the
    // cycles passing meanwhile earn no credit.
    if (!(c.chcr & CHCR_START) || !(g_dma.dpcr & dpcr_enable_bit(n)))
        return;
    uint32_t a = c.madr & RAM_ADDR_MASK;
    // A transfer set to the wrong direction for its channel is finished without moving words, and
    // MADR stays as it was.
    if (mdec_wrong_direction(n, c.chcr)) {
        mdec_transfer_end(n, a, t.total);
        finish_async(n, t);
        return;
    }
    // Checked before mdec_budget, which adds to the credit, so time spent waiting for the MDEC
    // buys no words later.
    if (!mdec_ready(n))
        return;
    uint32_t budget = mdec_budget(n, t, cycles);
    if (budget == 0)
        return;
    uint32_t moved;
    if (n == CH_MDEC_OUT)
        moved = mdec_output(t, a, budget, c.chcr);
    else if (c.chcr & CHCR_STEP_BACK)
        moved = mdec_input_backward(t, a, budget, c.chcr);
    else
        moved = mdec_input_forward(t, a, budget);
    if (moved == 0)
        return;
    // Charges for the words moved; the rest stays for the next call. If a word cost 3 cycles, a
    // credit of 7 would move 2 words and keep 1.
    t.cycles_accum -= mdec_cost(n) * moved;
    c.madr = a;
    if (t.remaining_words == 0) {
        mdec_transfer_end(n, a, t.total);
        finish_async(n, t);
    }
}

void advance_linked_list(uint32_t cycles)
{
    GpuLinkedListWalker& w = g_dma.gpu_linked_list;
    if (!w.active || !(g_dma.channels[CH_GPU].chcr & CHCR_START) ||
        !(g_dma.dpcr & dpcr_enable_bit(CH_GPU)))
        return;
    ContextScope scope(CH_GPU);
    g_dma_cur_madr = w.current;
    dma_gpu_ll_advance(&w, cycles, &gpu_ll_ops, nullptr);
}

void log_cd_transfer(const AsyncTransfer& t, uint32_t chcr)
{
    uint32_t s = t.start_address;
    // Stepping backward, the words lie below the start address, so start plus length would not
    // describe them.
    if (t.total == 0 || (chcr & CHCR_STEP_BACK) || s > CD_CAPTURE_LIMIT)
        return;
    // Clipped at the end of RAM because capture_on gets a plain pointer and length; words that
    // wrapped to address 0 are not reported.
    uint32_t length = std::min<uint32_t>(t.total * 4, RAM_BYTES - s);
    int32_t lba = g_dma_ports.cdrom_setloc_lba();
    if (lba >= 0) {
        cd_dma_log[cd_dma_log_head++] = {lba, s, length};
        ++cd_dma_log_total;
    }
    g_dma_ports.capture_on(s, length, memory_get_ram_ptr() + s);
}

bool cdrom_may_move()
{
    const DmaChannel& c = g_dma.channels[CH_CDROM];
    return g_dma.cdrom_async.active && (c.chcr & CHCR_START) && !(c.chcr & CHCR_FROM_RAM) &&
           (g_dma.dpcr & dpcr_enable_bit(CH_CDROM)) && g_dma_ports.cdrom_ready();
}

// One cycle of credit pays for one word. As with the MDEC, cycles count only while the transfer
// may move, and unspent credit is kept.
void advance_cdrom(uint32_t cycles)
{
    if (!cdrom_may_move())
        return;
    DmaChannel& c = g_dma.channels[CH_CDROM];
    AsyncTransfer& t = g_dma.cdrom_async;
    uint64_t credit = uint64_t(t.cycles_accum) + cycles;
    t.cycles_accum = credit > NEVER ? NEVER : uint32_t(credit);
    ContextScope scope(CH_CDROM);
    uint32_t a = c.madr & RAM_ADDR_MASK;
    // Called while no word has been stored yet, so the range still holds the bytes the transfer is
    // about to overwrite.
    if (t.remaining_words == t.total && t.cycles_accum != 0 && a <= CD_CAPTURE_LIMIT)
        g_dma_ports.capture_before(a, std::min<uint32_t>(t.total * 4, RAM_BYTES - a));
    uint32_t moved = 0;
    while (moved < t.cycles_accum && g_dma_ports.cdrom_ready()) {
        uint32_t w = g_dma_ports.cdrom_read();
        g_dma_cur_madr = a;
        psx_write_word(a, w);
        record_cdrom_history_word(w);
        dirty_ram_mark_executable_range(a, 4);
        a = next_address(a, c.chcr);
        ++moved;
        if (--t.remaining_words == 0)
            break;
    }
    if (moved == 0)
        return;
    t.cycles_accum -= moved;
    c.madr = a;
    if (t.remaining_words != 0)
        return;
    finish_cdrom_dma_capture(a, 1);
    // Must come before finish_async, which zeroes the total and start address read here.
    log_cd_transfer(t, c.chcr);
    finish_async(CH_CDROM, t);
}

void advance_delayed(uint32_t cycles)
{
    for (uint32_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
        DelayedCompletion& d = g_dma.delayed_complete[ch];
        if (!d.active)
            continue;
        if (cycles < d.cycles) {
            d.cycles -= cycles;
            continue;
        }
        // Cleared before complete_transfer, so a new countdown armed during completion is not
        // wiped. Cycles beyond the deadline are dropped: 100 cycles finish a countdown of 30 and
        // bring one of 250 down to 150.
        d = {};
        complete_transfer(ch);
    }
}

} // namespace

void clear_async(AsyncTransfer& t) { t = {}; }

// Starts a channel. The word count taken here serves the trace, the event and the length check;
// the start functions work out their own. MADR and the initiator are published before the start
// function runs, because that function may move MADR.
void try_execute(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    uint32_t words = start_word_count(channel);
    trace_dma(TRACE_START, channel, words, dicr_as_read(g_dma.dicr), i_stat);
    event_ring_record_aux(EV_DMA_KICK, int32_t(channel), c.chcr);
    event_ring_record_aux(EV_ENQ, int32_t(channel + 1), words);
    check_length(channel, words);

    g_dma_cur_ch = int32_t(channel);
    g_dma_cur_bcr = c.bcr;
    s_dma_ch_initiator_pc[channel] = g_dma_initiator_pc = g_debug_last_store_pc;
    ++g_dma_exec_depth;
    g_dma_cur_madr = c.madr;
    k_start_work[channel](channel);
    --g_dma_exec_depth;
    g_dma_cur_ch = -1;
}

// Drops whatever is pending without calling complete_transfer. Words already moved stay where they
// are, including those of a GPU or SPU transfer whose countdown is discarded.
void cancel_async_transfer(uint32_t channel)
{
    if (channel == CH_MDEC_IN || channel == CH_MDEC_OUT)
        clear_async(g_dma.mdec_async[channel]);
    if (channel == CH_CDROM) {
        // The 0 sets a cancelled capture apart from a finished one, which passes 1. MADR shows how
        // far the transfer got.
        finish_cdrom_dma_capture(g_dma.channels[CH_CDROM].madr & RAM_ADDR_MASK, 0);
        clear_async(g_dma.cdrom_async);
    }
    if (channel == CH_GPU && g_dma.gpu_linked_list.active) {
        gpu_ws_end_linked_list();
        dma_gpu_ll_cancel(&g_dma.gpu_linked_list);
    }
    clear_delayed(channel);
}

} // namespace dma

using namespace dma;

// Every running channel gets the full cycle count, as if they ran side by side. MDEC input goes
// before output, so what it feeds in can be read back within the same call.
void dma_advance(uint32_t cycles)
{
    if (cycles == 0)
        return;
    ++g_dma_exec_depth;
    if (g_dma.mdec_async[CH_MDEC_IN].active)
        advance_mdec_channel(CH_MDEC_IN, cycles);
    if (g_dma.mdec_async[CH_MDEC_OUT].active)
        advance_mdec_channel(CH_MDEC_OUT, cycles);
    advance_linked_list(cycles);
    advance_cdrom(cycles);
    advance_delayed(cycles);
    --g_dma_exec_depth;
    g_dma_cur_ch = -1;
}

// Same conditions as cdrom_may_move except drive readiness, so a transfer waiting for data still
// counts as active.
int dma_cdrom_transfer_active()
{
    const DmaChannel& c = g_dma.channels[CH_CDROM];
    if (!g_dma.cdrom_async.active || !(c.chcr & CHCR_START) || (c.chcr & CHCR_FROM_RAM))
        return 0;
    return (g_dma.dpcr & dpcr_enable_bit(CH_CDROM)) ? 1 : 0;
}

uint32_t cd_dma_log_get_total() { return cd_dma_log_total; }

// index counts from the first transfer ever logged. With a total of 70000, 0 to 4463 are
// overwritten and 4464 is the oldest left; 69999 is found in slot 4463. For an index not held,
// only lba is written, as -1. Each pointer may be null.
void cd_dma_log_get_entry(uint32_t index, int32_t* lba, uint32_t* address, uint32_t* length)
{
    bool overwritten = cd_dma_log_total > CD_LOG_SIZE && index < cd_dma_log_total - CD_LOG_SIZE;
    if (overwritten || index >= cd_dma_log_total) {
        if (lba)
            *lba = -1;
        return;
    }
    const CdDmaLogEntry& e = cd_dma_log[index % CD_LOG_SIZE];
    if (lba)
        *lba = e.lba;
    if (address)
        *address = e.address;
    if (length)
        *length = e.length;
}

void dma_register_cdrom_port(const DmaCdromPort& port)
{
    for (dma::DmaPorts* p : {&dma::s_registered_ports, &dma::g_dma_ports}) {
        p->cdrom_ready = port.ready;
        p->cdrom_read = port.read;
        p->cdrom_sector_words = port.sector_words;
        p->cdrom_setloc_lba = port.setloc_lba;
        p->cdrom_sector = port.sector;
    }
}

// Both functions are called without a null check, so neither may be null.
void dma_register_capture(void (*before)(uint32_t address, uint32_t length),
                          void (*on)(uint32_t address, uint32_t length, const uint8_t* bytes))
{
    for (dma::DmaPorts* p : {&dma::s_registered_ports, &dma::g_dma_ports}) {
        p->capture_before = before;
        p->capture_on = on;
    }
}
