/*
 * Checks the parser that turns a sequence file into one of two tables, and the getters for those
 * tables. A table holds a count, a raw copy of the entries without their tags, then an 18-byte
 * record and a 6-byte progress record per entry. Test files are built as lists of halves, planted
 * in memory and parsed, and the results read back by raw index or record offset. Bad files must
 * end at the fatal screen, whose stub does not return to the parser.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t T0 = 0x8008F658, T1 = 0x8008FA5A, FILE_AT = 0x801F4800;

struct Entry {
    uint16_t result, flags;
    std::vector<std::array<uint16_t, 4>> steps;  // the last one's end half gets 0x8000
};

// Lays out the header and entries in the order the parser reads them and adds the end mark to the
// last step. The magic can be changed to make a bad file.
std::vector<uint16_t> sequence_file(const std::vector<Entry>& entries, uint16_t magic = 0x1234)
{
    std::vector<uint16_t> f = {magic, static_cast<uint16_t>(entries.size())};
    for (const Entry& e : entries) {
        f.insert(f.end(), {0x5513, static_cast<uint16_t>(e.steps.size()), e.result, e.flags});
        for (size_t k = 0; k < e.steps.size(); ++k) {
            auto s = e.steps[k];
            if (k + 1 == e.steps.size())
                s[3] |= 0x8000;
            f.insert(f.end(), s.begin(), s.end());
        }
    }
    return f;
}

class SequenceTableTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        // This stub escapes, so a rejected file shows as Outcome::ESCAPED and nothing after the
        // fatal call runs.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
    }
    void plant(const std::vector<uint16_t>& f, uint32_t at = FILE_AT)
    {
        for (size_t i = 0; i < f.size(); ++i)
            poke_half(at + 2 * static_cast<uint32_t>(i), f[i]);
    }
    // Raw index k counts halves after the count half at the start of the table.
    static uint32_t raw(uint32_t t, uint32_t k) { return peek_half(t + 2 + 2 * k); }
    // Record offsets: 0 is the raw index of the first step, 2 the step count, 4 the result, 6 the
    // flags, 8 the raw index of the current step, and 0xA on that step's four halves.
    static uint32_t entry(uint32_t t, uint32_t i, uint32_t off) { return peek_half(t + 0x282 + 18 * i + off); }
    static uint32_t progress(uint32_t t, uint32_t i, uint32_t off) { return peek_half(t + 0x3A2 + 6 * i + off); }
};

TEST_F(SequenceTableTest, EntriesGoToTheRawCopyAndTheirRecords)
{
    // An entry of n steps takes 3 + 4n raw halves: 7 for the first entry and 15 for the second.
    plant(sequence_file({{0x21, 0x8, {{2, 0x40, 5, 0}}},
                         {0x22, 0x0, {{1, 0x10, 3, 0}, {7, 0x2000, 9, 0}, {8, 0xC000, 4, 0x11}}}}));
    run(PARSE_SEQUENCES, 1, FILE_AT);
    const uint32_t t = T1;
    EXPECT_EQ(peek_half(t), 2u);
    // Entry 0: raw 0-6, first step 3.
    EXPECT_EQ(raw(t, 0), 1u);
    EXPECT_EQ(raw(t, 1), 0x21u);
    EXPECT_EQ(raw(t, 2), 0x8u);
    EXPECT_EQ(raw(t, 3), 2u);
    EXPECT_EQ(raw(t, 6), 0x8000u);
    // Entry 1: raw 7-21, first step 10, the later ones at 14 and 18.
    EXPECT_EQ(raw(t, 7), 3u);
    EXPECT_EQ(raw(t, 10), 1u);
    EXPECT_EQ(raw(t, 14), 7u);
    EXPECT_EQ(raw(t, 18), 8u);
    // The end mark is ORed in, so the step's own 0x11 survives beside it.
    EXPECT_EQ(raw(t, 21), 0x8011u);
    const uint32_t e0[] = {3, 1, 0x21, 8, 3, 2, 0x40, 5, 0x8000};
    // Just the first step is unpacked into the record; the two later ones are in the raw copy
    // alone.
    const uint32_t e1[] = {10, 3, 0x22, 0, 10, 1, 0x10, 3, 0};
    for (uint32_t f = 0; f < 9; ++f) {
        EXPECT_EQ(entry(t, 0, 2 * f), e0[f]) << f;
        EXPECT_EQ(entry(t, 1, 2 * f), e1[f]) << f;
    }
    EXPECT_EQ(progress(t, 0, 0), 1u);
    EXPECT_EQ(progress(t, 0, 2), 5u);
    EXPECT_EQ(progress(t, 0, 4), 0x17u);
    EXPECT_EQ(progress(t, 1, 2), 3u);
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
}

TEST_F(SequenceTableTest, ACountOfZeroWritesOnlyTheCount)
{
    plant(sequence_file({}));
    // A nonzero old count makes the write of 0 visible.
    poke_half(T0, 5);
    snapshot_ram();
    run(PARSE_SEQUENCES, 0, FILE_AT);
    EXPECT_EQ(peek_half(T0), 0u);
    // Apart from the count, just the upper 40 bytes of the 0x38-byte stack frame may change.
    expect_only_changed({{T0, 2}, {STACK - 0x38 + 0x10, 40}});
}

TEST_F(SequenceTableTest, FurtherStepsMayStartUpToRawIndex314)
{
    // Step k, from 0, starts at raw index 3 + 4k. The 78th starts at 311 and is accepted; the 79th
    // would start at 315 and is refused.
    for (uint32_t steps : {78u, 79u}) {
        Entry e{1, 0, {}};
        for (uint32_t k = 0; k < steps; ++k)
            e.steps.push_back({2, static_cast<uint16_t>(k), 1, 0});
        plant(sequence_file({e}));
        calls.clear();
        ctx.gpr[psx::A0] = 0;
        ctx.gpr[psx::A1] = FILE_AT;
        const Outcome o = call(PARSE_SEQUENCES);
        if (steps == 78) {
            EXPECT_EQ(o, Outcome::RETURNED);
            EXPECT_EQ(raw(T0, 311), 2u);
        } else {
            ASSERT_EQ(o, Outcome::ESCAPED);
            EXPECT_EQ(calls[0].a[0], 0x80010780u);
        }
    }
}

TEST_F(SequenceTableTest, FileChecksGoToTheFatalScreen)
{
    // Each file breaks one rule, and the message address tells which check caught it. The
    // misaligned file is a valid one planted two bytes further on. A result of 0 is refused; the
    // matcher returns 0 when it has no result to give.
    struct Case {
        const char* name;
        std::vector<uint16_t> file;
        uint32_t at, message;
    } cases[] = {
        {"misaligned", sequence_file({{1, 0, {{2, 1, 1, 0}}}}), FILE_AT + 2, 0x80010724},
        {"magic", sequence_file({{1, 0, {{2, 1, 1, 0}}}}, 0x4321), FILE_AT, 0x80010738},
        {"tag", {0x1234, 1, 0x5512, 1, 1, 0, 2, 1, 1, 0x8000}, FILE_AT, 0x8001074C},
        {"result 0", sequence_file({{0, 0, {{2, 1, 1, 0}}}}), FILE_AT, 0x80010760},
    };
    for (const Case& c : cases) {
        plant(c.file, c.at);
        calls.clear();
        ctx.gpr[psx::A0] = 0;
        ctx.gpr[psx::A1] = c.at;
        // The assertion must hold before calls[0] is read, since a parser that accepted the file
        // would leave the list empty.
        ASSERT_EQ(call(PARSE_SEQUENCES), Outcome::ESCAPED) << c.name;
        EXPECT_EQ(calls[0].a[0], c.message) << c.name;
        EXPECT_EQ(calls[0].a[1], 0u);
    }
}

TEST_F(SequenceTableTest, Getters)
{
    EXPECT_EQ(run(SEQUENCE_TABLE, 0), T0);
    // The tables are 0x402 bytes apart: 0x3A2 up to the progress records plus 16 of 6 bytes.
    EXPECT_EQ(run(SEQUENCE_TABLE, 1), 0x8008FA5Au);
    // The entry records start 0x282 into the table: 0x8008F658 + 0x282 = 0x8008F8DA.
    EXPECT_EQ(run(SEQUENCE_ENTRIES, 0), 0x8008F8DAu);
    EXPECT_EQ(run(SEQUENCE_ENTRIES, 1), 0x8008FCDCu);
}

} // namespace
