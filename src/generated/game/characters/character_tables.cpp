// The character attribute getters: one element of a per-character table by character id (the
// low 16 bits of a0, signed), widened to 32 bits; no range check. Each routine is named for the
// side-record field the side initialiser fills with its value.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

enum class Element { SIGNED_HALF, UNSIGNED_HALF, BYTE, WORD };

// estimate: every getter is 8 instructions (its 32 bytes of code): id sign-extension (2), the
// scale, the table address (2), the load, jr ra and its slot.
constexpr uint32_t GETTER_PLAIN_BEFORE_LOAD = 5, GETTER_PLAIN_AFTER_LOAD = 2;

constexpr uint32_t element_size(Element e)
{
    return e == Element::WORD ? 4 : e == Element::BYTE ? 1 : 2;
}

// v0 := table[id]; false when the load failed (misaligned).
bool get_element(CPUState* ctx, uint32_t table, Element e)
{
    const int16_t low = static_cast<int16_t>(table & 0xFFFF);
    steps(ctx, GETTER_PLAIN_BEFORE_LOAD);
    set(ctx, V0, table - static_cast<uint32_t>(static_cast<int32_t>(low)) + low16_signed(reg(ctx, A0)) * element_size(e));
    switch (e) {
    case Element::SIGNED_HALF:
        if (!lh_at(ctx, V0, V0, low))
            return false;
        break;
    case Element::UNSIGNED_HALF:
        if (!lhu_at(ctx, V0, V0, low))
            return false;
        break;
    case Element::BYTE:
        lbu_at(ctx, V0, V0, low);
        break;
    case Element::WORD:
        if (!lw_at(ctx, V0, V0, low))
            return false;
        break;
    }
    steps(ctx, GETTER_PLAIN_AFTER_LOAD);
    return true;
}

} // namespace

#define CHARACTER_GETTER(name, entry, table, element)                                              \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, entry, GETTER_PLAIN_BEFORE_LOAD + 1 + GETTER_PLAIN_AFTER_LOAD) {            \
            CHARS_TRY(get_element(ctx, table, element));                                           \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine game_characters::character_field_18 0x80046760:0x20
//@psx game 0x80046760 game_characters::character_field_18
CHARACTER_GETTER(character_field_18, 0x80046760, 0x8001152C, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_1c 0x80046780:0x20
//@psx game 0x80046780 game_characters::character_field_1c
CHARACTER_GETTER(character_field_1c, 0x80046780, 0x80011548, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_58 0x800467A0:0x20
//@psx game 0x800467A0 game_characters::character_field_58
CHARACTER_GETTER(character_field_58, 0x800467A0, 0x80011564, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_5c 0x800467C0:0x20
//@psx game 0x800467C0 game_characters::character_field_5c
CHARACTER_GETTER(character_field_5c, 0x800467C0, 0x80011580, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_60 0x800467E0:0x20
//@psx game 0x800467E0 game_characters::character_field_60
CHARACTER_GETTER(character_field_60, 0x800467E0, 0x8001159C, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_104 0x80046800:0x20
//@psx game 0x80046800 game_characters::character_field_104
CHARACTER_GETTER(character_field_104, 0x80046800, 0x8001160C, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_10c 0x80046820:0x20
//@psx game 0x80046820 game_characters::character_field_10c
CHARACTER_GETTER(character_field_10c, 0x80046820, 0x80011628, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_11c 0x80046840:0x20
//@psx game 0x80046840 game_characters::character_field_11c
CHARACTER_GETTER(character_field_11c, 0x80046840, 0x80011654, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_120 0x80046860:0x20
//@psx game 0x80046860 game_characters::character_field_120
CHARACTER_GETTER(character_field_120, 0x80046860, 0x80011670, Element::SIGNED_HALF)

// The name record's address, 0x80072AE4 + 10 x id; nothing is loaded.
// estimate: 9 instructions (36 bytes): sign-extension (2), x10 (3), table address (2), jr, slot.
//@psx routine game_characters::character_name 0x80046880:0x24
//@psx game 0x80046880 game_characters::character_name
void character_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80046880)
    PSX_BLOCK(ctx, 0x80046880, 9) {
        steps(ctx, 9);
        set(ctx, V0, CHARACTER_NAMES + low16_signed(reg(ctx, A0)) * CHARACTER_NAME_SIZE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_characters::character_field_38 0x800468A4:0x20
//@psx game 0x800468A4 game_characters::character_field_38
CHARACTER_GETTER(character_field_38, 0x800468A4, 0x80072B68, Element::BYTE)

//@psx routine game_characters::character_field_39 0x800468C4:0x20
//@psx game 0x800468C4 game_characters::character_field_39
CHARACTER_GETTER(character_field_39, 0x800468C4, 0x80072B78, Element::BYTE)

//@psx routine game_characters::character_field_2e 0x800468E4:0x20
//@psx game 0x800468E4 game_characters::character_field_2e
CHARACTER_GETTER(character_field_2e, 0x800468E4, 0x80072B88, Element::BYTE)

//@psx routine game_characters::character_field_28a 0x80046904:0x20
//@psx game 0x80046904 game_characters::character_field_28a
CHARACTER_GETTER(character_field_28a, 0x80046904, 0x80072B98, Element::UNSIGNED_HALF)

//@psx routine game_characters::character_field_27c 0x80046924:0x20
//@psx game 0x80046924 game_characters::character_field_27c
CHARACTER_GETTER(character_field_27c, 0x80046924, 0x80072BB4, Element::BYTE)

//@psx routine game_characters::character_field_27d 0x80046944:0x20
//@psx game 0x80046944 game_characters::character_field_27d
CHARACTER_GETTER(character_field_27d, 0x80046944, 0x80072BC4, Element::BYTE)

//@psx routine game_characters::character_field_290 0x80046964:0x20
//@psx game 0x80046964 game_characters::character_field_290
CHARACTER_GETTER(character_field_290, 0x80046964, 0x80072BD4, Element::WORD)

//@psx routine game_characters::character_field_294 0x80046984:0x20
//@psx game 0x80046984 game_characters::character_field_294
CHARACTER_GETTER(character_field_294, 0x80046984, 0x80072C08, Element::WORD)

//@psx routine game_characters::character_field_298 0x800469A4:0x20
//@psx game 0x800469A4 game_characters::character_field_298
CHARACTER_GETTER(character_field_298, 0x800469A4, 0x80072C3C, Element::WORD)

//@psx routine game_characters::character_field_2a4 0x800469C4:0x20
//@psx game 0x800469C4 game_characters::character_field_2a4
CHARACTER_GETTER(character_field_2a4, 0x800469C4, 0x80072C70, Element::WORD)

//@psx routine game_characters::character_field_27e 0x800469E4:0x20
//@psx game 0x800469E4 game_characters::character_field_27e
CHARACTER_GETTER(character_field_27e, 0x800469E4, 0x80072CA4, Element::BYTE)

//@psx routine game_characters::character_field_28c 0x80046A04:0x20
//@psx game 0x80046A04 game_characters::character_field_28c
CHARACTER_GETTER(character_field_28c, 0x80046A04, 0x80072CB4, Element::BYTE)

//@psx routine game_characters::character_field_2a0 0x80046A24:0x20
//@psx game 0x80046A24 game_characters::character_field_2a0
CHARACTER_GETTER(character_field_2a0, 0x80046A24, 0x80072CC4, Element::WORD)

//@psx routine game_characters::character_field_29c 0x80046A44:0x20
//@psx game 0x80046A44 game_characters::character_field_29c
CHARACTER_GETTER(character_field_29c, 0x80046A44, 0x80072CF8, Element::WORD)

//@psx routine game_characters::character_field_11 0x80046A64:0x20
//@psx game 0x80046A64 game_characters::character_field_11
CHARACTER_GETTER(character_field_11, 0x80046A64, 0x80072D2C, Element::BYTE)

//@psx routine game_characters::character_field_125 0x80046A84:0x20
//@psx game 0x80046A84 game_characters::character_field_125
CHARACTER_GETTER(character_field_125, 0x80046A84, 0x8001168C, Element::BYTE)

//@psx routine game_characters::character_field_64 0x80046AA4:0x20
//@psx game 0x80046AA4 game_characters::character_field_64
CHARACTER_GETTER(character_field_64, 0x80046AA4, 0x800115B8, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_68 0x80046AC4:0x20
//@psx game 0x80046AC4 game_characters::character_field_68
CHARACTER_GETTER(character_field_68, 0x80046AC4, 0x800115D4, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_6c 0x80046AE4:0x20
//@psx game 0x80046AE4 game_characters::character_field_6c
CHARACTER_GETTER(character_field_6c, 0x80046AE4, 0x800115F0, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_70 0x80046B04:0x20
//@psx game 0x80046B04 game_characters::character_field_70
CHARACTER_GETTER(character_field_70, 0x80046B04, 0x80072D3C, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_74 0x80046B24:0x20
//@psx game 0x80046B24 game_characters::character_field_74
CHARACTER_GETTER(character_field_74, 0x80046B24, 0x80072D58, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_78 0x80046B44:0x20
//@psx game 0x80046B44 game_characters::character_field_78
CHARACTER_GETTER(character_field_78, 0x80046B44, 0x80072D74, Element::SIGNED_HALF)

//@psx routine game_characters::character_field_2b9 0x80046B64:0x20
//@psx game 0x80046B64 game_characters::character_field_2b9
CHARACTER_GETTER(character_field_2b9, 0x80046B64, 0x80011644, Element::BYTE)

//@psx routine game_characters::character_field_2a8 0x80046B84:0x20
//@psx game 0x80046B84 game_characters::character_field_2a8
CHARACTER_GETTER(character_field_2a8, 0x80046B84, 0x80072D90, Element::WORD)

//@psx routine game_characters::character_field_2ac 0x80046BA4:0x20
//@psx game 0x80046BA4 game_characters::character_field_2ac
CHARACTER_GETTER(character_field_2ac, 0x80046BA4, 0x80072DC4, Element::WORD)

//@psx routine game_characters::character_field_2b0 0x80046BC4:0x20
//@psx game 0x80046BC4 game_characters::character_field_2b0
CHARACTER_GETTER(character_field_2b0, 0x80046BC4, 0x80072DF8, Element::WORD)

} // namespace game_characters
