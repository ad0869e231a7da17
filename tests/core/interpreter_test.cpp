#include "interpreter_fixture.h"

namespace {

using namespace mips;

constexpr uint32_t CODE = 0x80100000;
constexpr uint32_t DATA = 0x80120000;
constexpr uint32_t DATA_OFF = 0x120000;

struct AluCase {
    const char* name;
    uint32_t word;
    uint32_t s, t;     // initial r8 (rs) and r9 (rt)
    uint32_t expect;   // r10 (rd, or rt for immediates)
};

TEST_F(InterpreterTest, AluAndShiftTable)
{
    const AluCase cases[] = {
        {"add overflows silently", r_type(0x20, T0, T1, T2), 0x7FFFFFFF, 1, 0x80000000},
        {"addu", r_type(0x21, T0, T1, T2), 0xFFFFFFFF, 2, 1},
        {"sub", r_type(0x22, T0, T1, T2), 0x80000000, 1, 0x7FFFFFFF},
        {"subu", r_type(0x23, T0, T1, T2), 1, 2, 0xFFFFFFFF},
        {"and", r_type(0x24, T0, T1, T2), 0xF0F0, 0xFF00, 0xF000},
        {"or", r_type(0x25, T0, T1, T2), 0xF0F0, 0xFF00, 0xFFF0},
        {"xor", r_type(0x26, T0, T1, T2), 0xF0F0, 0xFF00, 0x0FF0},
        {"nor", r_type(0x27, T0, T1, T2), 0xF0F0, 0xFF00, 0xFFFF000F},
        {"slt signed", r_type(0x2A, T0, T1, T2), 0xFFFFFFFF, 1, 1},
        {"sltu unsigned", r_type(0x2B, T0, T1, T2), 0xFFFFFFFF, 1, 0},
        {"sll", r_type(0x00, 0, T1, T2, 4), 0, 0x8000000F, 0xF0},
        {"srl", r_type(0x02, 0, T1, T2, 4), 0, 0x80000000, 0x08000000},
        {"sra", r_type(0x03, 0, T1, T2, 4), 0, 0x80000000, 0xF8000000},
        {"sllv uses rs & 31", r_type(0x04, T0, T1, T2), 33, 1, 2},
        {"srlv", r_type(0x06, T0, T1, T2), 31, 0x80000000, 1},
        {"srav", r_type(0x07, T0, T1, T2), 31, 0x80000000, 0xFFFFFFFF},
        {"addi no overflow trap", i_type(0x08, T0, T2, 1), 0x7FFFFFFF, 0, 0x80000000},
        {"addiu negative", i_type(0x09, T0, T2, 0xFFFF), 5, 0, 4},
        {"slti", i_type(0x0A, T0, T2, 0xFFFF), 0xFFFFFFFE, 0, 1},
        {"sltiu sign-extended imm", i_type(0x0B, T0, T2, 0xFFFF), 0xFFFFFFFE, 0, 1},
        {"andi zero-extends", i_type(0x0C, T0, T2, 0xFFFF), 0xFFFFFFFF, 0, 0xFFFF},
        {"ori", i_type(0x0D, T0, T2, 0x8000), 0x10000, 0, 0x18000},
        {"xori", i_type(0x0E, T0, T2, 0xFFFF), 0xFF, 0, 0xFF00},
        {"lui", i_type(0x0F, 0, T2, 0x8001), 0, 0, 0x80010000},
    };
    for (const AluCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.gpr[T0] = c.s;
        ctx.gpr[T1] = c.t;
        ctx.gpr[T2] = 0xDEADBEEF;
        put_words(CODE & 0x1FFFFF, {c.word});
        uint32_t next = 0;
        EXPECT_EQ(exec_at(CODE, &next), 0);
        EXPECT_EQ(next, CODE + 4);
        EXPECT_EQ(ctx.gpr[T2], c.expect);
    }
    // A write to r0 is discarded.
    put_words(CODE & 0x1FFFFF, {i_type(0x09, 0, 0, 5)});
    uint32_t next = 0;
    exec_at(CODE, &next);
    EXPECT_EQ(ctx.gpr[0], 0u);
}

struct MulDivCase {
    const char* name;
    uint32_t funct;
    uint32_t s, t, hi, lo;
};

TEST_F(InterpreterTest, MultiplyDivideTable)
{
    const MulDivCase cases[] = {
        {"mult signed", 0x18, 0xFFFFFFFE, 3, 0xFFFFFFFF, 0xFFFFFFFA},
        {"multu", 0x19, 0xFFFFFFFF, 2, 1, 0xFFFFFFFE},
        {"div truncates", 0x1A, uint32_t(-7), 2, uint32_t(-1), uint32_t(-3)},
        {"div 5 by 0", 0x1A, 5, 0, 5, 0xFFFFFFFF},
        {"div -5 by 0", 0x1A, uint32_t(-5), 0, uint32_t(-5), 1},
        {"div overflow", 0x1A, 0x80000000, 0xFFFFFFFF, 0, 0x80000000},
        {"divu 5 by 0", 0x1B, 5, 0, 5, 0xFFFFFFFF},
        {"divu", 0x1B, 0xFFFFFFFF, 16, 15, 0x0FFFFFFF},
    };
    for (const MulDivCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.gpr[T0] = c.s;
        ctx.gpr[T1] = c.t;
        put_words(CODE & 0x1FFFFF, {r_type(c.funct, T0, T1, 0), r_type(0x10, 0, 0, T2), r_type(0x12, 0, 0, 11)});
        run_straight(CODE, 3);
        EXPECT_EQ(ctx.gpr[T2], c.hi);
        EXPECT_EQ(ctx.gpr[11], c.lo);
    }
}

TEST_F(InterpreterTest, LoadsStoresAndPartialWords)
{
    put_ram_word(DATA_OFF, 0x8899AABB);
    struct Case {
        const char* name;
        uint32_t word;
        uint32_t old;
        uint32_t expect;
    };
    const Case loads[] = {
        {"lb", i_type(0x20, T0, T2, 0), 0, 0xFFFFFFBB},   {"lbu", i_type(0x24, T0, T2, 1), 0, 0xAA},
        {"lh", i_type(0x21, T0, T2, 2), 0, 0xFFFF8899},   {"lhu", i_type(0x25, T0, T2, 2), 0, 0x8899},
        {"lw", i_type(0x23, T0, T2, 0), 0, 0x8899AABB},   {"lwl 0", i_type(0x22, T0, T2, 0), 0x11223344, 0xBB223344},
        {"lwl 1", i_type(0x22, T0, T2, 1), 0x11223344, 0xAABB3344}, {"lwl 2", i_type(0x22, T0, T2, 2), 0x11223344, 0x99AABB44},
        {"lwl 3", i_type(0x22, T0, T2, 3), 0x11223344, 0x8899AABB}, {"lwr 0", i_type(0x26, T0, T2, 0), 0x11223344, 0x8899AABB},
        {"lwr 1", i_type(0x26, T0, T2, 1), 0x11223344, 0x118899AA}, {"lwr 2", i_type(0x26, T0, T2, 2), 0x11223344, 0x11228899},
        {"lwr 3", i_type(0x26, T0, T2, 3), 0x11223344, 0x11223388},
    };
    ctx.gpr[T0] = DATA;
    for (const Case& c : loads) {
        SCOPED_TRACE(c.name);
        ctx.gpr[T2] = c.old;
        put_words(CODE & 0x1FFFFF, {c.word});
        run_straight(CODE, 1);
        EXPECT_EQ(ctx.gpr[T2], c.expect);
    }
    const Case stores[] = {
        {"sb", i_type(0x28, T0, T1, 1), 0x11223344, 0x11224444}, {"sh", i_type(0x29, T0, T1, 2), 0x11223344, 0x33443344},
        {"sw", i_type(0x2B, T0, T1, 0), 0x11223344, 0x11223344}, {"swl 0", i_type(0x2A, T0, T1, 0), 0xAABBCCDD, 0x112233AA},
        {"swl 1", i_type(0x2A, T0, T1, 1), 0xAABBCCDD, 0x1122AABB}, {"swl 2", i_type(0x2A, T0, T1, 2), 0xAABBCCDD, 0x11AABBCC},
        {"swl 3", i_type(0x2A, T0, T1, 3), 0xAABBCCDD, 0xAABBCCDD}, {"swr 0", i_type(0x2E, T0, T1, 0), 0xAABBCCDD, 0xAABBCCDD},
        {"swr 1", i_type(0x2E, T0, T1, 1), 0xAABBCCDD, 0xBBCCDD44}, {"swr 2", i_type(0x2E, T0, T1, 2), 0xAABBCCDD, 0xCCDD3344},
        {"swr 3", i_type(0x2E, T0, T1, 3), 0xAABBCCDD, 0xDD223344},
    };
    for (const Case& c : stores) {
        SCOPED_TRACE(c.name);
        put_ram_word(DATA_OFF, 0x11223344);
        ctx.gpr[T1] = c.old;
        put_words(CODE & 0x1FFFFF, {c.word});
        run_straight(CODE, 1);
        EXPECT_EQ(ram_word(DATA_OFF), c.expect);
        EXPECT_EQ(g_debug_last_store_pc, CODE);
    }
}

TEST_F(InterpreterTest, AddressErrorsGoToTheVector)
{
    struct Case {
        const char* name;
        uint32_t word;
        uint32_t bad;
        uint32_t code;
        bool bev;
    };
    const Case cases[] = {
        {"lw", i_type(0x23, T0, T2, 2), DATA + 2, 4, false},
        {"lw with BEV", i_type(0x23, T0, T2, 2), DATA + 2, 4, true},
        {"lh", i_type(0x21, T0, T2, 1), DATA + 1, 4, false},
        {"sw", i_type(0x2B, T0, T2, 2), DATA + 2, 5, false},
        {"sh", i_type(0x29, T0, T2, 3), DATA + 3, 5, false},
        {"jr", r_type(0x08, T1, 0, 0), DATA + 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.gpr[T0] = DATA;
        ctx.gpr[T1] = DATA + 1;
        ctx.gpr[T2] = 0x55;
        ctx.cop0[COP0_SR] = (c.bev ? 1u << 22 : 0) | 0x5;
        ctx.cop0[COP0_CAUSE] = 0x80000300 | (8 << 2);
        put_ram_word(DATA_OFF, 0x12345678);
        put_words(CODE & 0x1FFFFF, {c.word, NOP});
        uint32_t next = 0;
        EXPECT_EQ(exec_at(CODE, &next), 1);
        EXPECT_EQ(ctx.pc, c.bev ? 0xBFC00180u : 0x80000080u);
        EXPECT_EQ(ctx.cop0[COP0_BADVADDR], c.bad);
        EXPECT_EQ(ctx.cop0[COP0_EPC], CODE);
        EXPECT_EQ(ctx.cop0[COP0_CAUSE], 0x300u | (c.code << 2));
        EXPECT_EQ(ctx.cop0[COP0_SR] & 0x3F, 0x14u);
        EXPECT_EQ(ctx.gpr[T2], 0x55u);
        EXPECT_EQ(ram_word(DATA_OFF), 0x12345678u);
    }
}

TEST_F(InterpreterTest, AddressErrorInDelaySlotIsTakenAtTheBranch)
{
    ctx.gpr[T0] = DATA;
    ctx.cop0[COP0_SR] = 1;
    // beq r0, r0, +16; lw t2, 2(t0)
    put_words(CODE & 0x1FFFFF, {i_type(0x04, 0, 0, 4), i_type(0x23, T0, T2, 2)});
    uint32_t next = 0;
    EXPECT_EQ(exec_at(CODE, &next), 1);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.cop0[COP0_EPC], CODE);
    EXPECT_EQ(ctx.cop0[COP0_CAUSE], 0x80000000u | (4 << 2));
    EXPECT_EQ(ctx.cop0[COP0_BADVADDR], DATA + 2);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x3F, 0x4u);
    // A jal whose slot faults: the link is written, the call does not happen.
    ctx.cop0[COP0_CAUSE] = 0;
    put_words(CODE & 0x1FFFFF, {j_type(0x03, CODE + 0x100), i_type(0x2B, T0, T2, 1)});
    EXPECT_EQ(exec_at(CODE, &next), 1);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.cop0[COP0_CAUSE], 0x80000000u | (5 << 2));
    EXPECT_EQ(ctx.gpr[RA], CODE + 8);
}

TEST_F(InterpreterTest, BranchesAndJumps)
{
    struct Case {
        const char* name;
        uint32_t word;
        uint32_t s, t;
        uint32_t target;
        uint32_t ra; // expected r31 (0xFFFFFFFF: untouched)
    };
    const uint32_t taken = CODE + 4 + 0x40, fall = CODE + 8, keep = 0xFFFFFFFF;
    const Case cases[] = {
        {"beq taken", i_type(0x04, T0, T1, 0x10), 3, 3, taken, keep},
        {"bne not taken", i_type(0x05, T0, T1, 0x10), 3, 3, fall, keep},
        {"blez zero", i_type(0x06, T0, 0, 0x10), 0, 0, taken, keep},
        {"bgtz negative", i_type(0x07, T0, 0, 0x10), 0x80000000, 0, fall, keep},
        {"bltz", i_type(0x01, T0, 0, 0x10), 0xFFFFFFFF, 0, taken, keep},
        {"bgez", i_type(0x01, T0, 1, 0x10), 0xFFFFFFFF, 0, fall, keep},
        {"bltzal links when not taken", i_type(0x01, T0, 16, 0x10), 1, 0, fall, CODE + 8},
        {"bgezal", i_type(0x01, T0, 17, 0xFFFF), 1, 0, CODE, CODE + 8},
        {"j", j_type(0x02, 0x00123450), 0, 0, 0x80123450, keep},
        {"jr", r_type(0x08, T0, 0, 0), 0x80104000, 0, 0x80104000, keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.gpr[T0] = c.s;
        ctx.gpr[T1] = c.t;
        ctx.gpr[RA] = keep;
        ctx.gpr[T2] = 0;
        // The delay slot runs (addiu t2, t2, 1) before the transfer.
        put_words(CODE & 0x1FFFFF, {c.word, i_type(0x09, T2, T2, 1)});
        uint32_t next = 0;
        EXPECT_EQ(exec_at(CODE, &next), 1);
        EXPECT_EQ(ctx.pc, c.target);
        EXPECT_EQ(ctx.gpr[RA], c.ra);
        EXPECT_EQ(ctx.gpr[T2], 1u);
    }
}

TEST_F(InterpreterTest, JalrIntoInterpretableRamLinksThroughR31WhenRdIsZero)
{
    ctx.gpr[T0] = 0x80104000;
    put_words(CODE & 0x1FFFFF, {r_type(0x09, T0, 0, 0), NOP});
    put_words(0x104000, {NOP});
    uint32_t next = 0;
    EXPECT_EQ(exec_at(CODE, &next), 1);
    EXPECT_EQ(ctx.gpr[RA], CODE + 8);
    EXPECT_EQ(ctx.gpr[0], 0u);
    EXPECT_EQ(ctx.pc, 0x80104000u);
}

TEST_F(InterpreterTest, UnsupportedInstructionsAreReported)
{
    struct Case {
        uint32_t word;
        const char* reason;
        uint32_t at;
    };
    const Case cases[] = {
        {0x4C000000, "primary opcode", CODE},
        {r_type(0x01, 0, 0, 0), "SPECIAL funct", CODE},
        {i_type(0x01, 0, 2, 0), "REGIMM rt", CODE},
        {cop(0x10, 16, 0, 0, 0x01), "COP0 op", CODE},
        {cop(0x12, 1, 0, 0), "COP2 op", CODE},
        {i_type(0x04, 0, 0, 4), "control-transfer in delay slot", CODE + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        g_unsupported_seen = 0;
        ctx.pc = 0x1234;
        ctx.gpr[T2] = 0;
        // The second word is the delay slot of the last case: a jump, which must not run.
        put_words(CODE & 0x1FFFFF, {c.word, c.at == CODE ? NOP : j_type(0x02, 0)});
        if (c.at != CODE)
            put_words(CODE & 0x1FFFFF, {c.word, j_type(0x03, 0)});
        uint64_t aborts = g_dirty_ram_aborts;
        uint32_t next = 0;
        EXPECT_EQ(exec_at(CODE, &next), 1);
        EXPECT_EQ(g_unsupported_seen, 1);
        EXPECT_STREQ(g_unsupported_reason, c.reason);
        EXPECT_EQ(g_unsupported_pc, c.at);
        EXPECT_EQ(g_dirty_ram_aborts, aborts + 1);
        EXPECT_EQ(ctx.gpr[RA], 0u);
        if (c.at == CODE) {
            EXPECT_EQ(ctx.pc, 0x1234u);
        }
    }
}

TEST_F(InterpreterTest, Cop0Moves)
{
    ctx.cop0[COP0_CAUSE] = 0x0000001C;
    ctx.gpr[T0] = 0xFFFFFFFF;
    put_words(CODE & 0x1FFFFF, {cop(0x10, 4, T0, COP0_CAUSE), cop(0x10, 0, T1, COP0_CAUSE)});
    run_straight(CODE, 2);
    EXPECT_EQ(ctx.cop0[COP0_CAUSE], 0x31Cu);
    EXPECT_EQ(ctx.gpr[T1], 0x31Cu);
    EXPECT_EQ(ctx.ld_pending_reg, T1);
    EXPECT_EQ(ctx.ld_pending_latency, 0u);
    // rfe pops the mode stack.
    ctx.cop0[COP0_SR] = 0x3C;
    put_words(CODE & 0x1FFFFF, {cop(0x10, 16, 0, 0, 0x10)});
    run_straight(CODE, 1);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x3Fu);
}

TEST_F(InterpreterTest, SyscallHandledInPlaceContinues)
{
    ctx.gpr[A0] = 1;
    ctx.cop0[COP0_SR] = 0x401;
    put_words(CODE & 0x1FFFFF, {0x0000000C});
    uint32_t next = 0;
    EXPECT_EQ(exec_at(CODE, &next), 0);
    EXPECT_EQ(next, CODE + 4);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 1, 0u);
}

TEST_F(InterpreterTest, StepMasksFollowTheRoleTables)
{
    struct Case {
        uint32_t word;
        uint32_t mask;
    };
    const Case cases[] = {
        {r_type(0x21, T0, T1, T2), 1u << T0 | 1u << T1 | 1u << T2},
        {r_type(0x00, 0, T1, T2, 3), 1u << T1 | 1u << T2},
        {r_type(0x10, 0, 0, T2), 1u << T2},
        {r_type(0x13, T0, 0, 0), 1u << T0},
        {r_type(0x09, T0, 0, T2), 1u << T0 | 1u << T2},
        {j_type(0x03, 0), 1u << RA},
        {i_type(0x01, T0, 17, 0), 1u << T0 | 1u << RA},
        {i_type(0x01, T0, 1, 0), 1u << T0},
        {i_type(0x0F, T0, T1, 0), 1u << T1},
        {i_type(0x2B, T0, T1, 0), 1u << T0 | 1u << T1},
        {cop(0x10, 4, T1, 12), 0},
        {0x0000000C, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interp_step_mask(c.word), c.mask) << std::hex << c.word;
}

TEST_F(InterpreterTest, DecodableWords)
{
    const uint32_t yes[] = {NOP, r_type(0x0C, 0, 0, 0), r_type(0x2B, 1, 2, 3), i_type(0x01, 1, 16, 0),
                            i_type(0x0F, 0, 1, 0), i_type(0x30, 0, 0, 0), i_type(0x38, 0, 0, 0),
                            i_type(0x3A, 0, 0, 0), cop(0x12, 1, 0, 0)};
    const uint32_t no[] = {r_type(0x01, 0, 0, 0), r_type(0x0F, 0, 0, 0), i_type(0x01, 0, 2, 0),
                           i_type(0x11, 0, 0, 0), i_type(0x27, 0, 0, 0), i_type(0x2C, 0, 0, 0), 0xFC000000};
    for (uint32_t w : yes)
        EXPECT_EQ(dirty_ram_word_looks_decodable(w), 1) << std::hex << w;
    for (uint32_t w : no)
        EXPECT_EQ(dirty_ram_word_looks_decodable(w), 0) << std::hex << w;
}

TEST_F(InterpreterTest, LoadOverlapsFollowingInstructions)
{
    ctx.gpr[T0] = DATA;
    // lw t1, 0(t0); nop; nop; nop: 8 for the load (its step, 5 latency, 2 issue), 1 for the
    // first nop, which arms 5 credits of t1; the next two nops spend credits.
    put_words(CODE & 0x1FFFFF, {i_type(0x23, T0, T1, 0), NOP, NOP, NOP});
    uint64_t start = clock();
    run_straight(CODE, 4);
    EXPECT_EQ(clock() - start, 9u);
    // Naming the loaded register drops its credit, so the nop after addu t2, t1, t1 charges.
    std::memset(ctx.ld_credit, 0, sizeof ctx.ld_credit);
    ctx.ld_wait_reg = 0;
    put_words(CODE & 0x1FFFFF, {i_type(0x23, T0, T1, 0), NOP, r_type(0x21, T1, T1, T2), NOP});
    start = clock();
    run_straight(CODE, 4);
    EXPECT_EQ(clock() - start, 10u);
}

TEST_F(InterpreterTest, LoadDelayOnlyInKernelArea)
{
    put_ram_word(DATA_OFF, 0xCAFEF00D);
    put_ram_word(DATA_OFF + 4, 0x11223344);
    const uint32_t program[] = {i_type(0x23, T0, T0, 0), r_type(0x21, T0, 0, T1), NOP};
    struct Case {
        uint32_t pc;
        uint32_t expect_t1;
    };
    for (Case c : {Case{0x80001000, DATA}, Case{CODE, 0xCAFEF00D}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        dirty_ram_ld_delay_discard();
        ctx.gpr[T0] = DATA;
        put_words(c.pc & 0x1FFFFF, {program[0], program[1], program[2]});
        run_straight(c.pc, 3);
        EXPECT_EQ(ctx.gpr[T1], c.expect_t1);
        EXPECT_EQ(ctx.gpr[T0], 0xCAFEF00Du);
    }
    // An lwl right after an lw into the same register merges with the loaded value.
    dirty_ram_ld_delay_discard();
    ctx.gpr[T0] = 0;
    ctx.gpr[T1] = DATA;
    put_words(0x1000, {i_type(0x23, T1, T0, 0), i_type(0x22, T1, T0, 5), NOP, NOP});
    run_straight(0x80001000, 4);
    EXPECT_EQ(ctx.gpr[T0], 0x3344F00Du);
    // A flush commits an armed load at once.
    ctx.gpr[T0] = 0;
    put_words(0x1000, {i_type(0x23, T1, T0, 0)});
    run_straight(0x80001000, 1);
    EXPECT_EQ(ctx.gpr[T0], 0u);
    EXPECT_EQ(dirty_ram_ld_delay_flush(ctx.gpr), T0);
    EXPECT_EQ(ctx.gpr[T0], 0xCAFEF00Du);
}

TEST_F(InterpreterTest, LockstepReplayChargesNoStepAndSkipsTheCache)
{
    setenv("PSX_ICACHE", "1", 1);
    reset_switches();
    psx_icache_reset();
    put_words(CODE & 0x1FFFFF, {NOP, NOP});
    g_ls_replay_active = 1;
    uint64_t start = psx_cycle_count;
    run_straight(CODE, 2);
    g_ls_replay_active = 0;
    EXPECT_EQ(psx_cycle_count, start);
    EXPECT_NE(g_psx_icache_tv[(CODE >> 2) & 0x3FF], CODE);
}

} // namespace
