// The string routines: sign-extended bytes, signed differences, what each writes, the
// registers each may change, and the tokenizer's saved position.
#include "library_rig.h"

namespace {

// Checks the ROM's string routines through the library fixture: run sets the arguments, marks the
// other registers and returns v0, while changed reports which registers differ. Text is placed in
// BUF, OTHER and THIRD, and snapshots bound what each writing routine may touch. Several results
// differ from those of the standard C functions, among them the searches for the zero character,
// the run lengths and the tokenizer, so the expected values must not be adjusted to match the C
// library. The tokenizer also keeps state in RAM between calls.
constexpr uint32_t TO_UPPER = 0xBFC05858, TO_LOWER = 0xBFC05878, APPEND = 0xBFC058C8, COPY = 0xBFC0590C,
                   BOUNDED_COPY = 0xBFC05930, FIND_CHAR = 0xBFC0596C, FIND_LAST = 0xBFC0599C,
                   LENGTH = 0xBFC059CC, BOUNDED_APPEND = 0xBFC059F4, COMPARE = 0xBFC05A44,
                   BOUNDED_COMPARE = 0xBFC05A68, SUBSTRING = 0xBFC05AA4, RETURN_ZERO = 0xBFC05E6C,
                   FIND_ANY = 0xBFC05F08, RUN_INSIDE = 0xBFC05F48, RUN_OUTSIDE = 0xBFC05FA8,
                   TOKENIZE = 0xBFC06008;
// Holds the address where a call with a null text continues; zero means there is nothing to
// continue.
constexpr uint32_t TOKEN_POSITION = 0x854C;

using Strings = LibraryTest;

TEST_F(Strings, CaseConversionTestsTheWholeWord)
{
    struct Case {
        uint32_t entry, in, out;
    };
    // 0x161 has the low byte of a lower-case a but stays as it is, because the range test sees the
    // full word. 0x5B is the first value past Z.
    const Case cases[] = {
        {TO_UPPER, 0x7A, 0x5A}, {TO_UPPER, 0x61, 0x41},   {TO_UPPER, 0xFA, 0xFA}, {TO_UPPER, 0x161, 0x161},
        {TO_UPPER, 0x41, 0x41}, {TO_LOWER, 0x5B, 0x5B},   {TO_LOWER, 0x41, 0x61}, {TO_LOWER, 0x5A, 0x7A},
        {TO_LOWER, 0x141, 0x141}, {TO_LOWER, 0xFFFFFFC1, 0xFFFFFFC1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.entry, {c.in}), c.out) << std::hex << c.entry << " " << c.in;
        EXPECT_EQ(changed() & ~bit(3), 0u);
    }
}

// Each routine changes only the registers its callers may expect it to use.
TEST_F(Strings, EachRoutineChangesOnlyItsListedRegisters)
{
    poke_string(BUF, "a12b,3456c");
    poke_string(OTHER, "0123456789,");
    struct Case {
        uint32_t entry;
        uint32_t allowed;
    };
    const uint32_t v1 = bit(3), a0 = bit(4), a1 = bit(5), a2 = bit(6), a3 = bit(7), t0 = bit(8);
    // The character searches receive OTHER, an address, as their character; no sign-extended byte
    // equals it, so they go through the whole text.
    const Case cases[] = {
        {FIND_CHAR, v1},           {FIND_LAST, v1 | a0},           {LENGTH, v1},
        {COMPARE, v1 | a0 | a1},   {BOUNDED_COMPARE, v1 | a3},     {SUBSTRING, v1 | a0 | a2 | a3},
        {FIND_ANY, v1 | a0 | a2},  {RUN_INSIDE, v1 | a0 | a2 | a3 | t0}, {RUN_OUTSIDE, v1 | a0 | a2 | a3 | t0},
        {RETURN_ZERO, 0},
    };
    for (const Case& c : cases) {
        run(c.entry, {BUF, OTHER, 3});
        EXPECT_EQ(changed() & ~c.allowed, 0u) << std::hex << c.entry << " changed " << changed();
    }
    run(BOUNDED_COMPARE, {BUF, OTHER, 3});
    EXPECT_EQ(ctx.gpr[4], BUF);
    EXPECT_EQ(ctx.gpr[5], OTHER);
    EXPECT_EQ(ctx.gpr[6], 3u);
    run(SUBSTRING, {BUF, OTHER});
    EXPECT_EQ(ctx.gpr[5], OTHER);
    // The tokenizer writes a zero over the delimiter it finds, so it gets its own copy of the
    // text. OTHER + 10 is a string holding just the comma.
    poke_string(THIRD, "a12b,3456c");
    run(TOKENIZE, {THIRD, OTHER + 10});
    EXPECT_EQ(changed() & ~(v1 | a0 | a2 | a3 | t0), 0u);
}

TEST_F(Strings, LengthCopyAndAppend)
{
    poke_string(BUF, "");
    EXPECT_EQ(run(LENGTH, {BUF}), 0u);
    poke_string(BUF, "hello");
    EXPECT_EQ(run(LENGTH, {BUF}), 5u);

    poke_string(OTHER, "xyz");
    snapshot_ram();
    EXPECT_EQ(run(COPY, {THIRD, OTHER}), THIRD);
    EXPECT_EQ(peek_string(THIRD), "xyz");
    // Three characters and the terminator, nothing beyond.
    expect_only_changed({{THIRD, 4}});

    poke_string(BUF, "ab");
    EXPECT_EQ(run(APPEND, {BUF, OTHER}), BUF);
    EXPECT_EQ(peek_string(BUF), "abxyz");
}

TEST_F(Strings, BoundedCopyWritesExactlyCountBytes)
{
    poke_string(OTHER, "ab");
    // The filler shows the exact extent of the writes. Count 5 with a two-character source stores
    // a, b and three zeros, so the last zero lands in the low byte of the second word.
    poke_words(BUF, {0xEEEEEEEE, 0xEEEEEEEE});
    EXPECT_EQ(run(BOUNDED_COPY, {BUF, OTHER, 5}), BUF);
    EXPECT_EQ(peek(BUF), 0x00006261u);
    EXPECT_EQ(peek(BUF + 4), 0xEEEEEE00u);

    poke_words(BUF, {0xEEEEEEEE, 0xEEEEEEEE});
    run(BOUNDED_COPY, {BUF, OTHER, 1});
    // With count 1 the source does not end within the count, so no terminator is stored.
    EXPECT_EQ(peek(BUF), 0xEEEEEE61u);
    snapshot_ram();
    run(BOUNDED_COPY, {BUF, OTHER, 0});
    expect_only_changed({});
}

TEST_F(Strings, BoundedAppendAlwaysTerminates)
{
    poke_string(OTHER, "xyz");
    // In little-endian order this is ab, a zero, then one filler byte, so the append starts at
    // offset 2.
    poke_words(BUF, {0xEE006261, 0xEEEEEEEE});
    snapshot_ram();
    EXPECT_EQ(run(BOUNDED_APPEND, {BUF, OTHER, 0}), BUF);
    expect_only_changed({});  // the zero lands on the zero already there
    EXPECT_EQ(peek(BUF), 0xEE006261u);

    // The terminator comes on top of the count: x and y fill offsets 2 and 3, and the zero goes to
    // offset 4, so the buffer needs one byte more than the count.
    run(BOUNDED_APPEND, {BUF, OTHER, 2});
    EXPECT_EQ(peek(BUF), 0x79786261u);
    EXPECT_EQ(peek(BUF + 4), 0xEEEEEE00u);

    poke_words(BUF, {0xEE006261, 0xEEEEEEEE});
    run(BOUNDED_APPEND, {BUF, OTHER, 9});
    EXPECT_EQ(peek_string(BUF), "abxyz");
}

TEST_F(Strings, ComparesGiveSignedByteDifferences)
{
    struct Case {
        const char* a;
        const char* b;
        uint32_t count;
        int32_t plain, bounded;
    };
    // The result is the difference of the first unequal bytes, not just a sign: b against the
    // terminator gives 0x62. Bytes are sign-extended, so 0x80 against 0x01 gives -128 - 1 = -129,
    // where the memory compare would give 1.
    const Case cases[] = {
        {"ab", "a", 5, 0x62, 0x62}, {"", "", 5, 0, 0},         {"\x80", "\x01", 5, -129, -129},
        {"abc", "abd", 2, -1, 0},   {"abc", "abd", 3, -1, -1}, {"zz", "aa", 0, 25, 0},
        {"same", "same", 9, 0, 0},
    };
    for (const Case& c : cases) {
        poke_string(BUF, c.a);
        poke_string(OTHER, c.b);
        EXPECT_EQ(int32_t(run(COMPARE, {BUF, OTHER})), c.plain) << c.a << " / " << c.b;
        EXPECT_EQ(int32_t(run(BOUNDED_COMPARE, {BUF, OTHER, c.count})), c.bounded) << c.a << " / " << c.b;
    }
}

TEST_F(Strings, CharacterSearchesCompareSignExtendedBytesWithTheWholeWord)
{
    // The literal is split because c and b are hexadecimal digits and would otherwise be read as
    // part of the escape.
    poke_string(BUF, "ab\xE9" "cb");
    struct Case {
        uint32_t entry, ch, result;
    };
    // The byte 0xE9 becomes 0xFFFFFFE9 when loaded, so a caller must pass the sign-extended value
    // to find it. The search for 0 finds nothing, as the terminator is not a candidate.
    const Case cases[] = {
        {FIND_CHAR, 'b', BUF + 1},        {FIND_LAST, 'b', BUF + 4},        {FIND_CHAR, 0, 0},
        {FIND_LAST, 0, 0},                {FIND_CHAR, 0xE9, 0},             {FIND_CHAR, 0xFFFFFFE9, BUF + 2},
        {FIND_LAST, 0xFFFFFFE9, BUF + 2}, {FIND_CHAR, 'z', 0},              {FIND_LAST, 0x162, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.entry, {BUF, c.ch}), c.result) << std::hex << c.entry << " " << c.ch;
}

TEST_F(Strings, SubstringSearch)
{
    struct Case {
        const char* text;
        const char* pattern;
        int32_t at;  // -1: not found
    };
    // An empty pattern is found at the start of a non-empty text but not in an empty one. In aab
    // the match begun at offset 0 fails on the second character and the search resumes at offset
    // 1.
    const Case cases[] = {
        {"hello", "lo", 3}, {"hello", "hello!", -1}, {"hello", "", 0}, {"", "", -1}, {"", "a", -1},
        {"aab", "ab", 1},   {"abc", "c", 2},
    };
    for (const Case& c : cases) {
        poke_string(BUF, c.text);
        poke_string(OTHER, c.pattern);
        EXPECT_EQ(run(SUBSTRING, {BUF, OTHER}), c.at < 0 ? 0 : BUF + c.at) << c.text << " / " << c.pattern;
    }
}

TEST_F(Strings, SetSearchAndRuns)
{
    poke_string(BUF, "a12b3456c");
    poke_string(OTHER, "0123456789");
    poke_string(THIRD, "");
    // The result is the longest run anywhere in the text, not the one at its start: the digit runs
    // are 12 and 3456, so 4. Outside the set the runs are single letters, which gives 1.
    EXPECT_EQ(run(RUN_INSIDE, {BUF, OTHER}), 4u);
    EXPECT_EQ(run(RUN_OUTSIDE, {BUF, OTHER}), 1u);
    EXPECT_EQ(run(RUN_INSIDE, {BUF, THIRD}), 0u);
    // With an empty set no character is inside, so the whole text of nine characters is one
    // outside run.
    EXPECT_EQ(run(RUN_OUTSIDE, {BUF, THIRD}), 9u);
    EXPECT_EQ(run(FIND_ANY, {BUF, OTHER}), BUF + 1);
    EXPECT_EQ(run(FIND_ANY, {BUF, THIRD}), 0u);
    EXPECT_EQ(run(FIND_ANY, {THIRD, OTHER}), 0u);
    poke_string(OTHER, "xyz");
    EXPECT_EQ(run(FIND_ANY, {BUF, OTHER}), 0u);
    poke_string(BUF, "ab,,cde,f");
    poke_string(OTHER, ",");
    EXPECT_EQ(run(RUN_OUTSIDE, {BUF, OTHER}), 3u);
    EXPECT_EQ(run(RUN_INSIDE, {BUF, OTHER}), 2u);
}

TEST_F(Strings, TokenizerSavesTheDelimitersOwnAddress)
{
    poke_string(BUF, "ab,cd");
    poke_string(OTHER, ",");
    EXPECT_EQ(run(TOKENIZE, {BUF, OTHER}), BUF);
    EXPECT_EQ(peek_string(BUF), "ab");
    // The saved address is that of the comma, now overwritten with zero, and not of the character
    // after it.
    EXPECT_EQ(peek(TOKEN_POSITION), BUF + 2);

    // The continuation starts on the zero just stored: an empty token, then no position.
    EXPECT_EQ(run(TOKENIZE, {0, OTHER}), BUF + 2);
    EXPECT_EQ(peek(TOKEN_POSITION), 0u);
    EXPECT_EQ(peek_string(BUF + 3), "cd");
}

TEST_F(Strings, TokenizerWithoutADelimiterLeavesNoPosition)
{
    // A stale position from an earlier text must be cleared, or the next continuation would resume
    // in the wrong string.
    poke(TOKEN_POSITION, 0x80101234);
    poke_string(BUF, "abcd");
    poke_string(OTHER, ",;");
    snapshot_ram();
    EXPECT_EQ(run(TOKENIZE, {BUF, OTHER}), BUF);
    EXPECT_EQ(peek(TOKEN_POSITION), 0u);
    // The text itself is not in the list: without a delimiter the tokenizer stores nothing into
    // it.
    expect_only_changed({{TOKEN_POSITION, 4}, {STACK - 24, 24}});
}

TEST_F(Strings, TokenizerContinuingFromNoPositionReturnsZeroAndWritesNothing)
{
    poke_string(0, ",x");  // low RAM that a string at address 0 would reach
    poke_string(OTHER, ",");
    snapshot_ram();
    EXPECT_EQ(run(TOKENIZE, {0, OTHER}), 0u);
    expect_only_changed({{STACK - 24, 24}});
    // The comma is a delimiter, so treating address 0 as text could have overwritten it.
    EXPECT_EQ(peek_byte(0), uint32_t(','));
}

TEST_F(Strings, ReturnZero)
{
    EXPECT_EQ(run(RETURN_ZERO, {7}), 0u);
    EXPECT_EQ(changed(), 0u);
}

} // namespace
