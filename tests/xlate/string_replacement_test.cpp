/*
 * Checks how guest strings are recognised, swapped for translated text and recorded. The dispatch
 * tests share one path: write a TOML table, call init, put Shift-JIS bytes in guest RAM, then call
 * text_xlate_on_dispatch with string addresses in the argument registers. A replaced argument ends
 * up pointing at a converted copy below the stack pointer, while an untouched one keeps its
 * address. Guest RAM and the xlate globals outlive a single test, so the fixture resets them.
 */
#include "xlate_fixture.h"

#include "support/hex_text.h"

using namespace xlate_test;

namespace {

constexpr uint32_t STR = 0x80020001;  // preceded by a zero byte
constexpr uint32_t SP = 0x80100000;
constexpr uint32_t COPY0 = 0x800FF700;  // (SP - 0x900) rounded down to 8

// テスト and こんにちは in Shift-JIS.
const std::vector<uint8_t> TESUTO = {0x83, 0x65, 0x83, 0x58, 0x83, 0x67};
const std::vector<uint8_t> KONNICHIWA = {0x82, 0xb1, 0x82, 0xf1, 0x82, 0xc9, 0x82, 0xbf, 0x82, 0xcd};
const std::vector<uint8_t> ANA = {0x83, 0x41, 0x83, 0x69, 0x83, 0x41};  // アナア

// The text is pasted in unescaped: the C++ literal "A\\nB" reaches the parser as a backslash and
// an n, and TOML makes the line feed.
std::string entry(const std::vector<uint8_t>& src, const std::string& en, const char* term = "nul")
{
    return "[[entry]]\nsrc_hex = \"" + hex_of(src) + "\"\nen = \"" + en + "\"\nterm = \"" + term + "\"\n";
}

// Takes the bytes by value, so appending a terminator leaves the shared constants unchanged.
std::vector<uint8_t> with(std::vector<uint8_t> a, std::initializer_list<uint8_t> tail)
{
    a.insert(a.end(), tail);
    return a;
}

}  // namespace

// The letters, digits and punctuation of ASCII against the conversion table.
TEST(XlateTranscode, AsciiTable)
{
    struct Case {
        uint8_t ascii;
        uint16_t code;
    };
    // Characters such as '#', '^' and '~' expect 0x8140, the same code as a space.
    const Case table[] = {
        {0x21, 0x8149}, {0x22, 0x8168}, {0x24, 0x8190}, {0x25, 0x8193}, {0x26, 0x8195}, {0x27, 0x8166},
        {0x28, 0x8169}, {0x29, 0x816A}, {0x2A, 0x8196}, {0x2B, 0x817B}, {0x2C, 0x8143}, {0x2D, 0x817C},
        {0x2E, 0x8144}, {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8183}, {0x3D, 0x8181},
        {0x3E, 0x8184}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5D, 0x816E}, {0x5F, 0x8151},
        {0x23, 0x8140}, {0x5C, 0x8140}, {0x5E, 0x8140}, {0x60, 0x8140}, {0x7B, 0x8140}, {0x7E, 0x8140},
        {0x20, 0x8140}, {'A', 0x8260}, {'Z', 0x8279}, {'a', 0x8281}, {'z', 0x829A}, {'0', 0x824F}, {'9', 0x8258},
    };
    for (const Case& c : table) {
        std::vector<uint8_t> out;
        // Passing false puts the high byte first, so 'A' (0x8260) gives 0x82, 0x60.
        xlate::sj_transcode(std::string(1, static_cast<char>(c.ascii)), out, false);
        EXPECT_EQ(out, (std::vector<uint8_t>{uint8_t(c.code >> 8), uint8_t(c.code)})) << int(c.ascii);
    }
    std::vector<uint8_t> out;
    // Full-width Ａ, a kana, a cut-short sequence.
    xlate::sj_transcode("\xEF\xBC\xA1\xE3\x81\x82\xE3", out, true);
    // Passing true puts the low byte first: the full-width letter, 0x8260, gives 0x60, 0x82. The
    // kana and the dangling lead byte both come out as the blank 0x8140.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x60, 0x82, 0x40, 0x81, 0x40, 0x81}));
}

TEST(XlateRecord, TextRecognition)
{
    // A plain TEST runs without the fixture, so leftovers in guest RAM have to be cleared here.
    std::memset(memory_get_ram_ptr(), 0, GUEST_RAM_BYTES);
    uint8_t out[512];
    uint32_t len = 0;
    xlate::Term term{};
    put_ram(0x80001000, {0x83, 0x41, 'a', 'b', 0});
    EXPECT_TRUE(xlate::sj_read_record(memory_get_ram_ptr(), 0x80001000, out, len, term));
    // The length leaves out the terminator: one double-byte character plus "ab" is 4 bytes.
    EXPECT_EQ(len, 4u);
    // Two ASCII characters alone are too short to pass as text; the three below are accepted.
    put_ram(0x80001100, {'a', 'b', 0});
    EXPECT_FALSE(xlate::sj_read_record(memory_get_ram_ptr(), 0x80001100, out, len, term));
    put_ram(0x80001200, {'a', 'b', 'c', 0xFF, 0xFF});
    EXPECT_TRUE(xlate::sj_read_record(memory_get_ram_ptr(), 0x80001200, out, len, term));
    EXPECT_EQ(term, xlate::TERM_FFFF);
    // 512 bytes would fill the whole output buffer with no terminator among them, so the record is
    // refused.
    std::vector<uint8_t> longtext(512, 'a');
    put_ram(0x80002000, longtext);
    EXPECT_FALSE(xlate::sj_read_record(memory_get_ram_ptr(), 0x80002000, out, len, term));
    // This address lies 8 MB above 0x80000000, beyond the 2 MB of guest RAM.
    EXPECT_FALSE(xlate::sj_read_record(memory_get_ram_ptr(), 0x80800000, out, len, term));
}

TEST_F(XlateTest, LineFeedAndTerminators)
{
    // The first two entries have the same text and the default "nul" term, so any difference
    // between their copies comes from the terminator found in RAM.
    write_file("t.toml", entry(TESUTO, "A\\nB") + entry(KONNICHIWA, "A\\nB") + entry(ANA, "Hi", "none"));
    init("en");
    put_ram(STR, with(TESUTO, {0}));
    put_ram(STR + 0x100, with(KONNICHIWA, {0xFF, 0xFF}));
    CPUState cpu = make_cpu(SP, {STR});
    text_xlate_on_dispatch(cpu, 0x80030000);
    EXPECT_EQ(cpu.gpr[4], COPY0);
    // In a NUL-terminated string the line feed is dropped, leaving A and B side by side.
    EXPECT_EQ(get_ram(COPY0, 5), (std::vector<uint8_t>{0x82, 0x60, 0x82, 0x61, 0x00}));
    EXPECT_EQ(get_ram(STR, 6), TESUTO);

    cpu = make_cpu(SP, {STR + 0x100});
    text_xlate_on_dispatch(cpu, 0x80030000);
    // In a string ended by 0xFF 0xFF the line feed becomes 0xFE 0xFF, and the copy ends with 0xFF
    // 0xFF although its entry says "nul".
    EXPECT_EQ(get_ram(cpu.gpr[4], 8), (std::vector<uint8_t>{0x82, 0x60, 0xFE, 0xFF, 0x82, 0x61, 0xFF, 0xFF}));

    put_ram(STR + 0x200, with(ANA, {0}));
    // Filling the copy area with 0xEE proves that the closing zero is written, even for an entry
    // whose term is "none".
    put_ram(COPY0, std::vector<uint8_t>(16, 0xEE));
    cpu = make_cpu(SP, {STR + 0x200});
    text_xlate_on_dispatch(cpu, 0x80030000);
    EXPECT_EQ(get_ram(cpu.gpr[4], 5), (std::vector<uint8_t>{0x82, 0x67, 0x82, 0x89, 0x00}));
    EXPECT_EQ(xlate::g_hits.load(), 3u);
}

TEST_F(XlateTest, LittleEndianSwitch)
{
    // Set before init; the fixture's SetUp unsets it again for the next test.
    setenv("PSX_XLATE_LE", "1", 1);
    write_file("t.toml", entry(TESUTO, "AB"));
    init("en");
    put_ram(STR, with(TESUTO, {0}));
    CPUState cpu = make_cpu(SP, {STR});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(get_ram(COPY0, 5), (std::vector<uint8_t>{0x60, 0x82, 0x61, 0x82, 0x00}));
}

TEST_F(XlateTest, StackPointerFloorAndSizeLimit)
{
    // 'A' takes two bytes once converted, so 256 letters just fit and the 257 of the third entry
    // need 514 bytes, which is too long.
    const std::string t256(256, 'A');  // 512 bytes converted
    write_file("t.toml", entry(TESUTO, "Hi") + entry(KONNICHIWA, t256) + entry(ANA, t256 + "A"));
    init("en");
    put_ram(STR, with(TESUTO, {0}));
    put_ram(STR + 0x100, with(KONNICHIWA, {0}));
    put_ram(STR + 0x200, with(ANA, {0}));
    // One below the lowest accepted stack pointer: the argument keeps its address. At 0x80001000
    // the copy goes to 0x80001000 - 0x900 = 0x80000700.
    CPUState cpu = make_cpu(0x80000FFF, {STR});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], STR);
    cpu = make_cpu(0x80001000, {STR});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], 0x80000700u);
    cpu = make_cpu(SP, {STR + 0x100});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], COPY0);
    // The 512 text bytes end at COPY0 + 511, so the terminator sits just after them.
    EXPECT_EQ(get_ram(COPY0 + 512, 1)[0], 0x00);
    cpu = make_cpu(SP, {STR + 0x200});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], STR + 0x200);
}

TEST_F(XlateTest, ScratchCopiesAreNotExaminedAgain)
{
    write_file("t.toml", entry(TESUTO, "Hi") + entry(KONNICHIWA, "Yo"));
    init("en");
    put_ram(STR, with(TESUTO, {0}));
    CPUState cpu = make_cpu(SP, {STR});
    text_xlate_on_dispatch(cpu, 0);
    ASSERT_EQ(cpu.gpr[4], COPY0);
    // Both addresses hold a string that has an entry. The one 10 bytes into the earlier copy's
    // area is ignored although "Hi" itself is shorter, while the one at 516 is outside that area
    // and gets replaced.
    put_ram(COPY0 + 10, with(KONNICHIWA, {0}));
    put_ram(COPY0 + 516, with(KONNICHIWA, {0}));
    // The higher stack pointer puts new copies 0x10000 above COPY0, clear of the strings under
    // test.
    cpu = make_cpu(SP + 0x10000, {COPY0 + 10, COPY0 + 516});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], COPY0 + 10);
    EXPECT_NE(cpu.gpr[5], COPY0 + 516);
}

TEST_F(XlateTest, ControlBytesBlockReplacementUnlessAllowed)
{
    // The 0x01 between the two characters blocks replacement when the string ends in NUL, but not
    // when it ends in 0xFF 0xFF.
    const std::vector<uint8_t> with_ctrl = {0x83, 0x65, 0x01, 0x83, 0x58};
    write_file("t.toml", entry(with_ctrl, "Hi"));
    init("en");
    put_ram(STR, with(with_ctrl, {0}));
    put_ram(STR + 0x100, with(with_ctrl, {0xFF, 0xFF}));
    CPUState cpu = make_cpu(SP, {STR, STR + 0x100});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], STR);
    // The skipped first argument uses up no scratch space, so the second one gets the first slot.
    EXPECT_EQ(cpu.gpr[5], COPY0);

    // The reset drops the loaded tables, so init has to run again; the string at STR is still in
    // guest RAM.
    xlate::reset_for_tests();
    setenv("PSX_XLATE_ALLOW_NUL", "1", 1);
    init("en");
    cpu = make_cpu(SP, {STR});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], COPY0);
}

// Each translated argument gets its own copy below the previous one.
TEST_F(XlateTest, SeveralTranslatedArgumentsInOneCall)
{
    // The second entry asks for "ffff" while its string in RAM ends in NUL; the copy is then
    // closed with 0xFF 0xFF.
    write_file("t.toml", entry(TESUTO, "One") + entry(KONNICHIWA, "Two", "ffff") + entry(ANA, "Three"));
    init("en");
    put_ram(STR, with(TESUTO, {0}));
    put_ram(STR + 0x100, with(KONNICHIWA, {0}));
    put_ram(STR + 0x200, with(ANA, {0}));
    for (int args = 2; args <= 3; ++args) {
        CPUState cpu = args == 2 ? make_cpu(SP, {STR, STR + 0x100}) : make_cpu(SP, {STR, STR + 0x100, STR + 0x200});
        text_xlate_on_dispatch(cpu, 0);
        EXPECT_EQ(cpu.gpr[4], COPY0);
        EXPECT_EQ(get_ram(cpu.gpr[4], 7), (std::vector<uint8_t>{0x82, 0x6e, 0x82, 0x8e, 0x82, 0x85, 0x00}));
        // Same as gpr[5] + 8 <= gpr[4]: the 8 bytes of "Two" with its terminator must end at or
        // before the first copy.
        EXPECT_LT(cpu.gpr[5] + 8, cpu.gpr[4] + 1);
        EXPECT_EQ(cpu.gpr[5] % 8, 0u);
        EXPECT_EQ(get_ram(cpu.gpr[5], 8), (std::vector<uint8_t>{0x82, 0x73, 0x82, 0x97, 0x82, 0x8f, 0xFF, 0xFF}));
        if (args == 3) {
            // "Three" takes 10 bytes plus a zero, so a gap of 12 rules out an overlap with the
            // second copy.
            EXPECT_LE(cpu.gpr[6] + 12, cpu.gpr[5]);
            EXPECT_EQ(get_ram(cpu.gpr[6], 11),
                      (std::vector<uint8_t>{0x82, 0x73, 0x82, 0x88, 0x82, 0x92, 0x82, 0x85, 0x82, 0x85, 0x00}));
        }
    }
    // At the lowest stack the first copy sits on the floor; the next keeps its string.
    CPUState cpu = make_cpu(0x80001000, {STR, STR + 0x100});
    text_xlate_on_dispatch(cpu, 0);
    EXPECT_EQ(cpu.gpr[4], 0x80000700u);
    EXPECT_EQ(cpu.gpr[5], STR + 0x100);
}

TEST_F(XlateTest, CaptureInventory)
{
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    write_file("t.toml", entry(TESUTO, "Hi"));
    init("jp");
    put_ram(STR, with(TESUTO, {0}));
    put_ram(STR + 0x100, with(KONNICHIWA, {0xFF, 0xFF}));
    put_ram(STR + 0x200, {'a', 'b', 'c', 'd', 0});
    for (int i = 0; i < 2; ++i) {
        // The ASCII string and the pointer into the middle of the first string add no records,
        // which leaves two in the inventory.
        CPUState cpu = make_cpu(SP, {STR, STR + 0x100, STR + 0x200, STR + 2});
        text_xlate_on_dispatch(cpu, 0x80030000 + i);
        EXPECT_EQ(cpu.gpr[4], STR);  // jp applies nothing
    }
    ASSERT_EQ(xlate::g_inv.size(), 2u);
    // Records are keyed by the hash of the text bytes without their terminator.
    const auto& rec = xlate::g_inv.at(xlate::source_hash(TESUTO.data(), TESUTO.size()));
    EXPECT_EQ(rec.count, 2u);
    // The second pass overwrites the pc of the first, 0x80030000, while the count goes up to 2.
    EXPECT_EQ(rec.pc, 0x80030001u);
    EXPECT_EQ(rec.ra, 0x80012345u);
    // Set because an entry for this text is loaded, even though jp does not apply it.
    EXPECT_TRUE(rec.translated);
    EXPECT_EQ(xlate::g_inv.at(xlate::source_hash(KONNICHIWA.data(), KONNICHIWA.size())).term, xlate::TERM_FFFF);
}

TEST_F(XlateTest, CaptureInventoryIsBounded)
{
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    init("jp");
    // Distinct strings: アア followed by two varying kana.
    for (uint32_t i = 0; i <= xlate::CAPTURE_MAX_RECORDS; ++i) {
        // Writes i in base 60 over the last three trail bytes, so no two strings are equal: 61
        // gives 0x41, 0x41, 0x40. The low digits stay within 0x40 to 0x7B.
        put_ram(STR, {0x83, 0x41, 0x83, 0x41, 0x83, uint8_t(0x40 + i % 60), 0x83, uint8_t(0x40 + i / 60 % 60),
                      0x83, uint8_t(0x40 + i / 3600), 0});
        CPUState cpu = make_cpu(SP, {STR});
        text_xlate_on_dispatch(cpu, 0);
    }
    // The loop offers one string more than the limit, and that last one is not stored.
    EXPECT_EQ(xlate::g_inv.size(), xlate::CAPTURE_MAX_RECORDS);
    // The string for i = 0 again: a full inventory still counts texts it already knows.
    put_ram(STR, {0x83, 0x41, 0x83, 0x41, 0x83, 0x40, 0x83, 0x40, 0x83, 0x40, 0});
    CPUState cpu = make_cpu(SP, {STR});
    text_xlate_on_dispatch(cpu, 0);
    const std::vector<uint8_t> first = {0x83, 0x41, 0x83, 0x41, 0x83, 0x40, 0x83, 0x40, 0x83, 0x40};
    EXPECT_EQ(xlate::g_inv.at(xlate::source_hash(first.data(), first.size())).count, 2u);
}
