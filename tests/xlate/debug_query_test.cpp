/*
 * Checks the JSON answers of text_xlate_debug_json, mostly through the fixture's query helper. The
 * tests set up a translation file, strings in guest RAM or both, then compare or search the text
 * that comes back. Strings enter the inventory through capture_at, which runs one dispatch with
 * the string's address in the CPU state; the capturing tests set PSX_XLATE_CAPTURE before init.
 * The last two tests call the function directly with a fixed buffer to see where a listing too
 * long for it stops.
 */
#include "xlate_fixture.h"

#include "gpu/gpu.h"

using namespace xlate_test;

namespace {

constexpr uint32_t STR = 0x80020001;
constexpr uint32_t SP = 0x80100000;

// The dispatch address 0x80030000 comes back as the record's pc, and addr as its addr.
void capture_at(uint32_t addr, const std::vector<uint8_t>& bytes)
{
    put_ram(addr, bytes);
    CPUState cpu = make_cpu(SP, {addr});
    text_xlate_on_dispatch(cpu, 0x80030000);
}

}  // namespace

TEST_F(XlateTest, StatsAndEmptyLists)
{
    write_file("t.toml", "[[entry]]\nsrc_hex = \"8341\"\nen = \"A\"\n");
    init("en");
    EXPECT_EQ(query(nullptr),
              "{\"lang\":\"en\",\"apply\":true,\"capture\":false,\"table_entries\":1,\"distinct_captured\":0,"
              "\"calls\":0,\"hits\":0,\"glyph_labels\":0,\"glyph_patched\":0,\"glyph_pending\":0,"
              "\"vram_patches\":0,\"vram_applied\":0,\"msg_inplace\":0,\"msg_inplace_patched\":0,"
              "\"msg_inplace_pending\":0}");
    EXPECT_EQ(query("todo"), "[]");
    EXPECT_EQ(query("glyph"), "[]");
    EXPECT_EQ(query("reload"), "{\"reloaded\":true,\"entries\":1}");
    // A null buffer and a size of zero both give length 0, and the byte in small must keep its
    // value, so nothing is written.
    char small[1] = {'x'};
    EXPECT_EQ(text_xlate_debug_json("stats", nullptr, 10), 0);
    EXPECT_EQ(text_xlate_debug_json("stats", small, 0), 0);
    EXPECT_EQ(small[0], 'x');
}

TEST_F(XlateTest, VpatchAndGlyphListings)
{
    write_file("v.toml", "[[vram_patch]]\nx = 1\ny = 2\nw = 1\nh = 1\nsrc_hex = \"0000\"\nen_hex = \"0100\"\n"
                         "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"0102\"\nen = \"Hi\"\n");
    init("jp");
    EXPECT_EQ(query("vpatch"), "{\"applied_now\":0,\"patches\":[]}");
    ::testing::internal::CaptureStderr();
    // The patch list was still empty under jp; the switch to en fills it.
    text_xlate_set_language("en");
    ::testing::internal::GetCapturedStderr();
    gpu_init();
    // The pixel gets the patch's source value 0 and no upload is reported, so the query has to
    // apply the patch itself to answer applied_now 1.
    gr_vram_write(1, 2, 0);
    EXPECT_EQ(query("vpatch"), "{\"applied_now\":1,\"patches\":[{\"x\":1,\"y\":2,\"w\":1,\"h\":1,\"applied\":1}]}");
    EXPECT_EQ(query("glyph"), "[{\"addr\":\"80010000\",\"width\":2,\"patched\":false,\"en\":\"Hi\"}]");
}

// The label text comes from the translation file: quotes and line ends in it are escaped.
TEST_F(XlateTest, GlyphLabelTextIsEscaped)
{
    write_file("g.toml", "[[glyph_label]]\naddr = 0x80010000\nsrc_hex = \"0102\"\nen = \"say \\\"hi\\\"\\n\\\\\"\n");
    init("en");
    EXPECT_EQ(query("glyph"), "[{\"addr\":\"80010000\",\"width\":2,\"patched\":false,"
                              "\"en\":\"say \\\"hi\\\"\\u000A\\\\\"}]");
}

TEST_F(XlateTest, InventoryListing)
{
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    write_file("t.toml", "[[entry]]\nsrc_hex = \"836583588367\"\nen = \"Hi\"\n");
    init("jp");
    capture_at(STR, {0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0});
    // This string ends in FF FF, reported as term ffff. len and hex leave the terminator out: the
    // first string takes 7 bytes with its nul and has len 6.
    capture_at(STR + 0x100, {0x83, 0x41, 0x83, 0x42, 0x83, 0x43, 0xFF, 0xFF});
    // With a capital S the name gets the inventory array, not the stats object, so the match is
    // case-sensitive.
    const std::string all = query("Stats");
    EXPECT_EQ(all.front(), '[');
    EXPECT_NE(all.find("\"addr\":\"80020001\",\"pc\":\"80030000\",\"ra\":\"80012345\",\"len\":6,\"count\":1,"
                       "\"term\":\"nul\",\"xl\":true,\"hex\":\"836583588367\"}"),
              std::string::npos);
    EXPECT_NE(all.find("\"term\":\"ffff\",\"xl\":false,\"hex\":\"834183428343\"}"), std::string::npos);
    EXPECT_EQ(all.find("},{") != std::string::npos, true);
    const std::string todo = query("todo");
    EXPECT_EQ(todo.find("836583588367"), std::string::npos);
    EXPECT_NE(todo.find("834183428343"), std::string::npos);
}

TEST_F(XlateTest, LongCaptureKeepsNinetySixBytes)
{
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    init("jp");
    std::vector<uint8_t> s;
    // 60 two-byte codes make 120 bytes. len reports all 120, while hex stops after 96 bytes, which
    // are 192 digits.
    for (int i = 0; i < 60; ++i) s.insert(s.end(), {0x83, 0x41});
    s.push_back(0);
    capture_at(STR, s);
    const std::string out = query("all");
    EXPECT_NE(out.find("\"len\":120,"), std::string::npos);
    const size_t hex = out.find("\"hex\":\"") + 7;
    EXPECT_EQ(out.find('"', hex) - hex, 192u);
}

TEST_F(XlateTest, InventoryListingKeepsItsBudget)
{
    setenv("PSX_XLATE_CAPTURE", "1", 1);
    init("jp");
    for (uint32_t i = 0; i < 40; ++i) {
        std::vector<uint8_t> s;
        // The second byte runs from 0x40 to 0x67, so the 40 strings are distinct. At 192 hex
        // digits each they need over 7680 characters, far more than the buffer holds.
        for (int k = 0; k < 48; ++k) s.insert(s.end(), {0x83, uint8_t(0x40 + i)});
        s.push_back(0);
        capture_at(STR + i * 0x100, s);
    }
    // The fill is not zero, so the string read back ends at a terminator the call wrote, and its
    // size can be checked against n.
    std::vector<char> buf(4096, '\x7f');
    const int32_t n = text_xlate_debug_json("all", buf.data(), 4096);
    const std::string out(buf.data());
    EXPECT_EQ(n, static_cast<int32_t>(out.size()));
    EXPECT_EQ(out.back(), ']');
    // No record begins at or past 4096 - 511 bytes.
    EXPECT_LT(out.rfind("{\"hash\""), 3585u);
    // A listing that gave up early would fail here: it must pass 3185 characters, one record's
    // room below the limit.
    EXPECT_GT(out.size(), 3585u - 400u);
}

// Long listings stop before their margin and stay well-formed.
TEST_F(XlateTest, VpatchAndGlyphListingsKeepTheirBudget)
{
    std::string toml;
    for (int i = 0; i < 200; ++i) {
        toml += "[[vram_patch]]\nx = " + std::to_string(i) + "\ny = 0\nw = 1\nh = 1\nsrc_hex = \"0000\"\nen_hex = \"0100\"\n";
        char addr[16];
        std::snprintf(addr, sizeof addr, "0x%08X", 0x80010000u + i * 16);
        toml += "[[glyph_label]]\naddr = " + std::string(addr) + "\nsrc_hex = \"0102\"\nen = \"Hi\"\n";
    }
    write_file("v.toml", toml);
    init("jp");
    ::testing::internal::CaptureStderr();
    text_xlate_set_language("en");
    ::testing::internal::GetCapturedStderr();
    // margin is the space at the buffer's end in which no further record may start. last is the
    // closing character: vpatch answers with an object, glyph with an array.
    struct Case {
        const char* query;
        const char* record;
        size_t margin;
        char last;
    };
    const Case cases[] = {{"vpatch", "{\"x\":", 159, '}'}, {"glyph", "{\"addr\":", 255, ']'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<char> buf(2048, '\x7f');
        const int32_t n = text_xlate_debug_json(c.query, buf.data(), 2048);
        const std::string out(buf.data());
        EXPECT_EQ(n, static_cast<int32_t>(out.size()));
        EXPECT_EQ(out.back(), c.last);
        // The last record's separator starts before the margin.
        EXPECT_LT(out.rfind(c.record) - 1, 2048u - c.margin);
        // The lower bound shows the listing was cut by its margin and not sooner: for vpatch the
        // last separator lies before 1889 and the text is longer than 1689.
        EXPECT_GT(out.size(), 2048u - c.margin - 200u);
    }
}
