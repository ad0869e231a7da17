// Reading a whole CHD disc image sequentially through the project's reader,
// beside `chdman extractcd` of the same file in the same run. Both figures
// count the extracted image's bytes (2,352 per stored sector).
#include "cdrom/chd/chd_internal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Builds one synthetic disc image on first use, has chdman pack it into a CHD, and times two ways
// of getting the contents back. The sector makers fill a bin file, a cue sheet describes its two
// tracks, and chdman must create and verify the CHD before anything is timed. Both benchmarks
// share that one fixture and skip with its error text if it could not be made. Opening the CHD, or
// starting a chdman process, is part of each timed iteration.
extern char** environ;

namespace {

constexpr uint32_t k_data_sectors = 6000;
constexpr uint32_t k_audio_sectors = 2000;

// Gives the program's exit code, or -1 if it could not be spawned or waited for or did not exit
// normally, so callers need only compare with 0.
int run(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The spawned program finds the end of its arguments by this null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // With all three standard streams on /dev/null, chdman's progress text stays out of the
    // benchmark report and it cannot wait for input.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A bitwise CRC, lowest bit first, starting from 0 with no final inversion, as the sector's EDC
// field needs.
uint32_t edc(const unsigned char* d, size_t n)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= d[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xD8018001u : crc >> 1;
    }
    return crc;
}

// Holds for 0 to 99: 59 becomes (5 << 4) | 9, which is 0x59.
unsigned char bcd(unsigned v)
{
    return static_cast<unsigned char>(((v / 10) << 4) | (v % 10));
}

// A Mode 2 Form 1 sector of text-like data, as a game disc holds.
void data_sector(unsigned char* s, uint32_t lba)
{
    static const char* words[] = {"vertex ", "texture ", "sound ", "level ", "enemy ",
                                  "script ", "0000 ",   "palette ", "map ",   "\x01\x02\x03 "};
    std::memset(s, 0, 2352);
    std::memcpy(s, cd_sync_pattern, 12);
    // Header addresses run 150 sectors ahead of the LBA, at 75 sectors a second: LBA 0 is stamped
    // 00:02:00 and LBA 5999 is 01:21:74.
    uint32_t a = lba + 150;
    s[12] = bcd(a / 4500);
    s[13] = bcd((a / 75) % 60);
    s[14] = bcd(a % 75);
    s[15] = 2;
    // The subheader is stored twice, four bytes apart. This submode value marks data and leaves
    // the Form 2 bit clear.
    s[0x12] = s[0x16] = 0x08;
    // Seeding from the LBA gives sectors different word sequences but the same image on every run.
    uint32_t x = lba * 2654435761u + 1;
    for (size_t i = 0x18; i < 0x818;) {
        x = x * 1103515245u + 12345u;
        const char* w = words[(x >> 16) % 10];
        // The bound cuts the last word short at 0x818, where the 2,048 user bytes end and the EDC
        // begins.
        for (; *w && i < 0x818; ++w, ++i)
            s[i] = static_cast<unsigned char>(*w);
    }
    // The EDC covers the 8 subheader bytes and the user data, and is stored low byte first. It has
    // to be in place before the ECC, whose parity covers it too.
    uint32_t e = edc(s + 0x10, 0x808);
    for (int i = 0; i < 4; ++i)
        s[0x818 + i] = static_cast<unsigned char>(e >> (8 * i));
    cd_sector_generate_ecc(s);
}

void audio_sector(unsigned char* s, uint32_t index)
{
    for (uint32_t i = 0; i < 588; ++i) {
        // Time runs on from the sector index, so the tones continue across sector boundaries
        // without a jump. 588 stereo samples of 4 bytes fill the 2,352-byte sector.
        double t = double(index * 588 + i) / 44100.0;
        int16_t l = int16_t(9000 * std::sin(t * 2 * M_PI * 220) + 3000 * std::sin(t * 2 * M_PI * 1210));
        int16_t r = int16_t(7000 * std::sin(t * 2 * M_PI * 330));
        s[i * 4] = uint8_t(l);
        s[i * 4 + 1] = uint8_t(uint16_t(l) >> 8);
        s[i * 4 + 2] = uint8_t(r);
        s[i * 4 + 3] = uint8_t(uint16_t(r) >> 8);
    }
}

// A failed step leaves its reason in error instead of throwing, so users must test error before
// using chd.
struct Fixture {
    std::filesystem::path dir;
    std::string chd;
    uint64_t image_bytes = 0;
    std::string error;

    Fixture()
    {
        // mkdtemp rewrites the X characters in place, hence the writable string. On failure dir
        // stays empty and the destructor removes nothing.
        std::string tmpl = (std::filesystem::temp_directory_path() / "corv_chdbench_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            error = "cannot make a temporary directory";
            return;
        }
        dir = tmpl;
        std::ofstream bin(dir / "disc.bin", std::ios::binary);
        unsigned char s[2352];
        for (uint32_t i = 0; i < k_data_sectors; ++i) {
            data_sector(s, i);
            bin.write(reinterpret_cast<const char*>(s), sizeof s);
        }
        for (uint32_t i = 0; i < k_audio_sectors; ++i) {
            audio_sector(s, i);
            bin.write(reinterpret_cast<const char*>(s), sizeof s);
        }
        // Closing flushes the last sectors to disk before chdman reads the file.
        bin.close();
        char cue[256];
        // The audio track starts right after the data: 6000 sectors give 01:20:00.
        std::snprintf(cue, sizeof cue,
                      "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n    INDEX 01 %02u:%02u:%02u\n",
                      k_data_sectors / 4500, (k_data_sectors / 75) % 60, k_data_sectors % 75);
        std::ofstream(dir / "disc.cue") << cue;
        chd = (dir / "disc.chd").string();
        image_bytes = uint64_t(k_data_sectors + k_audio_sectors) * 2352;
        if (run({"chdman", "createcd", "-i", (dir / "disc.cue").string(), "-o", chd}) != 0 ||
            run({"chdman", "verify", "-i", chd}) != 0)
            error = "chdman (mame-tools) could not make or verify the fixture";
    }
    ~Fixture()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

// The first caller pays for building the image, outside its timed loop; later callers get the same
// one.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ChdReaderSequential(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    unsigned char sector[CD_SECTOR_BYTES];
    for (auto _ : state) {
        // A new reader for each pass keeps state held in the object from carrying over to the
        // next.
        ChdDisc disc;
        if (!disc.open(f.chd)) {
            state.SkipWithError(disc.error().c_str());
            return;
        }
        for (uint32_t lba = 0; lba < disc.sector_count(); ++lba) {
            if (!disc.read_frame(lba, sector, nullptr, nullptr)) {
                state.SkipWithError(disc.error().c_str());
                return;
            }
            benchmark::DoNotOptimize(sector);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.image_bytes));
}

void BM_ChdmanExtractcd(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    std::string cue = (f.dir / "out.cue").string(), bin = (f.dir / "out.bin").string();
    for (auto _ : state) {
        // The -f option lets each iteration overwrite the files left by the one before.
        if (run({"chdman", "extractcd", "-i", f.chd, "-o", cue, "-ob", bin, "-f"}) != 0) {
            state.SkipWithError("chdman extractcd failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.image_bytes));
}

} // namespace

BENCHMARK(BM_ChdReaderSequential)->Unit(benchmark::kMillisecond)->UseRealTime();
// The extraction runs in a child process, whose CPU time is not in this process's own, so both
// benchmarks are rated by wall time.
BENCHMARK(BM_ChdmanExtractcd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
