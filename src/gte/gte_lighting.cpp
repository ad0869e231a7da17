// GTE lighting and colour commands, built from four stages on the unpacked record.
#include "gte/gte.h"
#include "gte/gte_internal.h"

namespace Corvantis::GTE {
namespace {

// The lighting stages always shift by 12, whatever sf says.
constexpr unsigned LIGHT_SHIFT = 12;
// The colour multiply shifts by 8, whatever sf says.
constexpr unsigned COLOR_MUL_SHIFT = 8;

inline uint32_t color_byte(uint32_t rgb, unsigned i) { return (rgb >> (8 * i)) & 0xFF; }

// Clamps the low 32 bits of a fade term to the IR range (lm does not apply).
int64_t clamp_fade(GTEState* s, int64_t t, unsigned i)
{
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(t));
    return lm_saturate(s, low, i, false);
}

// Stage 1: light matrix on a vertex.
void light_transform(GTEState* s, const short* v, unsigned command)
{
    const bool lm = cmd_lm(command);
    int64_t mac[3];
    for (unsigned i = 0; i < 3; ++i)
        mac[i] = (int64_t(s->L[3 * i]) * v[0] + int64_t(s->L[3 * i + 1]) * v[1] + int64_t(s->L[3 * i + 2]) * v[2]) >>
                 LIGHT_SHIFT;
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, mac[i], lm);
}

// Stage 2: light colour matrix on IR1-IR3 plus the background colour.
void light_color(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    const int64_t ir[3] = {s->IR1, s->IR2, s->IR3};
    int64_t mac[3];
    for (unsigned i = 0; i < 3; ++i)
        mac[i] = ((int64_t(s->*BK_FIELDS[i]) << 12) + s->LR[3 * i] * ir[0] + s->LR[3 * i + 1] * ir[1] +
                  s->LR[3 * i + 2] * ir[2]) >>
                 LIGHT_SHIFT;
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, mac[i], lm);
}

// Fades base_i (already << 12) toward the far colour by IR0; the result goes to MAC and IR.
void fade_to_far(GTEState* s, const int64_t* base, unsigned command)
{
    const bool lm = cmd_lm(command);
    int64_t mac[3];
    for (unsigned i = 0; i < 3; ++i) {
        const int64_t t = clamp_fade(s, shift_sf((int64_t(s->*FC_FIELDS[i]) << 12) - base[i], command), i);
        mac[i] = shift_sf(base[i] + int64_t(s->IR0) * t, command);
    }
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, mac[i], lm);
}

// Stage 3: depth cue of the intensities IR1-IR3.
void depth_cue_from_ir(GTEState* s, unsigned command)
{
    const int64_t base[3] = {int64_t(s->IR1) << 12, int64_t(s->IR2) << 12, int64_t(s->IR3) << 12};
    fade_to_far(s, base, command);
}

// Stage 4: multiply by the RGBC colour and push into the colour FIFO.
void color_output(GTEState* s, unsigned command)
{
    const bool lm = cmd_lm(command);
    int64_t mac[3];
    for (unsigned i = 0; i < 3; ++i)
        mac[i] = (int64_t(color_byte(s->RGBC, i)) * (s->*IR_FIELDS[i])) >> COLOR_MUL_SHIFT;
    for (unsigned i = 0; i < 3; ++i)
        set_mac_ir(s, i, mac[i], lm);
    color_push(s);
}

// Depth cue of a colour taken from rgb (RGBC for DPCS, RGB0 for each DPCT pass).
void depth_cue_color(GTEState* s, uint32_t rgb, unsigned command)
{
    const int64_t base[3] = {int64_t(color_byte(rgb, 0)) << 16, int64_t(color_byte(rgb, 1)) << 16,
                             int64_t(color_byte(rgb, 2)) << 16};
    fade_to_far(s, base, command);
    color_push(s);
}

template <void (*Single)(GTEState*, short*, unsigned)>
void on_three_vertices(GTEState* s, unsigned command)
{
    Single(s, s->V0, command);
    Single(s, s->V1, command);
    Single(s, s->V2, command);
}

template <void (*Body)(GTEState*, unsigned)>
void complete(GTEState* s, unsigned command)
{
    s->FLAG = 0;
    Body(s, command);
    if (s->FLAG & FLAG_ERROR_SOURCES)
        s->FLAG |= FLAG_ERROR;
}

} // namespace

void gte_ncs_internal(GTEState* s, short* vector, unsigned command)
{
    light_transform(s, vector, command);
    light_color(s, command);
    color_push(s);
}

void gte_nccs_internal(GTEState* s, short* vector, unsigned command)
{
    light_transform(s, vector, command);
    light_color(s, command);
    color_output(s, command);
}

void gte_ncds_internal(GTEState* s, short* vector, unsigned command)
{
    light_transform(s, vector, command);
    light_color(s, command);
    depth_cue_from_ir(s, command);
    color_output(s, command);
}

void gte_ncct(GTEState* s, unsigned command) { on_three_vertices<gte_nccs_internal>(s, command); }
void gte_ncdt(GTEState* s, unsigned command) { on_three_vertices<gte_ncds_internal>(s, command); }

void gte_dpcs(GTEState* s, unsigned command) { depth_cue_color(s, s->RGBC, command); }

void gte_dpct(GTEState* s, unsigned command)
{
    for (int pass = 0; pass < 3; ++pass)
        depth_cue_color(s, s->RGB0, command);
}

void gte_dpcl(GTEState* s, unsigned command)
{
    int64_t base[3];
    for (unsigned i = 0; i < 3; ++i) {
        const int64_t p = int64_t(color_byte(s->RGBC, i)) * (s->*IR_FIELDS[i]);
        if (cmd_lm(command) && p < 0) {
            s->FLAG |= FLAG_IR[i];
            base[i] = 0;
        } else {
            base[i] = (p >> 8) << 12;
        }
    }
    fade_to_far(s, base, command);
    color_push(s);
}

void gte_intpl(GTEState* s, unsigned command)
{
    depth_cue_from_ir(s, command);
    color_push(s);
}

void ncs_command(GTEState* s, unsigned command) { gte_ncs_internal(s, s->V0, command); }
void nct_command(GTEState* s, unsigned command) { on_three_vertices<gte_ncs_internal>(s, command); }
void nccs_command(GTEState* s, unsigned command) { gte_nccs_internal(s, s->V0, command); }
void ncds_command(GTEState* s, unsigned command) { gte_ncds_internal(s, s->V0, command); }

void cc_command(GTEState* s, unsigned command)
{
    light_color(s, command);
    color_output(s, command);
}

void cdp_command(GTEState* s, unsigned command)
{
    light_color(s, command);
    depth_cue_from_ir(s, command);
    color_output(s, command);
}

void gte_ncs(GTEState* s, unsigned command) { complete<ncs_command>(s, command); }
void gte_nct(GTEState* s, unsigned command) { complete<nct_command>(s, command); }
void gte_nccs(GTEState* s, unsigned command) { complete<nccs_command>(s, command); }
void gte_ncds(GTEState* s, unsigned command) { complete<ncds_command>(s, command); }
void gte_cdp(GTEState* s, unsigned command) { complete<cdp_command>(s, command); }
void gte_cc(GTEState* s, unsigned command) { complete<cc_command>(s, command); }

} // namespace Corvantis::GTE
