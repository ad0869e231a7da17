// Writes the generated seed corpora of the fuzz targets into <out>/<target>/ (each folder
// emptied first): binary files made with the tests' own fixture builders (xorriso, chdman and
// zip where the tests use them), and one debug request per command of the server's table.
// Usage: fuzz_make_seeds <out>
#include "cdrom/chd/chd_fixture.h"
#include "cdrom/disc_fixtures.h"
#include "config/config_test_support.h"
#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "devices/devices.h"
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"
#include "gpu/gpu.h"
#include "support/raw_deflate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Builds each seed in memory or in a temporary folder and stores it through put, which writes
// below g_out and notes problems in g_failures. main sets g_out, runs the generators one after
// another, and turns the failure count into the exit status. The generators share no other state
// of their own, but each must produce the layout its fuzz target reads: a leading selector or
// size, two-byte operations, or a plain file. Seeds that need an outside tool are left out when
// that tool cannot deliver them.
fs::path g_out;
int g_failures = 0;

// Counts the problem and returns, so the remaining seeds are still written; the count makes main
// return 1.
void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", what);
    ++g_failures;
}

void put(const std::string& target, const std::string& name, const Bytes& bytes)
{
    static std::set<std::string> cleared;
    const fs::path dir = g_out / target;
    std::error_code ec;
    // insert reports true only for the first seed of a target in this run, so old files are
    // removed then and the seeds written since are kept.
    if (cleared.insert(target).second) fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    if (!f.flush()) fail(("cannot write " + (dir / name).string()).c_str());
}

void put_text(const std::string& target, const std::string& name, const std::string& text)
{
    put(target, name, Bytes(text.begin(), text.end()));
}

// Appends the value low byte first, whatever the host's byte order: 0x80012340 becomes 40 23 01
// 80.
void le32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_text(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// ---- discs ----

// Drops the all-zero sectors xorriso pads an image with; smaller seeds fuzz faster.
Bytes trim_padding(Bytes iso)
{
    constexpr size_t SECTOR = 2048;
    // Only sectors at the end are dropped, and the first 18 always stay: the volume descriptors of
    // ISO 9660 start at sector 16, after the system area.
    while (iso.size() > 18 * SECTOR &&
           std::all_of(iso.end() - SECTOR, iso.end(), [](unsigned char b) { return b == 0; }))
        iso.resize(iso.size() - SECTOR);
    return iso;
}

void disc_seeds()
{
    fixtures::TempDir tmp;
    const Bytes small = trim_padding(fixtures::build_iso(
        tmp, {{"SYSTEM.CNF", fixtures::bytes_of("BOOT = cdrom:\\SLUS_123.45;1\r\nTCB = 4\r\nEVENT = 10\r\n")},
              {"SLUS_123.45", fixtures::pattern(4096, 3)},
              {"DATA/FILE.TXT", fixtures::pattern(300, 7)}},
        "SEED"));
    put("iso9660", "small.iso", small);
    // The same file system serves two targets: as plain 2048-byte sectors above, and wrapped into
    // raw sectors here.
    put("disc_image", "small.bin", fixtures::wrap_mode2(small));
    const Bytes game = trim_padding(fixtures::build_iso(tmp, fixtures::game_tree(), "GAME"));
    put("iso9660", "game.iso", game);
    put("disc_image", "game.bin", fixtures::wrap_mode2(game));
}

void chd_seeds()
{
    chdtest::TempDir tmp;
    const std::string cht2 = "TRACK:1 TYPE:MODE2_RAW SUBTYPE:NONE FRAMES:30";
    // A hunk holds eight frames of 2448 bytes, which is a 2352-byte raw sector plus 96 bytes of
    // subcode.
    put("chd", "zero.chd", chdtest::build_zero_chd(30, 2448 * 8, {cht2}));
    chdtest::ChdSpec spec;
    spec.cht2 = {"TRACK:1 TYPE:MODE1_RAW SUBTYPE:NONE FRAMES:16"};
    // Two hunks of eight frames make up the 16 frames named in the track text; h * 8 + f numbers
    // the sectors 0 to 15 across both.
    for (uint32_t h = 0; h < 2; ++h) {
        chdtest::HunkSpec hunk;
        for (uint32_t f = 0; f < 8; ++f) {
            Bytes sector = chdtest::mode1_sector(h * 8 + f, 5);
            // Fills the rest of the frame with zeros, so that the next sector starts at a multiple
            // of 2448.
            sector.resize(2448, 0);
            hunk.data.insert(hunk.data.end(), sector.begin(), sector.end());
        }
        hunk.crc = 0;
        spec.hunks.push_back(hunk);
    }
    put("chd", "stored.chd", chdtest::build_chd(spec));

    // The cue sheet of the mixed disc serves the cue target too, its image renamed.
    const std::string cue = chdtest::write_cue_bin(tmp, "mixed", chdtest::mixed_disc());
    std::string text = read_text(cue);
    // Nine is the length of "mixed.bin". The new name does not contain the old one, so each pass
    // removes one match and the loop ends. cue_sheet_fuzz creates an a.bin, so the sheet finds its
    // image there.
    for (size_t at; (at = text.find("mixed.bin")) != std::string::npos;) text.replace(at, 9, "a.bin");
    put_text("cue_sheet", "mixed.cue", text);
    // A missing chdman is not counted as a failure; the seeds put before this point remain.
    if (!chdtest::have_chdman()) {
        std::fprintf(stderr, "fuzz_make_seeds: chdman missing, no chdman-made CHD seeds\n");
        return;
    }
    for (const char* codec : {"cdlz", "cdzl", "cdfl", "cdzs"}) {
        const std::string out = tmp.path(std::string("mixed-") + codec + ".chd");
        // A codec for which chdman exits with an error just gets no seed, and the loop goes on
        // with the next.
        if (chdtest::run_program({"chdman", "createcd", "-i", cue, "-o", out, "-c", codec}, tmp.path("log")) == 0)
            put("chd", std::string("mixed-") + codec + ".chd", chdtest::read_file(out));
    }
}

// ---- executables, states, cards, shards ----

void exe_seeds()
{
    config_test::ExeImage image;
    const std::vector<uint8_t> plain = image.bytes();
    put("ps_exe", "plain.exe", Bytes(plain.begin(), plain.end()));
    // The same image object is changed and serialized again, so fields not set here keep the
    // values of the plain seed.
    image.bss_addr = 0x80020000;
    image.bss_size = 0x100;
    image.text_size = 0x1000;
    // The payload is 0x800 bytes longer than text_size, which gives the file a tail behind its
    // declared text.
    image.payload_size = 0x1000 + 0x800;
    const std::vector<uint8_t> longer = image.bytes();
    put("ps_exe", "bss_and_tail.exe", Bytes(longer.begin(), longer.end()));
}

void savestate_seeds()
{
    gpu_init();
    CPUState ctx{};
    ctx.pc = 0x80010000;
    ctx.gpr[4] = 0xCAFE;
    // Compressed only: a raw state is megabytes, too slow to mutate.
    uint8_t* out = nullptr;
    size_t n = 0;
    // The bytes are copied into the seed here, so the buffer can be released below on either path.
    if (boot_state_save_buffer(&ctx, 0x12345678, 0x80010000, &out, &n))
        put("savestate", "compressed.state", Bytes(out, out + n));
    else
        fail("the save-state seed could not be saved");
    std::free(out);

    Bytes thumb;
    le32(thumb, THUMB_MAGIC);
    le32(thumb, THUMB_WIDTH);
    le32(thumb, THUMB_HEIGHT);
    // The product is shifted first and then combined, so the top byte stays 0xFF and the lower 24
    // bits vary: i = 1 gives 0xFF9E3779.
    for (int i = 0; i < THUMB_WIDTH * THUMB_HEIGHT; ++i) le32(thumb, 0xFF000000u | uint32_t(i) * 2654435761u >> 8);
    put("thumbnail", "thumb.thumb", thumb);
}

void card_seeds()
{
    // The target's first byte: 0 for a whole file, else an overlay of a formatted card's start.
    Bytes card(MEMCARD_IMAGE_BYTES);
    memcard_format(card.data());
    Bytes whole = {0};
    whole.insert(whole.end(), card.begin(), card.end());
    put("memcard_file", "formatted.mcd", whole);
    card[0x80] = 0x51;  // one directory entry in use
    Bytes head = {1};
    // Takes the first 16 frames of 128 bytes, 2048 in all, which include the entry changed at
    // 0x80.
    head.insert(head.end(), card.begin(), card.begin() + 16 * 128);
    put("memcard_file", "directory.mcd", head);

    // Operations: (0, byte) exchanges a byte, (4, slot) selects, (5, 0) deselects.
    auto script = [](std::initializer_list<uint8_t> head, size_t data_bytes, uint8_t data) {
        // Each pair is one step of card_protocol_fuzz: it starts by selecting the first slot,
        // sends the head, then data_bytes copies of data and one closing zero, and deselects.
        Bytes ops = {4, 0};
        for (uint8_t b : head) ops.insert(ops.end(), {0, b});
        for (size_t i = 0; i < data_bytes; ++i) ops.insert(ops.end(), {0, data});
        ops.insert(ops.end(), {0, 0, 5, 0});
        return ops;
    };
    // The last two head bytes are the sector number, high byte first, so this reads sector 1. The
    // trailing zeros only clock the card's answer out.
    put("card_protocol", "read.ops", script({0x81, 0x52, 0x00, 0x00, 0x00, 0x01}, 136, 0));
    put("card_protocol", "write.ops", script({0x81, 0x57, 0x00, 0x00, 0x00, 0x01}, 129, 0x5A));
    put("card_protocol", "id.ops", script({0x81, 0x53, 0x00, 0x00}, 8, 0));
}

void shard_seeds()
{
    // Must equal the KEY of data_shard_fuzz, which asks the loader for this routine and names its
    // file after it.
    constexpr uint32_t KEY = 0x80012340;
    auto shard = [](std::vector<std::pair<uint32_t, uint32_t>> reads, std::vector<std::pair<uint32_t, uint32_t>> writes) {
        // Each pair is a start and a length in bytes; these sums go into the header and also set
        // how many data bytes follow each list.
        uint32_t rdl = 0, wdl = 0;
        for (auto& r : reads) rdl += r.second;
        for (auto& w : writes) wdl += w.second;
        Bytes b;
        // Eight words make a 32-byte header, so the arguments that follow start at offset 32,
        // where data_shard_fuzz reads them.
        for (uint32_t v : {0x31534450u, KEY, 1234u, 0u, uint32_t(reads.size()), uint32_t(writes.size()), rdl, wdl})
            le32(b, v);
        for (int i = 0; i < 4 + 19; ++i) le32(b, 0);  // arguments, saved registers
        for (auto& r : reads) le32(b, r.first), le32(b, r.second);
        b.insert(b.end(), rdl, 0);
        for (auto& w : writes) le32(b, w.first), le32(b, w.second);
        b.insert(b.end(), wdl, 0x11);
        return b;
    };
    put("data_shard", "empty.dss", shard({}, {}));
    // Both lists total 12 bytes. The second write starts 0x10 bytes beyond the first 2 MB, so the
    // seeds hold offsets on both sides of that line.
    put("data_shard", "runs.dss", shard({{0x100, 8}, {0x2000, 4}}, {{0x200, 4}, {0x200000 + 0x10, 8}}));
}

// ---- archives ----

void deflate_seeds()
{
    // The target reads the expected size (in 4-byte units) from the first two bytes.
    const std::string text = "manifest text manifest text, a little repetitive, repetitive enough!! ";
    Bytes plain(text.begin(), text.end());
    // Cuts the text to whole 4-byte units, because the size prefix cannot express a remainder: 70
    // characters become 68.
    plain.resize(plain.size() / 4 * 4);
    Bytes noise = fixtures::pattern(4000, 9);
    for (const auto& [name, data, level] : {std::tuple{"text0", plain, 0}, std::tuple{"text9", plain, 9},
                                            std::tuple{"noise", noise, 6}}) {
        // Low byte first, as deflate_fuzz puts it together: 68 bytes give 17 and 0, 4000 bytes
        // give 1000 units, stored as 0xE8 and 0x03.
        Bytes seed = {static_cast<unsigned char>(data.size() / 4), static_cast<unsigned char>(data.size() / 4 >> 8)};
        const Bytes packed = raw_deflate(data, level);
        seed.insert(seed.end(), packed.begin(), packed.end());
        put("deflate", name, seed);
    }
}

void zip_seeds()
{
    fixtures::TempDir tmp;
    const fs::path src = tmp / "src";
    fixtures::write_text(src / "manifest.toml",
                         "format_version = 1\nid = 'demo'\nversion = '1.0.0'\nname = 'Demo'\n"
                         "[[target]]\ngame_id = 'SLUS-00001'\n");
    fixtures::write_file(src / "data" / "blob.bin", fixtures::pattern(700, 4));
    fixtures::write_text(src / "data" / "note.txt", "note note note note\n");
    for (const char* level : {"-0", "-9"}) {
        const fs::path zip = tmp / (std::string("pkg") + level + ".zip");
        // zip stores names relative to the working folder, so the program moves into src to get
        // manifest.toml at the top of the archive, and moves back before the result is looked at.
        // The archive path itself comes from the temporary folder.
        const fs::path cwd = fs::current_path();
        fs::current_path(src);
        const int rc = fixtures::run_program({"zip", "-q", level, "-r", zip.string(), "manifest.toml", "data"});
        fs::current_path(cwd);
        // When zip is absent or fails, that level gets no seed and the run still counts as
        // successful.
        if (rc == 0) put("zip", zip.filename().string(), fixtures::read_file(zip));
    }
}

// ---- text files the program writes itself ----

void default_file_seeds()
{
    fixtures::TempDir tmp;
    // Only the folder of this path matters here: the defaults are written beside it and read back
    // from there.
    const std::string program = (tmp / "corvantis.exe").string();
    load_input_config(program.c_str());  // writes the default input.ini and keybinds.ini
    put_text("input_ini", "default.ini", read_text(tmp / "input.ini"));
    put_text("keybinds_ini", "default.ini", read_text(tmp / "keybinds.ini"));
}

// ---- debug requests ----

void debug_request_seeds()
{
    for (int i = 0; i < DEBUG_COMMAND_COUNT; ++i) {
        const std::string cmd = s_commands[i].name;
        // One request carries arguments for many kinds of command at once. Ids start at 1, and the
        // closing newline is where debug_request_fuzz cuts the line.
        put_text("debug_request", cmd + ".txt",
                 "{\"id\":" + std::to_string(i + 1) + ",\"cmd\":\"" + cmd +
                     "\",\"addr\":\"0x80010000\",\"len\":16,\"count\":4,\"name\":\"out.bin\"}\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <out>\n");
        return 2;
    }
    // Must come before the generators, since put builds each target folder from it.
    g_out = argv[1];
    disc_seeds();
    chd_seeds();
    exe_seeds();
    savestate_seeds();
    card_seeds();
    shard_seeds();
    deflate_seeds();
    zip_seeds();
    default_file_seeds();
    debug_request_seeds();
    return g_failures ? 1 : 0;
}
