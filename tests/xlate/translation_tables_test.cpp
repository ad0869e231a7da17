/*
 * Checks how translation files become the in-memory tables. Most tests write small TOML files,
 * load them through init or text_xlate_set_language, and then inspect the xlate globals or the
 * text printed to stderr. Together they pin down which records are kept, which language's text is
 * chosen and when replacement is armed. The tables are global, so a test that loads twice sees the
 * state left by its latest load.
 */
#include "xlate_fixture.h"

using namespace xlate_test;

TEST(XlateHex, FormsAndHash)
{
    // An odd last digit is dropped, but a character that is not a hex digit, a space included,
    // empties the whole result.
    EXPECT_EQ(xlate::hex_to_bytes("8a4"), (std::vector<uint8_t>{0x8A}));
    EXPECT_TRUE(xlate::hex_to_bytes("8a4g").empty());
    EXPECT_TRUE(xlate::hex_to_bytes("8a 4").empty());
    EXPECT_EQ(xlate::hex_to_bytes("FFa0"), (std::vector<uint8_t>{0xFF, 0xA0}));
    // Each halfword is stored low byte first: 34 12 reads as 0x1234. Three bytes do not make whole
    // halfwords and yield nothing.
    EXPECT_EQ(xlate::hex_to_halfwords("34127856"), (std::vector<uint16_t>{0x1234, 0x5678}));
    EXPECT_TRUE(xlate::hex_to_halfwords("341278").empty());
    EXPECT_TRUE(xlate::hex_to_halfwords("").empty());
    // Exact values are pinned because the hash is the key of both g_table and the capture
    // inventory; a null pointer is accepted when the length is zero.
    EXPECT_EQ(xlate::source_hash(nullptr, 0), 0x14650fb0739d0383ull);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(xlate::source_hash(abc, 3), 0xe16801510db89efdull);
}

TEST_F(XlateTest, LaterEntriesWinInListingOrderAndSummaryIsExact)
{
    write_file("one.toml", "[[entry]]\nsrc_hex = \"836583588367\"\nen = \"One\"\n");
    write_file("two.toml", "[[entry]]\nsrc_hex = \"836583588367\"\nen = \"Two\"\n"
                           "[[entry]]\nsrc_hex = \"8341\"\nen = \"X\"\nram_addr = 0x80010000\n");
    // Neither this file, with its other extension, nor the directory named sub.toml below may add
    // to the counts.
    write_file("notes.txt", "[[entry]]\nsrc_hex = \"8341\"\nen = \"Z\"\n");
    write_file("broken.toml", "[[entry]\n");
    fs::create_directories(root / "translations" / "sub.toml");
    std::string last;
    // Directory order is unspecified, so the test lists the folder itself to learn which of the
    // two files comes last and should win.
    for (const auto& e : fs::directory_iterator(root / "translations"))
        if (e.path().filename() == "one.toml" || e.path().filename() == "two.toml") last = e.path().filename();
    const std::string out = init("en");
    // The unparsable file is named with the parser's reason and left out of the count.
    ASSERT_EQ(out.rfind("[xlate] skipped", 0), 0u) << out;
    const size_t first_end = out.find('\n');
    const std::string report = out.substr(0, first_end);
    EXPECT_NE(report.find((root / "translations" / "broken.toml").string()), std::string::npos) << report;
    EXPECT_NE(report.find("error"), std::string::npos) << "no reason given: " << report;
    // The count covers records read, not distinct keys: one from one.toml and two from two.toml
    // make 3, though two of them share a source. The ram_addr record also counts as the in-place
    // message.
    EXPECT_EQ(out.substr(first_end + 1),
              "[xlate] loaded 3 entries + 0 glyph-labels + 0 vram-patches + 1 msg-inplace from 2 file(s) in " + dir() +
                  " (lang=en apply=on)\n");
    const uint8_t src[] = {0x83, 0x65, 0x83, 0x58, 0x83, 0x67};
    ASSERT_EQ(xlate::g_table.count(xlate::source_hash(src, 6)), 1u);
    EXPECT_EQ(xlate::g_table[xlate::source_hash(src, 6)].text, last == "one.toml" ? "One" : "Two");
}

TEST_F(XlateTest, TermSpellingsAndSkippedRecords)
{
    // "NONE" in capitals is not recognised and falls back to NUL, whereas "FFFF" in capitals is
    // accepted.
    write_file("t.toml", "[[entry]]\nsrc_hex = \"8341\"\nen = \"a\"\nterm = \"NONE\"\n"
                         "[[entry]]\nsrc_hex = \"8342\"\nen = \"b\"\nterm = \"FFFF\"\n"
                         "[[entry]]\nsrc_hex = \"8343\"\nen = \"c\"\nterm = \"none\"\n"
                         "[[entry]]\nsrc_hex = \"8344\"\nen = \"\"\n"
                         "[[entry]]\nsrc_hex = \"8345g\"\nen = \"e\"\n"
                         "[[entry]]\nen = \"f\"\n"
                         "[[entry]]\nsrc_hex = \"8346\"\nen = \"g\"\nram_addr = 0\n");
    init("en");
    const auto term = [](std::vector<uint8_t> b) { return xlate::g_table.at(xlate::source_hash(b.data(), b.size())).term; };
    EXPECT_EQ(term({0x83, 0x41}), xlate::TERM_NUL);
    EXPECT_EQ(term({0x83, 0x42}), xlate::TERM_FFFF);
    EXPECT_EQ(term({0x83, 0x43}), xlate::TERM_NONE);
    // Kept are 8341, 8342, 8343 and 8346. The records with empty text, bad hex or no src_hex are
    // skipped.
    EXPECT_EQ(xlate::g_table.size(), 4u);
    // A ram_addr of 0 counts as no address: record 8346 loads as an ordinary entry only.
    EXPECT_TRUE(xlate::g_msg_inplace.empty());
}

TEST_F(XlateTest, LanguageFallback)
{
    // An empty fr text drops the record instead of falling back to en; the fallback applies when
    // the key is absent, as for 8342 and the glyph label.
    write_file("t.toml", "[[entry]]\nsrc_hex = \"8341\"\nfr = \"\"\nen = \"a\"\n"
                         "[[entry]]\nsrc_hex = \"8342\"\nen = \"b\"\n"
                         "[[entry]]\nsrc_hex = \"8343\"\nfr = \"c\"\nen = \"C\"\n"
                         "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"8341\"\nen = \"L\"\n");
    init("fr");
    EXPECT_EQ(xlate::g_table.size(), 2u);
    const uint8_t c[] = {0x83, 0x43};
    EXPECT_EQ(xlate::g_table.at(xlate::source_hash(c, 2)).text, "c");
    EXPECT_EQ(xlate::g_glyph_labels.size(), 1u);
    EXPECT_TRUE(xlate::g_apply_armed);

    // Japanese: entries load for capture, fixed patches do not, nothing applies.
    ::testing::internal::CaptureStderr();
    // Changing the language reloads the files, so no second init is needed.
    text_xlate_set_language("jp");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(xlate::g_table.size(), 3u);  // no jp key: every record falls back to en
    EXPECT_TRUE(xlate::g_glyph_labels.empty());
    EXPECT_FALSE(xlate::g_apply_armed);
}

TEST_F(XlateTest, EnvironmentWinsAndSameLanguageDoesNotReload)
{
    write_file("t.toml", "[[entry]]\nsrc_hex = \"8341\"\nen = \"a\"\nde = \"d\"\n");
    setenv("PSX_LANG", "de", 1);
    setenv("PSX_XLATE_CAPTURE", "yes", 1);
    init("en");
    EXPECT_EQ(xlate::g_lang, "de");
    // "yes" does not switch capture on; the value "1" does, further down.
    EXPECT_FALSE(xlate::g_capture_on);
    ::testing::internal::CaptureStderr();
    text_xlate_set_language("fr");  // PSX_LANG still says de
    // No output means no reload: the effective language is still de.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    unsetenv("PSX_LANG");
    ::testing::internal::CaptureStderr();
    // With PSX_LANG gone, a null language becomes the empty one: the entry still loads, but
    // nothing is applied.
    text_xlate_set_language(nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("(lang= apply=off)"), std::string::npos);
    EXPECT_EQ(xlate::g_table.size(), 1u);
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    init("en");
    EXPECT_TRUE(xlate::g_capture_on);
}

TEST_F(XlateTest, MissingOrUnlistableFolder)
{
    fs::remove_all(root / "translations");
    // A missing folder is silent, with no summary line at all.
    EXPECT_EQ(init("en"), "");
    EXPECT_FALSE(xlate::g_apply_armed);
    // A plain file in the folder's place does print a summary, with zero counts and apply=off
    // although the language is en.
    std::ofstream(root / "translations") << "plain file";
    EXPECT_EQ(init("en"), "[xlate] loaded 0 entries + 0 glyph-labels + 0 vram-patches + 0 msg-inplace from 0 file(s) in " +
                              dir() + " (lang=en apply=off)\n");
}

TEST_F(XlateTest, VramPatchBoundsAndGlyphWidth)
{
    // A pixel is 16 bits, or four hex digits, so 24 pixels take 96 digits.
    const std::string px24(24 * 2 * 2, '0');  // 24x1 pixels as hex
    const std::string px25(25 * 2 * 2, '0');
    // The first patch ends exactly at x = 1000 + 24 = 1024 and is kept, using en_hex because it
    // has no fr_hex. The others are dropped: 1000 + 25 passes the right edge, a malformed fr_hex
    // does not fall back to en_hex, 511 + 2 passes row 512, and the last has no x.
    write_file("v.toml", "[[vram_patch]]\nx = 1000\ny = 0\nw = 24\nh = 1\nsrc_hex = \"" + px24 + "\"\nen_hex = \"" +
                             px24 + "\"\n"
                             "[[vram_patch]]\nx = 1000\ny = 0\nw = 25\nh = 1\nsrc_hex = \"" + px25 +
                             "\"\nen_hex = \"" + px25 + "\"\n"
                             "[[vram_patch]]\nx = 0\ny = 0\nw = 24\nh = 1\nsrc_hex = \"" + px24 +
                             "\"\nen_hex = \"" + px24 + "\"\nfr_hex = \"zz\"\n"
                             "[[vram_patch]]\nx = 0\ny = 511\nw = 1\nh = 2\nsrc_hex = \"00000000\"\nen_hex = \"00000000\"\n"
                             "[[vram_patch]]\ny = 0\nw = 1\nh = 1\nsrc_hex = \"0000\"\nen_hex = \"0000\"\n"
                             "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"834183\"\nfr = \"A\"\n"
                             "[[glyph_label]]\naddr = 0x80010010\nsrc_hex = \"834183\"\nwidth = 2\nfr = \"A\"\n"
                             "[[glyph_label]]\naddr = 0\nsrc_hex = \"8341\"\nfr = \"A\"\n");
    init("fr");
    ASSERT_EQ(xlate::g_vram_patches.size(), 1u);
    EXPECT_EQ(xlate::g_vram_patches[0].x, 1000);
    ASSERT_EQ(xlate::g_glyph_labels.size(), 1u);
    // Without a width key the label takes the byte length of its source, here 3. The label with
    // width 2 for three bytes and the one at address 0 are dropped.
    EXPECT_EQ(xlate::g_glyph_labels[0].width, 3u);
}
