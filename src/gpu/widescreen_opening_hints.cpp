// Widescreen engine: ordering-table addresses of the opening logo sequence, kept for code that
// wants to single those batches out.
#include "gpu/gpu.h"

#include <initializer_list>

namespace {

// Both ends of the range are inclusive. Together with the alignment test in accepted, the highest
// address that passes is 0x800F7FFC.
constexpr uint32_t HINT_FIRST = 0x800F0000, HINT_LAST = 0x800F7FFF;
constexpr uint32_t LABEL_CODE = 0x45444F43;  // "CODE"
constexpr uint32_t LABEL_GLOW = 0x574F4C47;  // "GLOW"
constexpr uint32_t LABEL_BOX = 0x5F584F42;   // "BOX_"

uint32_t s_wood_batch_ot = 0;
uint32_t s_wood_batch_ot_code = 0, s_wood_batch_ot_glow = 0, s_wood_batch_ot_box = 0;
uint32_t s_sibling_ot_hint = 0;

// Zero lies below the range, so it can never be stored and stays free to mean that nothing was
// noted yet.
bool accepted(uint32_t address) { return address >= HINT_FIRST && address <= HINT_LAST && (address & 3) == 0; }

} // namespace

void psx_kq_note_wood_batch_ot(uint32_t address)
{
    if (accepted(address))
        s_wood_batch_ot = address;
}

void psx_kq_note_wood_batch_ot_tagged(uint32_t address, uint32_t label)
{
    if (!accepted(address))
        return;
    // The plain address is updated whatever the label is, so an unknown label still leaves a
    // usable fallback.
    s_wood_batch_ot = address;
    if (label == LABEL_CODE)
        s_wood_batch_ot_code = address;
    else if (label == LABEL_GLOW)
        s_wood_batch_ot_glow = address;
    else if (label == LABEL_BOX)
        s_wood_batch_ot_box = address;
}

uint32_t psx_kq_wood_batch_ot()
{
    // The order is a fixed priority, not the order of arrival: a code address wins even when a
    // glow or box address was noted later.
    for (uint32_t a : {s_wood_batch_ot_code, s_wood_batch_ot_glow, s_wood_batch_ot_box})
        if (a)
            return a;
    return s_wood_batch_ot;
}

void psx_kq_note_sibling_ot_hint(uint32_t address)
{
    if (accepted(address))
        s_sibling_ot_hint = address;
}

uint32_t psx_kq_sibling_ot_hint() { return s_sibling_ot_hint; }
