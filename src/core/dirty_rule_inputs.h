// The inputs of the rule that tells whether RAM code is the game's intact text, kept together
// so that a remembered range-check pass compares them with the live ones in two words
// (code_validity.cpp owns them; row_verdicts.h compares).
#pragma once

#include <cstdint>
#include <cstring>

struct DirtyRuleInputs {
    // RAM offset above which the game loads code at run time, and the one its text begins at.
    uint32_t overlay_region_floor;
    uint32_t text_image_lo;
    // The rule's read-once switches (PSX_FORCE_INTERP, PSX_SHELLWIN_INTERP): -1 until read.
    int force_interp;
    int shellwin_interp;
};
static_assert(sizeof(DirtyRuleInputs) == 16, "compared as two words");

extern DirtyRuleInputs g_dirty_rule_inputs;

inline constinit uint32_t& g_overlay_region_floor = g_dirty_rule_inputs.overlay_region_floor;
inline constinit uint32_t& g_text_image_lo = g_dirty_rule_inputs.text_image_lo;
namespace psx_mem {
inline constinit int& force_interp_switch = g_dirty_rule_inputs.force_interp;
inline constinit int& shellwin_interp_switch = g_dirty_rule_inputs.shellwin_interp;
} // namespace psx_mem

// Whether two sets of inputs differ (0 when they are the same).
inline uint64_t dirty_rule_inputs_differ(const DirtyRuleInputs& a, const DirtyRuleInputs& b)
{
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, &a, 8);
    std::memcpy(&a1, reinterpret_cast<const char*>(&a) + 8, 8);
    std::memcpy(&b0, &b, 8);
    std::memcpy(&b1, reinterpret_cast<const char*>(&b) + 8, 8);
    return (a0 ^ b0) | (a1 ^ b1);
}
