/*
 * Checks twelve routines that create one or more objects for a pair A and B, and the driver that
 * picks among them by selector and grade. A table holds the expected objects of each routine. The
 * stubbed creation logs its arguments and plants known field values, and expect_made compares the
 * log and the final fields with the table. The log must be cleared before each run, because its
 * size also chooses the next pool object.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t A = OBJ_0, B = OBJ_1, X = 0x12300, Y = 0xFFFF4500;
// A value of 1 in the first word asks for one object; 0 and 2 both give the full pattern. The
// second word receives the address of the object created last.
constexpr uint32_t SPAWN_SINGLE = 0x8007BE98, SPAWN_LAST = 0x8007BE9C;
constexpr uint32_t CREATED_SCALE = 0xFFC8;

// The shape tells which fields change after creation when the full pattern is made. LONE keeps
// what creation set, LONE_100 changes the scale, and CHAIN treats its last object differently from
// those before it.
enum Shape { LONE, LONE_100, CHAIN };
struct Made {
    uint32_t type;
    // Each letter picks whose value is passed: owner 'A' means 0 and 'B' means 1, and flip takes
    // that object's flip field.
    char owner, flip;
};
struct Pattern {
    // The second number is the type created when the flag is 1; multi lists the types otherwise,
    // in creation order.
    uint32_t routine, one;
    Shape shape;
    std::vector<Made> multi;
};

// The row order matters: the driver test takes rows 3 * selector to 3 * selector + 2 as the three
// grades of a selector. The list is static, so pointers to its rows stay valid.
const std::vector<Pattern>& patterns()
{
    static const std::vector<Pattern> list = {
        {0x8002F0E8, 0x4F, LONE, {{0x49, 'B', 'A'}}},
        {0x8002F1B8, 0x4F, LONE, {{0x48, 'B', 'A'}}},
        {0x8002F288, 0x50, LONE_100, {{0x48, 'B', 'A'}}},
        {0x8002F350, 0x4F, CHAIN, {{0x4A, 'B', 'A'}, {0x41, 'A', 'B'}}},
        {0x8002F4B0, 0x4F, CHAIN, {{0x4A, 'B', 'A'}, {0x41, 'A', 'B'}}},
        {0x8002F610, 0x50, CHAIN, {{0x48, 'B', 'A'}, {0x4A, 'B', 'A'}, {0x43, 'B', 'B'}}},
        {0x8002F7B4, 0x4F, CHAIN, {{0x4B, 'B', 'A'}, {0x41, 'A', 'B'}}},
        {0x8002F914, 0x4F, CHAIN, {{0x4B, 'B', 'A'}, {0x41, 'A', 'B'}}},
        {0x8002FA74, 0x50, CHAIN, {{0x48, 'B', 'A'}, {0x4B, 'B', 'A'}, {0x43, 'A', 'B'}}},
        {0x8002FC18, 0x4F, CHAIN, {{0x4B, 'B', 'A'}, {0x42, 'A', 'B'}}},
        {0x8002FD78, 0x4F, CHAIN, {{0x4B, 'B', 'A'}, {0x43, 'A', 'B'}}},
        {0x8002FED8, 0x50, CHAIN, {{0x48, 'B', 'A'}, {0x43, 'A', 'B'}}},
    };
    return list;
}

class PatternsTest : public ScriptsTest {
protected:
    // The objects a pattern made, their creation arguments and first state.
    void expect_made(const Pattern& p, uint32_t flag, uint32_t b_flip, const std::string& where)
    {
        const std::vector<Made> made = flag == 1 ? std::vector<Made>{{p.one, 'B', 'A'}} : p.multi;
        // A mismatch leaves this helper at once, which keeps the indexing below and created.back()
        // within bounds.
        ASSERT_EQ(created.size(), made.size()) << where;
        for (size_t i = 0; i < made.size(); ++i) {
            const Created& c = created[i];
            EXPECT_EQ(c.a0, made[i].type) << where;
            EXPECT_EQ(c.a1, made[i].type) << where;
            EXPECT_EQ(c.a2, 0u);
            EXPECT_EQ(c.a3, 0u);
            EXPECT_EQ(c.stack[0], 0u);
            EXPECT_EQ(c.stack[1], made[i].owner == 'A' ? 0u : 1u) << where << " " << i;
            // The flip half is passed sign-extended, so A's 0x8001 arrives as 0xFFFF8001. B's 0
            // and 2 look the same either way.
            EXPECT_EQ(c.stack[2], made[i].flip == 'A' ? 0xFFFF8001u : b_flip) << where << " " << i;
            EXPECT_EQ(c.stack[3], 0u);
            EXPECT_EQ(c.stack[4], X);
            EXPECT_EQ(c.stack[5], Y);
            EXPECT_EQ(c.stack[6], 19u);
            const bool last = i + 1 == made.size();
            // These start as the values the creation stub plants, so a field left at its default
            // here is one the pattern should not alter.
            uint32_t scale = CREATED_SCALE, blend = 0xFF, facing = 0x1234;
            if (flag == 1) {
                scale = 0x0004;
                // The blend byte changes for type 0x4F alone; the single 0x50 keeps 0xFF.
                blend = p.one == 0x4F ? 1 : 0xFF;
            } else if (p.shape == LONE_100 || (p.shape == CHAIN && !last)) {
                scale = 0x002C;
            } else if (p.shape == CHAIN) {
                scale = 0x0004;
                // The last object of a chain takes its facing from B's flip: 0 gives 0x8000 and 2
                // gives 0x2000.
                facing = b_flip != 0 ? 0x2000 : 0x8000;
            }
            EXPECT_EQ(peek_half(c.object + 0x1E), scale) << where << " " << i;
            EXPECT_EQ(peek_byte(c.object + 0x61), blend) << where << " " << i;
            EXPECT_EQ(peek_half(c.object + OBJ_FACING), facing) << where << " " << i;
        }
        EXPECT_EQ(peek(SPAWN_LAST), created.back().object) << where;
    }

    struct Created {
        uint32_t object, a0, a1, a2, a3, stack[7];
    };
    std::vector<Created> created;

    void SetUp() override
    {
        ScriptsTest::SetUp();
        // The creation: the next pool object, scale and blend rate as the creation sets them.
        stub(CREATE_OBJECT, {[this](CPUState& s) {
                                 // Objects are handed out from pool slot 10 upwards, clear of A
                                 // and B in slots 0 and 1.
                                 Created c{object(10 + static_cast<uint32_t>(created.size())), s.gpr[psx::A0],
                                           s.gpr[psx::A1], s.gpr[psx::A2], s.gpr[psx::A3], {}};
                                 // Arguments from the fifth on lie at sp + 0x10, above the 16
                                 // bytes the MIPS convention reserves for a0 to a3.
                                 for (uint32_t i = 0; i < 7; ++i)
                                     c.stack[i] = peek(s.gpr[psx::SP] + 0x10 + 4 * i);
                                 poke_half(c.object + 0x1E, CREATED_SCALE);
                                 poke_byte(c.object + 0x61, 0xFF);
                                 poke_half(c.object + OBJ_FACING, 0x1234);
                                 created.push_back(c);
                                 s.gpr[psx::V0] = c.object;
                             },
                             {},
                             {},
                             false});
        poke_byte(A + OBJ_POOL_INDEX, 0);
        poke_byte(B + OBJ_POOL_INDEX, 1);
        poke_half(A + OBJ_FLIP, 0x8001);
    }
};

TEST_F(PatternsTest, TwelvePatternCellsByTheOneObjectFlag)
{
    for (const Pattern& p : patterns())
        for (uint32_t flag : {0u, 1u, 2u})
            for (uint32_t b_flip : {0u, 2u}) {
                created.clear();
                calls.clear();
                poke_half(B + OBJ_FLIP, b_flip);
                poke(SPAWN_SINGLE, flag);
                // Each saved register gets its own value, so a swapped restore is noticed as well
                // as a missing one.
                for (uint32_t r : {psx::S0, psx::S1, psx::S2, psx::S3, psx::S4})
                    ctx.gpr[r] = 0x5000 + r;
                const std::string where = std::to_string(flag) + " at " + std::to_string(p.routine & 0xFFFF);
                run(p.routine, {A, B, X, Y});
                for (uint32_t r : {psx::S0, psx::S1, psx::S2, psx::S3, psx::S4})
                    EXPECT_EQ(ctx.gpr[r], 0x5000 + r) << where;
                expect_made(p, flag, b_flip, where);
            }
}

TEST_F(PatternsTest, TheDriverBySelectorAndGradeClass)
{
    const std::vector<Pattern>& p = patterns();
    // Grades 0 and 1 pick the first two rows of a selector and the other tested values the third:
    // selector 2 with grade 0xFFFFFFFF gives row 8.
    struct Case {
        int32_t selector;
        uint32_t grade;
        const Pattern* pattern;
    } cases[] = {
        {0, 0, &p[0]},  {0, 1, &p[1]},  {0, 2, &p[2]},          {1, 0, &p[3]},  {1, 1, &p[4]},
        {1, 3, &p[5]},  {2, 0, &p[6]},  {2, 1, &p[7]},          {2, 0xFFFFFFFF, &p[8]},
        {3, 0, &p[9]},  {3, 1, &p[10]}, {3, 2, &p[11]},
    };
    for (const Case& c : cases)
        for (uint32_t flag : {0u, 1u, 2u}) {
            created.clear();
            calls.clear();
            poke_half(B + OBJ_FLIP, 2);
            poke(SPAWN_SINGLE, flag);
            poke(0x8007BEA0, c.grade);
            // The selector is the fifth argument, so it goes on the stack; run fills registers
            // only.
            poke(STACK + 0x10, static_cast<uint32_t>(c.selector));
            const std::string where = std::to_string(c.selector) + "/" + std::to_string(c.grade) + "/" +
                                      std::to_string(flag);
            run(0x80030034, {A, B, X, Y});
            expect_made(*c.pattern, flag, 2, where);
        }
}

TEST_F(PatternsTest, TheDriverIgnoresOtherSelectors)
{
    // 0x10000 has a zero low half, so it would pass for selector 0 if just 16 bits were compared.
    for (uint32_t selector : {0xFFFFFFFFu, 4u, 0x10000u, 0x80000000u}) {
        poke(STACK + 0x10, selector);
        poke(SPAWN_SINGLE, 1);
        // The marker must survive, since the stack frame is the one range allowed to change.
        poke(SPAWN_LAST, 0x5A5A5A5A);
        snapshot_ram();
        run(0x80030034, {A, B, X, Y});
        EXPECT_TRUE(created.empty());
        expect_only_changed({{STACK - 0x48, 0x48}});
    }
}

} // namespace
