/*
 * Tests load_bios_config, which turns a TOML profile into a BiosConfig, and the search that finds
 * a ROM when the configured file is absent. The BiosProfiles fixture writes a text to one profile
 * file in a temporary project and loads it from disk; error_of does the same and hands back the
 * exception text, so bad profiles can be checked by their message. Valid profiles are checked
 * field by field, with relative paths expected under the project root. The remaining tests call
 * bios_model_token and resolve_bios_rom directly, the last one in a child process.
 */
#include "config/config.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace CorvantisV4;

namespace {

// Together with RECOMPILER this makes a profile that loads without errors. In TOML a bare key
// belongs to the table opened last, so text appended to PROGRAM has to start with a header.
const std::string PROGRAM = "[program]\nname = \"ZozoDIRA\"\nrom = \"bios/zozodira.bin\"\n"
                            "load_address = \"0xBFC00000\"\ntext_size = \"0x80000\"\n";
const std::string RECOMPILER = "[recompiler]\nseeds = \"seeds/bios.txt\"\n";

class BiosProfiles : public ::testing::Test {
protected:
    // Puts a .gitignore in the temp root. The tests expect this folder, not profiles/, as
    // project_root and as the base of relative paths.
    void SetUp() override { config_test::write_file(root() / ".gitignore", ""); }
    const fs::path& root() const { return dir_.path(); }
    fs::path profile() const { return root() / "profiles" / "bios.toml"; }
    BiosConfig load(const std::string& text)
    {
        config_test::write_file(profile(), text);
        return load_bios_config(profile());
    }
    // Catches std::exception, so the loader's own errors and the TOML library's both end up here.
    // The text for a clean load is a marker, which lets a test assert success too.
    std::string error_of(const std::string& text)
    {
        try {
            load(text);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::string prefix() const { return profile().string() + ": "; }
    config_test::TempDir dir_;
};

TEST_F(BiosProfiles, ReadsEveryField)
{
    // The file has to exist, otherwise resolving rom would start the search by model token.
    config_test::write_file(root() / "bios" / "zozodira.bin", "rom");
    // Several values test a rule: table_count 4294967298 is 2^32 + 2 and is kept as 2, the second
    // vector and the second copy leave out optional keys, and the second copy's addresses show
    // that the 0x prefix may be missing.
    const BiosConfig c = load(
        "[program]\nname = \"ZozoDIRA\"\nid = \"zz\"\nrom = \"bios/zozodira.bin\"\nexe = \"other.bin\"\n"
        "load_address = \"0xBFC00000\"\nentry_pc = \"0xBFC00180\"\ntext_size = \"0x80000\"\n"
        "image = { sha256 = \"abc123\", redistributable = true }\n"
        "[recompiler]\nseeds = \"seeds/bios.txt\"\nout_dir = \"out\"\nstrict = false\nout_stem = \"zz_bios\"\n"
        "[[recompiler.bios_vectors]]\nram_addr = \"0xA0\"\nindex_reg = 9\ntable_rom_addr = \"0xBFC10000\"\n"
        "table_count = 4294967298\ntable_ram_addr = \"0x200\"\n"
        "[[recompiler.bios_vectors]]\nram_addr = \"0xB0\"\nindex_reg = 9\ntable_rom_addr = \"0xBFC10100\"\n"
        "table_count = 94\n"
        "[[recompiler.bios_aliases]]\nram_addr = \"0x80001000\"\ntarget_key = \"0x1000\"\n"
        "[recompiler.address_model]\nnormalize_mask = \"0x1FFFFFFF\"\n"
        "[[recompiler.address_model.copy]]\nname = \"kernel\"\nrom_lo = \"0xBFC10000\"\nrom_hi = \"0xBFC18000\"\n"
        "ram_lo = \"0x500\"\nruntime_base = \"0x80000500\"\ndispatch_key = \"ram\"\nkernel_bless = true\n"
        "[[recompiler.address_model.copy]]\nname = \"shell\"\nrom_lo = \"1\"\nrom_hi = \"2\"\nram_lo = \"3\"\n"
        "runtime_base = \"4\"\ndispatch_key = \"rom\"\n"
        "[[recompiler.install_slots]]\nram_addr = \"0x8000DF80\"\n"
        "[[recompiler.install_slots]]\nram_addr = \"0x8000DF90\"\n"
        "[recompiler.runtime_exports]\nshell_entry_phys = \"0x30000\"\ndeliver_event_ret = \"0xBFC01234\"\n");
    EXPECT_EQ(c.config_path, profile());
    EXPECT_EQ(c.project_root, root());
    EXPECT_EQ(c.name, "ZozoDIRA");
    EXPECT_EQ(c.id, "zz");
    EXPECT_EQ(c.rom, root() / "bios" / "zozodira.bin");  // rom wins over exe
    EXPECT_EQ(c.load_address, 0xBFC00000u);
    EXPECT_EQ(c.entry_pc, 0xBFC00180u);
    EXPECT_EQ(c.text_size, 0x80000u);
    EXPECT_EQ(c.image_sha256, "abc123");
    EXPECT_TRUE(c.redistributable);
    EXPECT_EQ(c.seeds, root() / "seeds" / "bios.txt");
    EXPECT_EQ(c.out_dir, root() / "out");
    EXPECT_FALSE(c.strict);
    EXPECT_EQ(c.out_stem, "zz_bios");
    ASSERT_EQ(c.bios_vectors.size(), 2u);
    EXPECT_EQ(c.bios_vectors[0].ram_addr, 0xA0u);
    EXPECT_EQ(c.bios_vectors[0].index_reg, 9);
    EXPECT_EQ(c.bios_vectors[0].table_rom_addr, 0xBFC10000u);
    EXPECT_EQ(c.bios_vectors[0].table_count, 2);  // low 32 bits
    EXPECT_EQ(c.bios_vectors[0].table_ram_addr, 0x200u);
    EXPECT_EQ(c.bios_vectors[1].table_count, 94);
    EXPECT_EQ(c.bios_vectors[1].table_ram_addr, 0u);
    ASSERT_EQ(c.bios_aliases.size(), 1u);
    EXPECT_EQ(c.bios_aliases[0].ram_addr, 0x80001000u);
    EXPECT_EQ(c.bios_aliases[0].target_key, 0x1000u);
    ASSERT_EQ(c.copy_regions.size(), 2u);
    EXPECT_EQ(c.copy_regions[0].name, "kernel");
    EXPECT_EQ(c.copy_regions[0].rom_lo, 0xBFC10000u);
    EXPECT_EQ(c.copy_regions[0].rom_hi, 0xBFC18000u);
    EXPECT_EQ(c.copy_regions[0].ram_lo, 0x500u);
    EXPECT_EQ(c.copy_regions[0].runtime_base, 0x80000500u);
    // dispatch_key becomes a flag: ram gives true and rom false. ValidationMessages shows that RAM
    // in capitals is refused.
    EXPECT_TRUE(c.copy_regions[0].dispatch_ram);
    EXPECT_TRUE(c.copy_regions[0].kernel_bless);
    EXPECT_FALSE(c.copy_regions[1].dispatch_ram);
    EXPECT_FALSE(c.copy_regions[1].kernel_bless);
    EXPECT_EQ(c.install_slots, (std::vector<uint32_t>{0x8000DF80, 0x8000DF90}));
    EXPECT_EQ(c.shell_entry_phys, 0x30000u);
    EXPECT_EQ(c.deliver_event_ret, 0xBFC01234u);
}

TEST_F(BiosProfiles, DefaultsOfOptionalKeys)
{
    // [game] and exe stand in for [program] and rom here, and with no entry_pc the load address is
    // used.
    const BiosConfig c = load("[game]\nname = \"g\"\nexe = \"bios/SCPH1001.BIN\"\n"
                              "load_address = \"0xBFC00000\"\ntext_size = \"0x80000\"\n" + RECOMPILER);
    EXPECT_EQ(c.id, "");
    EXPECT_EQ(c.entry_pc, 0xBFC00000u);
    EXPECT_EQ(c.image_sha256, "");
    EXPECT_FALSE(c.redistributable);
    EXPECT_EQ(c.out_dir, root() / "generated");
    EXPECT_TRUE(c.strict);
    // Taken from the configured ROM name without its extension. MissingRomIsFoundByModelToken
    // shows that it stays alpha-7 even though beta-7.rom is the file found.
    EXPECT_EQ(c.out_stem, "SCPH1001");
    EXPECT_EQ(c.rom, root() / "bios" / "SCPH1001.BIN");  // missing, no token match: the joined path
    EXPECT_TRUE(c.bios_vectors.empty());
    EXPECT_TRUE(c.copy_regions.empty());
    EXPECT_EQ(c.shell_entry_phys, 0u);
    EXPECT_EQ(c.deliver_event_ret, 0u);
}

TEST_F(BiosProfiles, ProgramWinsOverGame)
{
    // This [game] block has only a name, so mixing it in would change the name, and choosing it
    // alone would leave no ROM.
    const BiosConfig c = load(PROGRAM + "[game]\nname = \"other\"\n" + RECOMPILER);
    EXPECT_EQ(c.name, "ZozoDIRA");
}

TEST_F(BiosProfiles, MissingRomIsFoundByModelToken)
{
    // The token of alpha-7.bin is 7. gamma-8.bin has token 8, beta-7.txt has the wrong extension
    // and dir-7.bin is a folder, which leaves beta-7.rom in the bios folder below the configured
    // one.
    const fs::path roms = root() / "roms";
    config_test::write_file(roms / "gamma-8.bin", "");
    config_test::write_file(roms / "bios" / "beta-7.txt", "");
    fs::create_directories(roms / "bios" / "dir-7.bin");
    config_test::write_file(roms / "bios" / "beta-7.rom", "");
    const BiosConfig c = load("[program]\nname = \"b\"\nrom = \"roms/alpha-7.bin\"\n"
                              "load_address = \"0xBFC00000\"\ntext_size = \"0x80000\"\n" + RECOMPILER);
    EXPECT_EQ(c.rom, roms / "bios" / "beta-7.rom");
    EXPECT_EQ(c.out_stem, "alpha-7");
}

TEST_F(BiosProfiles, ValidationMessages)
{
    // Has its name, address and size, so the absent ROM is what the loader complains about.
    const std::string program_no_rom = "[program]\nname = \"b\"\nload_address = \"0x0\"\ntext_size = \"0x0\"\n";
    // Ends inside the copy table without a dispatch_key, which a case appends as the next line.
    const std::string copy_head = "[[recompiler.address_model.copy]]\nname = \"k\"\nrom_lo = \"1\"\nrom_hi = \"2\"\n"
                                  "ram_lo = \"3\"\nruntime_base = \"4\"\n";
    // Whole messages are compared, so a change of wording in the loader has to be repeated here.
    // Rows for a bad structure start with the profile path; bad hex numbers name the field
    // instead, and install_slots appears there without its recompiler prefix.
    const std::pair<std::string, std::string> cases[] = {
        {PROGRAM + RECOMPILER + "[runtime]\nfast_boot = true\n",
         prefix() + "a BIOS profile has no [runtime] block \u2014 it describes an image, not a preference. "
                    "Runtime options belong in game.toml / settings.toml. (The BIOS-dependent HLE gating is "
                    "expressed by [recompiler.runtime_exports]: shell_entry_phys enables the boot-skip, "
                    "deliver_event_ret enables the kernel-call HLE tier.)"},
        {RECOMPILER, prefix() + "missing [program] (or [game]) block"},
        {program_no_rom + RECOMPILER, prefix() + "[program] missing 'rom' or 'exe' field"},
        {PROGRAM, prefix() + "missing [recompiler] block"},
        {PROGRAM + "[recompiler]\nout_dir = \"x\"\n", prefix() + "[recompiler] missing 'seeds' field"},
        {PROGRAM + RECOMPILER + "[recompiler.address_model]\nnormalize_mask = \"0x0FFFFFFF\"\n",
         prefix() + "address_model.normalize_mask must be 0x1FFFFFFF"},
        {PROGRAM + RECOMPILER + copy_head + "dispatch_key = \"RAM\"\n",
         prefix() + "address_model.copy 'k': dispatch_key must be \"ram\" or \"rom\", got 'RAM'"},
        {"[program]\nname = \"b\"\nrom = \"x.bin\"\nload_address = \"nope\"\ntext_size = \"0\"\n" + RECOMPILER,
         "config field 'program.load_address': expected hex string, got 'nope' (stoul)"},
        {PROGRAM + RECOMPILER + "[[recompiler.install_slots]]\nram_addr = \"g\"\n",
         "config field 'install_slots.ram_addr': expected hex string, got 'g' (stoul)"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(error_of(text), message) << text;

    EXPECT_EQ(error_of(PROGRAM + RECOMPILER + "[recompiler.address_model]\n" + copy_head + "dispatch_key = \"rom\"\n"),
              "(no error)");  // no normalize_mask is fine
    // rfind at position 0 tests for a prefix only, since the rest of the message is the TOML
    // library's own text.
    EXPECT_EQ(error_of(PROGRAM + "[recompiler\n").rfind("TOML syntax error in " + profile().string() + ": ", 0), 0u);
    EXPECT_NE(error_of(PROGRAM + "[recompiler]\nseeds = 5\n"), "(no error)");  // the library's type error
    EXPECT_NE(error_of(PROGRAM + RECOMPILER + "[[recompiler.bios_vectors]]\nram_addr = \"1\"\n"),
              "(no error)");  // a required key missing
}

TEST_F(BiosProfiles, MissingProfileIsNamedAbsolute)
{
    try {
        load_bios_config(root() / "none.toml");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "config file not found: " + (root() / "none.toml").string());
    }
}

// ---- the ROM search ----

TEST(BiosRomSearch, ModelTokens)
{
    // The token is the upper-case text after the last hyphen of the name without its last
    // extension: psx-scph5501 gives SCPH5501, a name with no hyphen gives itself, and trailing-
    // gives an empty token. Folders are ignored.
    const std::pair<const char*, const char*> cases[] = {
        {"scph1001.bin", "SCPH1001"}, {"dir/psx-scph5501.BIN", "SCPH5501"}, {"zozodira.bin", "ZOZODIRA"},
        {"a-b-c.rom", "C"},           {"noext", "NOEXT"},                 {"trailing-.bin", ""},
        {"x.tar.gz", "X.TAR"},
    };
    for (const auto& [path, token] : cases) EXPECT_EQ(bios_model_token(path), token) << path;
}

TEST(BiosRomSearch, ExistingEmptyAndUnmatchedPathsStay)
{
    config_test::TempDir dir;
    // Both files carry the token SCPH1001, yet a path that exists must come back unchanged.
    // scph7000.bin finds no match among them and comes back unchanged too.
    config_test::write_file(dir.path() / "scph1001.bin", "");
    config_test::write_file(dir.path() / "other-SCPH1001.bin", "");
    EXPECT_EQ(resolve_bios_rom(dir.path() / "scph1001.bin"), dir.path() / "scph1001.bin");
    EXPECT_EQ(resolve_bios_rom(fs::path()), fs::path());
    EXPECT_EQ(resolve_bios_rom(dir.path() / "scph7000.bin"), dir.path() / "scph7000.bin");
    // A folder is no file: its token is searched for beside it.
    fs::create_directories(dir.path() / "sub" / "x-scph1001.bin");
    // The upper-case extension shows that .rom is matched in any case.
    config_test::write_file(dir.path() / "sub" / "scph1001.ROM", "");
    EXPECT_EQ(resolve_bios_rom(dir.path() / "sub" / "x-scph1001.bin"), dir.path() / "sub" / "scph1001.ROM");
}

// A bare file name searches the bios folder of the working directory.
TEST(BiosRomSearch, BareNameSearchesBiosFolderOfWorkingDirectory)
{
    config_test::TempDir dir;
    // This file has the right token but not a ROM extension, so only the second file may be
    // chosen.
    config_test::write_file(dir.path() / "bios" / "SCPH1001.txt", "");
    config_test::write_file(dir.path() / "bios" / "psx-SCPH1001.rom", "");
    const fs::path where = dir.path();
    // The exit test runs its statement in a child process, so chdir does not move the working
    // directory of other tests. Exit code 2 means chdir failed and 1 a wrong path; _exit leaves
    // without running destructors.
    EXPECT_EXIT(
        {
            if (chdir(where.c_str()) != 0) _exit(2);
            _exit(resolve_bios_rom("scph1001.bin") == fs::path("bios") / "psx-SCPH1001.rom" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
