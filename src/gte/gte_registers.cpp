// GTE register file: canonical word forms, the CPU transfers, and unpack/pack for commands.
#include "gte/gte.h"
#include "gte/gte_internal.h"

#include <bit>

namespace Corvantis::GTE {
namespace {

// How a register's stored word relates to its value.
enum Rule : uint8_t {
    R_WORD,  // the whole word
    R_ZEXT,  // 16 bits, zero-extended
    R_SEXT,  // 16 bits, sign-extended
    R_SXYP,  // mirror of SXY2
    R_ZERO,  // always 0
    R_ORGB,  // packing of IR1-IR3
    R_LZCR,  // leading-bit count of LZCS
};

// Indexed by register number, so the rows must keep the order of DataReg. Reads, canonicalization
// and plain writes share this table, and pack_state has to store each register in the form named
// here.
constexpr Rule k_data_rule[GTE_REG_COUNT] = {
    R_WORD, R_ZEXT, R_WORD, R_ZEXT, R_WORD, R_ZEXT, R_WORD, R_ZEXT,  // VXY0..OTZ
    R_SEXT, R_SEXT, R_SEXT, R_SEXT,                                  // IR0..IR3
    R_WORD, R_WORD, R_WORD, R_SXYP,                                  // SXY0..SXYP
    R_ZEXT, R_ZEXT, R_ZEXT, R_ZEXT,                                  // SZ0..SZ3
    R_WORD, R_WORD, R_WORD, R_ZERO,                                  // RGB0..RES1
    R_WORD, R_WORD, R_WORD, R_WORD,                                  // MAC0..MAC3
    R_ORGB, R_ORGB, R_WORD, R_LZCR,                                  // IRGB..LZCR
};

// The last element of each matrix is kept zero-extended although unpack_matrix reads it as signed.
// H is zero-extended because it is unsigned, while DQA, ZSF3 and ZSF4 are sign-extended.
constexpr Rule k_ctrl_rule[GTE_REG_COUNT] = {
    R_WORD, R_WORD, R_WORD, R_WORD, R_ZEXT, R_WORD, R_WORD, R_WORD,  // RT, TR
    R_WORD, R_WORD, R_WORD, R_WORD, R_ZEXT, R_WORD, R_WORD, R_WORD,  // L, BK
    R_WORD, R_WORD, R_WORD, R_WORD, R_ZEXT, R_WORD, R_WORD, R_WORD,  // LR, FC
    R_WORD, R_WORD, R_ZEXT, R_SEXT, R_WORD, R_SEXT, R_SEXT, R_WORD,  // OFX..FLAG
};

constexpr uint32_t IRGB_COMPONENT_MASK = 0x1F;
constexpr unsigned IRGB_COMPONENT_SHIFT = 7;
constexpr uint32_t IRGB_WORD_MASK = 0x7FFF;

inline uint32_t zext16(uint32_t v) { return v & 0xFFFF; }
inline uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }
inline int16_t lo16(uint32_t v) { return static_cast<int16_t>(v); }
inline int16_t hi16(uint32_t v) { return static_cast<int16_t>(v >> 16); }
inline uint32_t pair16(int16_t lo, int16_t hi) { return static_cast<uint16_t>(lo) | (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16); }

// Uses only the low halves of the IR words, so the result is the same before and after those words
// are canonicalized.
uint32_t orgb_of_words(const uint32_t* d)
{
    return orgb_pack(lo16(d[D_IR1]), lo16(d[D_IR2]), lo16(d[D_IR3]));
}

// The value a read returns, by rule, from a possibly non-canonical register file.
uint32_t read_data_word(const uint32_t* d, unsigned n)
{
    // For the mirrored, zero and derived rules the word stored at d[n] is ignored, so a stale
    // value there cannot reach the reader.
    switch (k_data_rule[n]) {
    case R_ZEXT: return zext16(d[n]);
    case R_SEXT: return sext16(d[n]);
    case R_SXYP: return d[D_SXY2];
    case R_ZERO: return 0;
    case R_ORGB: return orgb_of_words(d);
    case R_LZCR: return lzcr_of(d[D_LZCS]);
    case R_WORD: break;
    }
    return d[n];
}

uint32_t read_ctrl_word(const uint32_t* c, unsigned n)
{
    switch (k_ctrl_rule[n]) {
    case R_ZEXT: return zext16(c[n]);
    case R_SEXT: return sext16(c[n]);
    default: return c[n];
    }
}

void canonicalize_words(uint32_t* d, uint32_t* c)
{
    // Working in place is sound because derived registers read only SXY2, IR1-IR3 and LZCS, none
    // of which is derived itself, and canonicalizing an IR word leaves its low 16 bits unchanged.
    for (unsigned n = 0; n < GTE_REG_COUNT; ++n)
        d[n] = read_data_word(d, n);
    for (unsigned n = 0; n < GTE_REG_COUNT; ++n)
        if (n != C_FLAG)
            c[n] = read_ctrl_word(c, n);
}

// Applies a data write to a canonical register file (no shadow notes).
void write_data_word(uint32_t* d, unsigned n, uint32_t value)
{
    // Expects n below GTE_REG_COUNT, which the callers check. The cases here are registers whose
    // write touches other words or is dropped; the rest go through the rule table below.
    switch (n) {
    case D_SXY2:
        d[D_SXY2] = d[D_SXYP] = value;
        return;
    case D_SXYP:
        // A write to SXYP pushes the FIFO, oldest entry first, so that no value is overwritten
        // before it is copied. With A, B, C in SXY0-SXY2, writing D leaves B, C, D and D in the
        // mirror. A write to SXY2 replaces it without a push.
        d[D_SXY0] = d[D_SXY1];
        d[D_SXY1] = d[D_SXY2];
        d[D_SXY2] = d[D_SXYP] = value;
        return;
    case D_IRGB:
        // Each 5-bit field becomes an IR value of field * 128, so 0x1F gives 0xF80. orgb_pack
        // shifts right by the same 7 bits and returns the same field, which is why the masked word
        // can be stored directly as IRGB and ORGB.
        d[D_IR1] = (value & IRGB_COMPONENT_MASK) << IRGB_COMPONENT_SHIFT;
        d[D_IR2] = ((value >> 5) & IRGB_COMPONENT_MASK) << IRGB_COMPONENT_SHIFT;
        d[D_IR3] = ((value >> 10) & IRGB_COMPONENT_MASK) << IRGB_COMPONENT_SHIFT;
        d[D_IRGB] = d[D_ORGB] = value & IRGB_WORD_MASK;
        return;
    case D_ORGB:
    case D_LZCR:
    case D_RES1:
        return;  // dropped; the derived words are already canonical
    case D_LZCS:
        d[D_LZCS] = value;
        d[D_LZCR] = lzcr_of(value);
        return;
    default:
        break;
    }
    // Writing 0x12348000 stores 0xFFFF8000 in IR0 (sign-extended), 0x8000 in SZ0 (zero-extended)
    // and the full word in MAC0.
    d[n] = k_data_rule[n] == R_ZEXT ? zext16(value) : k_data_rule[n] == R_SEXT ? sext16(value) : value;
    // IRGB and ORGB are packed from these three registers, so they are refreshed on every such
    // write. IR0 takes no part in the packing.
    if (n >= D_IR1 && n <= D_IR3)
        d[D_IRGB] = d[D_ORGB] = orgb_of_words(d);
}

void write_ctrl_word(uint32_t* c, unsigned n, uint32_t value)
{
    // The mask drops bit 31 and the low 12 bits: writing 0xFFFFFFFF stores 0x7FFFF000.
    if (n == C_FLAG)
        c[n] = value & FLAG_WRITE_MASK;
    else
        c[n] = k_ctrl_rule[n] == R_ZEXT ? zext16(value) : k_ctrl_rule[n] == R_SEXT ? sext16(value) : value;
}

// Fills nine signed elements row by row from five consecutive words, low half first. The upper
// half of the fifth word is ignored.
void unpack_matrix(const uint32_t* c, unsigned first, int16_t* m)
{
    for (unsigned k = 0; k < 4; ++k) {
        m[2 * k] = lo16(c[first + k]);
        m[2 * k + 1] = hi16(c[first + k]);
    }
    m[8] = lo16(c[first + 4]);
}

// Relies on the Z register following directly after its XY register, as it does for all three
// vectors in DataReg.
void unpack_vector(const uint32_t* d, unsigned xy, int16_t* v)
{
    v[0] = lo16(d[xy]);
    v[1] = hi16(d[xy]);
    v[2] = lo16(d[xy + 1]);
}

void words_from_state(const GTEState* s, uint32_t* d, uint32_t* c);

} // namespace

// Negative values pack as 0 and values from 0x1000 up saturate at 0x1F. For example, IR1 = 0x80,
// IR2 = 0x1000 and IR3 = -5 give 1, 0x1F and 0, which pack to 0x3E1.
uint32_t orgb_pack(int16_t ir1, int16_t ir2, int16_t ir3)
{
    auto component = [](int16_t ir) -> uint32_t {
        if (ir <= 0)
            return 0;
        const uint32_t c = static_cast<uint32_t>(ir) >> IRGB_COMPONENT_SHIFT;
        return c > IRGB_COMPONENT_MASK ? IRGB_COMPONENT_MASK : c;
    };
    return component(ir1) | component(ir2) << 5 | component(ir3) << 10;
}

// A word with bit 31 set is inverted so that its leading ones can be counted as zeros: 0xF0000000
// becomes 0x0FFFFFFF and gives 4. The result is never below 1, since bit 31 counts itself.
uint32_t lzcr_of(uint32_t lzcs)
{
    // Counts the leading bits equal to bit 31; 32 for all-zero and all-one words.
    return static_cast<uint32_t>((lzcs & 0x80000000u) ? std::countl_zero(~lzcs) : std::countl_zero(lzcs));
}

// Accepts non-canonical words: 16-bit fields are cut to their low half, so leftover upper bits do
// no harm. RES1, IRGB and ORGB are not loaded, because pack_state writes them without needing a
// field.
void unpack_state(const CPUState* cpu, GTEState* s)
{
    const uint32_t* d = cpu->gte_data;
    const uint32_t* c = cpu->gte_ctrl;
    unpack_vector(d, D_VXY0, s->V0);
    unpack_vector(d, D_VXY1, s->V1);
    unpack_vector(d, D_VXY2, s->V2);
    s->RGBC = d[D_RGBC];
    s->OTZ = static_cast<uint16_t>(d[D_OTZ]);
    s->IR0 = lo16(d[D_IR0]);
    s->IR1 = lo16(d[D_IR1]);
    s->IR2 = lo16(d[D_IR2]);
    s->IR3 = lo16(d[D_IR3]);
    s->SXY0 = d[D_SXY0];
    s->SXY1 = d[D_SXY1];
    s->SXY2 = d[D_SXY2];
    s->SXYP = d[D_SXYP];
    s->SZ0 = static_cast<uint16_t>(d[D_SZ0]);
    s->SZ1 = static_cast<uint16_t>(d[D_SZ1]);
    s->SZ2 = static_cast<uint16_t>(d[D_SZ2]);
    s->SZ3 = static_cast<uint16_t>(d[D_SZ3]);
    s->RGB0 = d[D_RGB0];
    s->RGB1 = d[D_RGB1];
    s->RGB2 = d[D_RGB2];
    s->MAC0 = static_cast<int32_t>(d[D_MAC0]);
    s->MAC1 = static_cast<int32_t>(d[D_MAC1]);
    s->MAC2 = static_cast<int32_t>(d[D_MAC2]);
    s->MAC3 = static_cast<int32_t>(d[D_MAC3]);
    s->LZCS = d[D_LZCS];
    // Recomputed instead of copied, so a stale LZCR word does not enter the record.
    s->LZCR = lzcr_of(s->LZCS);

    unpack_matrix(c, C_RT11RT12, s->RT);
    unpack_matrix(c, C_L11L12, s->L);
    unpack_matrix(c, C_LR11LR12, s->LR);
    s->TRX = static_cast<int32_t>(c[C_TRX]);
    s->TRY = static_cast<int32_t>(c[C_TRY]);
    s->TRZ = static_cast<int32_t>(c[C_TRZ]);
    s->RBK = static_cast<int32_t>(c[C_RBK]);
    s->GBK = static_cast<int32_t>(c[C_GBK]);
    s->BBK = static_cast<int32_t>(c[C_BBK]);
    s->RFC = static_cast<int32_t>(c[C_RFC]);
    s->GFC = static_cast<int32_t>(c[C_GFC]);
    s->BFC = static_cast<int32_t>(c[C_BFC]);
    s->OFX = static_cast<int32_t>(c[C_OFX]);
    s->OFY = static_cast<int32_t>(c[C_OFY]);
    s->H = static_cast<uint16_t>(c[C_H]);
    s->DQA = lo16(c[C_DQA]);
    s->DQB = static_cast<int32_t>(c[C_DQB]);
    s->ZSF3 = lo16(c[C_ZSF3]);
    s->ZSF4 = lo16(c[C_ZSF4]);
    s->FLAG = c[C_FLAG] & FLAG_WRITE_MASK;
}

// Writes back the whole data file but only FLAG from the control file. A change to a matrix, a
// translation or another control field of the record is therefore lost here; words_from_state is
// the path that carries those.
void pack_state(CPUState* cpu, const GTEState* s)
{
    uint32_t* d = cpu->gte_data;
    d[D_VXY0] = pair16(s->V0[0], s->V0[1]);
    d[D_VZ0] = static_cast<uint16_t>(s->V0[2]);
    d[D_VXY1] = pair16(s->V1[0], s->V1[1]);
    d[D_VZ1] = static_cast<uint16_t>(s->V1[2]);
    d[D_VXY2] = pair16(s->V2[0], s->V2[1]);
    d[D_VZ2] = static_cast<uint16_t>(s->V2[2]);
    d[D_RGBC] = s->RGBC;
    d[D_OTZ] = s->OTZ;
    // The IR registers are stored sign-extended while the VZ, OTZ and SZ registers are
    // zero-extended, matching k_data_rule. A later read then returns the same word that is stored.
    d[D_IR0] = sext16(static_cast<uint16_t>(s->IR0));
    d[D_IR1] = sext16(static_cast<uint16_t>(s->IR1));
    d[D_IR2] = sext16(static_cast<uint16_t>(s->IR2));
    d[D_IR3] = sext16(static_cast<uint16_t>(s->IR3));
    d[D_SXY0] = s->SXY0;
    d[D_SXY1] = s->SXY1;
    d[D_SXY2] = s->SXY2;
    // The mirror is taken from SXY2, so a differing SXYP field in the record does not survive
    // packing.
    d[D_SXYP] = s->SXY2;
    d[D_SZ0] = s->SZ0;
    d[D_SZ1] = s->SZ1;
    d[D_SZ2] = s->SZ2;
    d[D_SZ3] = s->SZ3;
    d[D_RGB0] = s->RGB0;
    d[D_RGB1] = s->RGB1;
    d[D_RGB2] = s->RGB2;
    d[D_RES1] = 0;
    d[D_MAC0] = static_cast<uint32_t>(s->MAC0);
    d[D_MAC1] = static_cast<uint32_t>(s->MAC1);
    d[D_MAC2] = static_cast<uint32_t>(s->MAC2);
    d[D_MAC3] = static_cast<uint32_t>(s->MAC3);
    d[D_IRGB] = d[D_ORGB] = orgb_pack(s->IR1, s->IR2, s->IR3);
    d[D_LZCS] = s->LZCS;
    d[D_LZCR] = lzcr_of(s->LZCS);
    // Stored without FLAG_WRITE_MASK, so the error bit that a command has set stays visible to a
    // control read.
    cpu->gte_ctrl[C_FLAG] = s->FLAG;
}

namespace {

// Produces all 64 words in canonical form. pack_state supplies the data file and FLAG, and the
// code below fills the other control registers. A control field that unpack_state loads but this
// function omits would be reset to zero by every edit_state call.
void words_from_state(const GTEState* s, uint32_t* d, uint32_t* c)
{
    CPUState tmp{};
    pack_state(&tmp, s);
    auto pack_matrix = [&](unsigned first, const int16_t* m) {
        for (unsigned k = 0; k < 4; ++k)
            tmp.gte_ctrl[first + k] = pair16(m[2 * k], m[2 * k + 1]);
        // The ninth element has a word to itself and is zero-extended, as k_ctrl_rule requires.
        tmp.gte_ctrl[first + 4] = static_cast<uint16_t>(m[8]);
    };
    pack_matrix(C_RT11RT12, s->RT);
    pack_matrix(C_L11L12, s->L);
    pack_matrix(C_LR11LR12, s->LR);
    uint32_t* t = tmp.gte_ctrl;
    t[C_TRX] = static_cast<uint32_t>(s->TRX);
    t[C_TRY] = static_cast<uint32_t>(s->TRY);
    t[C_TRZ] = static_cast<uint32_t>(s->TRZ);
    t[C_RBK] = static_cast<uint32_t>(s->RBK);
    t[C_GBK] = static_cast<uint32_t>(s->GBK);
    t[C_BBK] = static_cast<uint32_t>(s->BBK);
    t[C_RFC] = static_cast<uint32_t>(s->RFC);
    t[C_GFC] = static_cast<uint32_t>(s->GFC);
    t[C_BFC] = static_cast<uint32_t>(s->BFC);
    t[C_OFX] = static_cast<uint32_t>(s->OFX);
    t[C_OFY] = static_cast<uint32_t>(s->OFY);
    t[C_H] = s->H;
    t[C_DQA] = sext16(static_cast<uint16_t>(s->DQA));
    t[C_DQB] = static_cast<uint32_t>(s->DQB);
    t[C_ZSF3] = sext16(static_cast<uint16_t>(s->ZSF3));
    t[C_ZSF4] = sext16(static_cast<uint16_t>(s->ZSF4));
    for (unsigned n = 0; n < GTE_REG_COUNT; ++n) {
        d[n] = tmp.gte_data[n];
        c[n] = tmp.gte_ctrl[n];
    }
}

// Applies a word-level change to an unpacked record through its packed form.
template <typename F>
void edit_state(GTEState* s, F&& f)
{
    // The edit runs on a temporary, canonical register file, which is what write_data_word
    // expects, and the result is then unpacked over the record. The pointers passed to f are valid
    // only during the call.
    CPUState tmp{};
    words_from_state(s, tmp.gte_data, tmp.gte_ctrl);
    f(tmp.gte_data, tmp.gte_ctrl);
    unpack_state(&tmp, s);
    // Keeps the record's mirror equal to SXY2 even if an edit changed only the SXY2 word.
    s->SXYP = s->SXY2;
}

} // namespace

void gte_mtc2(GTEState* s, unsigned char n, uint32_t value)
{
    // write_data_word would drop these registers as well, but returning here skips the pack and
    // unpack round trip and leaves the record untouched.
    if (n >= GTE_REG_COUNT || n == D_RES1 || n == D_ORGB || n == D_LZCR)
        return;
    edit_state(s, [&](uint32_t* d, uint32_t*) { write_data_word(d, n, value); });
}

// Packs the record first, so derived registers such as ORGB and LZCR follow the current fields.
// Numbers of 32 and above read as 0.
uint32_t gte_mfc2(GTEState* s, unsigned char n)
{
    if (n >= GTE_REG_COUNT)
        return 0;
    uint32_t d[GTE_REG_COUNT], c[GTE_REG_COUNT];
    words_from_state(s, d, c);
    return read_data_word(d, n);
}

void gte_ctc2(GTEState* s, unsigned char n, uint32_t value)
{
    if (n >= GTE_REG_COUNT)
        return;
    edit_state(s, [&](uint32_t*, uint32_t* c) { write_ctrl_word(c, n, value); });
}

uint32_t gte_cfc2(GTEState* s, unsigned char n)
{
    if (n >= GTE_REG_COUNT)
        return 0;
    uint32_t d[GTE_REG_COUNT], c[GTE_REG_COUNT];
    words_from_state(s, d, c);
    return read_ctrl_word(c, n);
}

} // namespace Corvantis::GTE

using namespace Corvantis::GTE;

namespace {

void gte_cpu_canonicalize_backing(CPUState* cpu) { canonicalize_words(cpu->gte_data, cpu->gte_ctrl); }

} // namespace

uint32_t gte_read_data(CPUState* cpu, unsigned n)
{
    // The number wraps at 256, not at 32: 0x105 selects register 5, while 0x25 is out of range and
    // reads as 0. Reading does not rewrite the stored words.
    n &= GTE_REG_INDEX_MASK;
    return n < GTE_REG_COUNT ? read_data_word(cpu->gte_data, n) : 0;
}

uint32_t gte_read_ctrl(CPUState* cpu, unsigned n)
{
    n &= GTE_REG_INDEX_MASK;
    return n < GTE_REG_COUNT ? read_ctrl_word(cpu->gte_ctrl, n) : 0;
}

void gte_write_data(CPUState* cpu, unsigned n, uint32_t value)
{
    n &= GTE_REG_INDEX_MASK;
    if (n >= GTE_REG_COUNT)
        return;
    // Must come before the write, because write_data_word refreshes only the derived words its
    // target affects and counts on the others being right. A write to ORGB, LZCR or RES1 is
    // dropped but still canonicalizes both files.
    gte_cpu_canonicalize_backing(cpu);
    write_data_word(cpu->gte_data, n, value);
    // Inside the replay sandbox the register itself still changes; only the precision notes are
    // held back.
    if (replay_sandbox_open())
        return;
    if (n == D_SXY0 || n == D_SXY1) {
        pgxp_gte_reg_written(n, value);
    } else if (n == D_SXY2 || n == D_SXYP) {
        // A write to either register sets both words, so both are reported with the new value.
        pgxp_gte_reg_written(D_SXY2, value);
        pgxp_gte_reg_written(D_SXYP, value);
    }
}

void gte_write_ctrl(CPUState* cpu, unsigned n, uint32_t value)
{
    n &= GTE_REG_INDEX_MASK;
    if (n >= GTE_REG_COUNT)
        return;
    // Canonicalizes the data file too, although only a control register is about to change.
    gte_cpu_canonicalize_backing(cpu);
    write_ctrl_word(cpu->gte_ctrl, n, value);
}

void gte_canonicalize_cpu_state(CPUState* cpu)
{
    gte_cpu_canonicalize_backing(cpu);
    // Register writes canonicalize without this step; here the precision timeline is dropped along
    // with the rewritten words.
    gte_precision_timeline_invalidate();
}
