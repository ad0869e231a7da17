/*
 * Checks the text and name formats the overlay cache is built on, without loading a library. The
 * manifest tests go from text through manifest_parse_text to ParsedManifest, and then to
 * man_structurally_valid, which applies rules the parser leaves open. The range tests compute CRCs
 * and examine branch delay slots over a small RAM image. The last group covers library names, tier
 * folders, sidecar files and the resident marker. Most refusal cases change one thing in otherwise
 * valid input, so that a failure points to a single rule.
 */
#include "cdrom/cdrom.h"
#include "overlays/overlay_manifest.h"
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Lets a test ask just for acceptance: without m the result goes into a temporary. The error text
// is dropped either way.
bool parses(const std::string& text, ParsedManifest* m = nullptr)
{
    ParsedManifest tmp;
    std::string error;
    return manifest_parse_text(text, m ? m : &tmp, &error);
}

// A complete valid function with one range of 0x10 bytes. Cases that add lines to it are refused,
// or accepted, because of those lines alone.
const std::string kFunc = "F 80010000 1234abcd\nR 80010000 10\n";

TEST(RangesManifest, ParsesFunctionsPairAndProvenance)
{
    ParsedManifest m;
    // Also covers loose formatting: one CRLF line end among plain ones, a trailing space after a
    // field, and a last line without a newline. The entry A0010000 is stored as 0x80010000, so it
    // matches the R line written with 80010000.
    ASSERT_TRUE(parses("# corvantis overlay provenance hosted-v1\r\nP 00000000DEADBEEF\n"
                       "F A0010000 1 \nR 80010000 8\nR 80020000 4\n" +
                           std::string("# note\nF 80030000 2\nR 80030000 4"),
                       &m));
    ASSERT_EQ(m.funcs.size(), 2u);
    EXPECT_EQ(m.funcs[0].entry, 0x80010000u);  // bits 29-31 dropped, KSEG0 bit set
    EXPECT_EQ(m.funcs[0].nranges, 2);
    EXPECT_EQ(m.funcs[1].crc, 2u);
    EXPECT_TRUE(m.has_pair);
    EXPECT_EQ(m.pair_id, 0xDEADBEEFull);
    EXPECT_EQ(m.provenance, MANIFEST_PROVENANCE_HOSTED);
}

TEST(RangesManifest, RefusesMalformedInput)
{
    const std::string long_comment = "#" + std::string(128, 'x') + "\n";
    const std::string cases[] = {
        "",                                              // no functions
        "# only a comment\n",                            // no functions
        kFunc + "R 80010010 0\n",                        // zero length
        "P 0x10\n" + kFunc,                              // 0x prefix
        "P 11111111111111111\n" + kFunc,                 // 17 digits
        "P 1\nP 1\n" + kFunc,                            // second pair line
        long_comment + kFunc,                            // 129 bytes before the end
        kFunc + "F 00010000 5\nR 80010000 4\n",          // entries collide in bits 0-28
        kFunc + "F 80040000 5\nR 00040000 4\n",          // last function without KSEG0 start
        kFunc + "F 80040000 5\n",                        // function without ranges
        kFunc + "F 80040000 5 junk\nR 80040000 4\n",     // trailing text
        kFunc + "F 80040000\nR 80040000 4\n",            // missing field
        std::string("F 80010000 1\x80\nR 80010000 4\n"), // non-ASCII byte
        kFunc + "F 80050000 1\nR 80040000 8\n",          // entry outside its ranges
    };
    for (const std::string& text : cases) EXPECT_FALSE(parses(text)) << text;
    std::string seventeen = "F 80010000 1\n";
    // The decimal numbers are read as hex, giving distinct starts 80010000, 80010010 and so on up
    // to 80010160. With 4 bytes each they do not overlap and the entry is covered, so the number
    // of ranges is what gets the text refused.
    for (int i = 0; i < 17; ++i) seventeen += "R " + std::to_string(80010000 + i * 10) + " 4\n";
    EXPECT_FALSE(parses(seventeen));
}

TEST(RangesManifest, ToleratesQuirksTheFormatAllows)
{
    ParsedManifest m;
    ASSERT_TRUE(parses("R 80000000 4\r\n" + kFunc + "Fx not a record\n", &m));  // range before F ignored
    EXPECT_EQ(m.funcs.size(), 1u);
    ASSERT_TRUE(parses("F 80010000 1234abcd\r\nR 80010000 10\r\n", &m));
    EXPECT_EQ(m.funcs[0].len[0], 0x10u);
    // A non-KSEG0 range start in an earlier function passes the parser but not the structural check.
    ASSERT_TRUE(parses("F 80040000 5\nR 00040000 4\n" + kFunc, &m));
    EXPECT_EQ(man_structurally_valid(m.funcs[0]), 0);
    EXPECT_EQ(man_structurally_valid(m.funcs[1]), 1);
    // A repeated provenance header turns it to "other".
    ASSERT_TRUE(parses("# corvantis overlay provenance hosted-v1\n# corvantis overlay provenance hosted-v1\n" + kFunc,
                       &m));
    EXPECT_EQ(m.provenance, MANIFEST_PROVENANCE_OTHER);
    ASSERT_TRUE(parses("# corvantis overlay provenance orphan-v1\n" + kFunc, &m));
    EXPECT_EQ(m.provenance, MANIFEST_PROVENANCE_ORPHAN);
}

TEST(RangesManifest, StructuralCheck)
{
    ManifestFunction f;
    f.valid = 1;
    // The entry is the second word of an 8-byte range, so it need not be the range start. Each
    // case below copies this valid function and breaks one rule.
    f.entry = 0x80010004;
    f.nranges = 1;
    f.start[0] = 0x80010000;
    f.len[0] = 8;
    EXPECT_EQ(man_structurally_valid(f), 1);
    ManifestFunction g = f;
    g.len[0] = 6;  // misaligned length
    EXPECT_EQ(man_structurally_valid(g), 0);
    g = f;
    g.entry = 0x80010008;  // entry word not covered
    EXPECT_EQ(man_structurally_valid(g), 0);
    g = f;
    g.nranges = 2;
    g.start[1] = 0x80010004;  // overlaps the first range
    g.len[1] = 4;
    EXPECT_EQ(man_structurally_valid(g), 0);
    g = f;
    // The range would end at 0x200004, four bytes past the end of RAM. The entry moves along with
    // it, so it stays covered and the end of the range is the rule being tested.
    g.start[0] = 0x801FFFFC;
    g.len[0] = 8;  // runs past 2 MiB
    g.entry = 0x801FFFFC;
    EXPECT_EQ(man_structurally_valid(g), 0);
}

TEST(RangesManifest, FileErrorsNameTheFile)
{
    ParsedManifest m;
    std::string error;
    EXPECT_FALSE(manifest_parse_file("/nonexistent/x.ranges", &m, &error));
    EXPECT_NE(error.find("/nonexistent/x.ranges"), std::string::npos);
}

// Two MiB of zeroed RAM; zero is also the NOP word, so addresses not written read as NOP. put
// stores words low byte first, and the address is an offset into RAM without the KSEG0 bit.
struct Ram {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(0x200000);
    void put(uint32_t a, uint32_t w)
    {
        for (int i = 0; i < 4; ++i) bytes[a + i] = uint8_t(w >> (8 * i));
    }
};

// BAD_REGIMM has opcode 1 and an rt field of 2, which the delay slot check does not accept as a
// branch form.
constexpr uint32_t NOP = 0, ADDIU = 0x24420001, JR_RA = 0x03E00008, BEQ = 0x10000003, BAD_REGIMM = 0x04020000;

TEST(RangeChecks, CrcIsOneStreamOverTheRanges)
{
    Ram ram;
    for (int i = 0; i < 16; ++i) ram.bytes[0x10000 + i] = uint8_t(i * 7);
    uint32_t start[2] = {0x80010000, 0x80010008}, len[2] = {8, 8};
    // Two adjacent 8-byte ranges give the CRC of one 16-byte block: the state carries over from
    // range to range instead of restarting.
    EXPECT_EQ(ranges_crc(ram.bytes.data(), start, len, 2), crc32_compute(&ram.bytes[0x10000], 16));
}

TEST(RangeChecks, DelaySlotRule)
{
    // Twelve bytes hold the three words of each case. A jump in the last word has its delay slot
    // at 0x1000C, outside the range and so not covered by the CRC.
    uint32_t start[1] = {0x80010000}, len[1] = {12};
    struct Case {
        uint32_t w0, w1, w2;
        int expect;
    } cases[] = {
        {ADDIU, JR_RA, NOP, 1},        // jump with its delay slot inside
        {ADDIU, NOP, JR_RA, 0},        // delay slot past the range
        {JR_RA, BEQ, NOP, 0},          // branch in a delay slot
        {BAD_REGIMM, NOP, NOP, 0},     // REGIMM with an unknown rt
        {0x50000000, NOP, NOP, 0},     // opcode 20
        {0x45000000, NOP, NOP, 0},     // coprocessor branch
    };
    for (const Case& c : cases) {
        Ram ram;
        ram.put(0x10000, c.w0);
        ram.put(0x10004, c.w1);
        ram.put(0x10008, c.w2);
        EXPECT_EQ(ranges_delay_slots_hashed(ram.bytes.data(), start, len, 1), c.expect) << std::hex << c.w0;
    }
    // Without RAM there is nothing to examine, and the answer is 0, the same as for a failed
    // check.
    EXPECT_EQ(ranges_delay_slots_hashed(nullptr, start, len, 1), 0);
}

TEST(CacheNames, NameGrammar)
{
    uint32_t region = 0, second = 0;
    EXPECT_EQ(psx_overlay_cache_name_parse("00010000_ABCDEF01.so", &region, &second), 1);
    EXPECT_EQ(region, 0x10000u);
    EXPECT_EQ(second, 0xABCDEF01u);
    // A third field of eight digits and lower-case hex are both allowed. Either output pointer may
    // be null, here the one for the second field.
    EXPECT_EQ(psx_overlay_cache_name_parse("0001f000_abcdef01_0000000a.so", &region, nullptr), 1);
    EXPECT_EQ(region, 0x1F000u);
    // Each name breaks one part of the grammar: the case of the extension, a field of seven or
    // nine digits, a non-hex letter, the separator, a bad third field, and another extension.
    for (const char* bad : {"00010000_ABCDEF01.SO", "0010000_ABCDEF01.so", "000100000_ABCDEF01.so",
                            "0001000g_ABCDEF01.so", "00010000-ABCDEF01.so", "00010000_ABCDEF01_0000000x.so",
                            "00010000_ABCDEF01.dll"})
        EXPECT_EQ(psx_overlay_cache_name_parse(bad, nullptr, nullptr), 0) << bad;
    EXPECT_EQ(psx_overlay_cache_name_parse(nullptr, nullptr, nullptr), 0);
}

TEST(CacheNames, FoldersAndSidecars)
{
    // The full path is spelled out because libraries are looked up by it; a change in any part
    // would make existing cache folders unreachable.
    EXPECT_EQ(overlay_tier_dir("/c", "GAME", "gcc", 0x1234abcd), "/c/GAME/gcc/linux-x64/cg10_a4319b6f_gc1234abcd_f0");
    EXPECT_EQ(overlay_abi_marker_path("/t"), "/t/.abi_00000015.ok");
    EXPECT_EQ(overlay_sidecar_path("/t/a.so", ".ranges"), "/t/a.ranges");
    // A path that does not end in ".so" has no sidecar, which is reported as an empty string.
    EXPECT_EQ(overlay_sidecar_path("/t/a.dll", ".ranges"), "");
    EXPECT_EQ(path_component_eq("/c/GAME/gcc/x", "gcc"), 1);
    // The component has to match as a whole, so "gcc" is not found in "gccx".
    EXPECT_EQ(path_component_eq("/c/GAME/gccx/x", "gcc"), 0);
}

TEST(CacheNames, ResidentMarkerMustLieInFirst255Bytes)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("corv_resident_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Writes pad spaces followed by the 32-byte marker. Padding of 223 ends the marker exactly at
    // byte 255, and 250 ends it at byte 282.
    auto write = [&](const char* name, size_t pad) {
        FILE* f = fopen((dir / name).c_str(), "wb");
        std::string text = std::string(pad, ' ') + "corvantis bios resident shard v1";
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        return (dir / name).string();
    };
    write("in.resident", 223);   // marker ends at byte 255
    write("out.resident", 250);  // marker ends past byte 255
    // The argument is a library path, but what gets read is the ".resident" file beside it. No
    // in.so is ever created, so the library itself need not exist; without a ".resident" file the
    // answer is 0.
    EXPECT_EQ(cache_path_is_bios_resident((dir / "in.so").c_str()), 1);
    EXPECT_EQ(cache_path_is_bios_resident((dir / "out.so").c_str()), 0);
    EXPECT_EQ(cache_path_is_bios_resident((dir / "none.so").c_str()), 0);
    fs::remove_all(dir);
}

}  // namespace
