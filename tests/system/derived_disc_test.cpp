// A derived disc (a mod package that carries its change as a VCDIFF delta) in the real program,
// from each stock form of the synthetic game's disc: the one-file cue sheet, the sheet with one
// file per track and the CHD. The derived image is built into the mods cache, or found there on
// the second start; the changed file's bytes reach the guest, and the game's CD-DA music plays
// from the derived disc as from the stock disc (tools/make_mod_packages.py, tools/game_music.py).
#include "system/cd_music_support.h"
#include "system/mods_support.h"

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;
// LOGO.TIM's second pixel row, which the derived disc changes (tools/make_mod_packages.py).
constexpr int kLogoX = 704, kLogoRow = 1;

struct StockForm {
    const char* name;
    const char* game;    // the shared build the stock belongs to
    const char* disc;    // the stock in that build's folder
    const char* source;  // the file of that folder the delta is made against
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The game with its music, built once for every case: the one-file sheet with its CHD, and the
// sheet with one file per track. Each case has its own work folder, program link and mods.
class SystemDerivedDisc : public SystemTest, public ::testing::WithParamInterface<StockForm> {
protected:
    static void SetUpTestSuite()
    {
        std::string templ = (fs::temp_directory_path() / "corv_derived_XXXXXX").string();
        if (!mkdtemp(templ.data())) return;
        games_ = templ;
        const std::vector<std::string> game = {"python3", tool("make_game_disc.py"), "--screens", "select-music"};
        std::vector<std::string> one_file = game, per_track = game;
        one_file.insert(one_file.end(), {"--out-dir", (games_ / "one-file").string(), "--formats", "iso,cue,chd"});
        per_track.insert(per_track.end(),
                         {"--out-dir", (games_ / "per-track").string(), "--formats", "iso,cue", "--track-files"});
        built_ = run_tool(one_file, &build_log_) && run_tool(per_track, &build_log_);
    }

    static void TearDownTestSuite()
    {
        std::error_code ec;
        if (!games_.empty()) fs::remove_all(games_, ec);
    }

    void SetUp() override
    {
        SystemTest::SetUp();
        ASSERT_TRUE(built_) << build_log_;
        game = games_ / GetParam().game;
        stock = game / GetParam().disc;
        program_file = link_program(dir);
        ASSERT_FALSE(program_file.empty());
        // Beside the program, where it looks for the game description; what the run keeps of
        // the game (its options) then stays in the work folder.
        fs::copy_file(game / "game.toml", dir / "game.toml");
    }

    // One start from the stock, named on the command line or remembered in disc.cfg beside the
    // program (as a disc chosen in the first-use dialog is): the changed row in VRAM, then the
    // music; the run's output.
    void start_and_check(const std::map<std::string, std::string>& expect, std::string& output,
                         bool remembered = false)
    {
        Program program;
        program.set_program(program_file);
        std::vector<std::string> args = disc_args(stock);
        if (remembered) {
            std::ofstream(dir / "disc.cfg") << stock.string() << "\n";
            args = {"--memcard-dir", (dir / "cards").string()};
        }
        ASSERT_TRUE(program.start(dir, args)) << program.output();
        expect_vram_rows(program, {{{kLogoX, kLogoRow}, expect.at("logo_row1")}}, kBootSeconds);
        ASSERT_NO_FATAL_FAILURE(CdMusicCheck(program, game).play_and_check(dir));
        EXPECT_EQ(program.quit(), 0) << program.output();
        output = program.output();
    }

    static fs::path games_;
    static bool built_;
    static std::string build_log_;
    fs::path game, stock, program_file;
};

fs::path SystemDerivedDisc::games_;
bool SystemDerivedDisc::built_ = false;
std::string SystemDerivedDisc::build_log_;

// The first start builds the derived image from the stock form (a CHD's from its raw sectors,
// with the delta made for the one-file sheet's image) and mounts it with the stock's tracks; the
// second, with the stock remembered in disc.cfg, finds it in the cache, with the sheet beside it
// gone (as a build that wrote none left it), and mounts it with the stock's tracks again.
TEST_P(SystemDerivedDisc, BuiltThenCachedWithTheStockTracks)
{
    const fs::path mods = dir / "mods";
    const std::map<std::string, std::string> expect =
        install_mod_packages(game, mods, "derived", {"--derived-source", GetParam().source});
    ASSERT_TRUE(expect.count("logo_row1"));

    std::string built, again;
    ASSERT_NO_FATAL_FAILURE(start_and_check(expect, built));
    fs::path cached;
    for (const fs::directory_entry& e : fs::directory_iterator(mods / "cache"))
        if (e.path().extension() == ".bin") cached = e.path();
    ASSERT_FALSE(cached.empty()) << built;
    EXPECT_TRUE(contains(built, "corvantis: building derived disc for test.derived...\n")) << built;
    EXPECT_TRUE(contains(built, "corvantis: cached derived disc " + cached.string() + "\n")) << built;
    EXPECT_TRUE(contains(built, "; mounting private mod cache " + cached.string() + "\n")) << built;
    // The manifest's output fingerprint held: the image is the one the delta was made from.
    EXPECT_TRUE(slurp(cached) == slurp(dir / "mod-work" / "derived.bin"));
    fs::path sheet = cached;
    sheet.replace_extension(".cue");
    ASSERT_TRUE(fs::remove(sheet));

    ASSERT_NO_FATAL_FAILURE(start_and_check(expect, again, true));
    EXPECT_FALSE(contains(again, "building derived disc")) << again;
    EXPECT_TRUE(contains(again, "; mounting private mod cache " + cached.string() + "\n")) << again;
    EXPECT_TRUE(fs::exists(sheet));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SystemDerivedDisc,
    ::testing::Values(StockForm{"cue", "one-file", "game.cue", "game.bin"},
                      StockForm{"chd", "one-file", "game.chd", "game.bin"},
                      StockForm{"track_files", "per-track", "game.cue", "game (Track 01).bin"}),
    [](const ::testing::TestParamInfo<StockForm>& info) { return std::string(info.param.name); });

}  // namespace
