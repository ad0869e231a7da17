/*
 * Installs small prebuilt fixture libraries in a temporary cache folder and checks what
 * load_one_dll makes of them. TierFolder::install copies the library, places its code in emulated
 * RAM and writes a ".ranges" manifest whose CRC is taken over that RAM. The refusal tests expect 0
 * and then read the reason from overlay_loader_last_message, which has to be read before another
 * call replaces it. The last test follows the successful path: load, candidate lookup, native
 * dispatch.
 */
#include "core/core.h"
#include "core/cpu_state.h"
#include "overlays/library_loading.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t PHYS = 0x160000;

// A tier folder holding one fixture library under a grammar name, with its manifest.
struct TierFolder {
    fs::path dir;
    TierFolder()
    {
        dir = fs::temp_directory_path() / ("corv_overlays_" + std::to_string(getpid())) /
              fs::path(overlay_tier_dir("c", "GAME", "gcc", 0x1234abcd));
        fs::create_directories(dir);
    }
    // dir lies five levels below the per-process folder (c, GAME, gcc, linux-x64 and the tier
    // name), so five parent_path steps reach corv_overlays_<pid>. A change in the depth of
    // overlay_tier_dir needs the same change here, or the wrong folder is removed.
    ~TierFolder() { fs::remove_all(dir.parent_path().parent_path().parent_path().parent_path().parent_path()); }

    std::string install(const char* fixture, const char* name, const std::string& extra_manifest)
    {
        fs::path lib = dir / name;
        fs::copy_file(fs::path(OVERLAY_FIXTURE_DIR) / (std::string("overlays_fixture_") + fixture + ".so"), lib,
                      fs::copy_options::overwrite_existing);
        // Fixture RAM: addiu, jr ra, nop; the manifest's CRC is taken over it.
        const uint32_t code[3] = {0x24420001, 0x03E00008, 0};
        memcpy(memory_get_ram_ptr() + PHYS, code, sizeof code);
        uint32_t start = 0x80000000u | PHYS, len = sizeof code;
        char text[128];
        snprintf(text, sizeof text, "F %08X %08X\nR %08X %X\n", start, ranges_crc(memory_get_ram_ptr(), &start, &len, 1),
                 start, len);
        // extra_manifest goes ahead of the F and R lines, so a pair line such as "P 1234" precedes
        // the function. For this RAM the R line reads "R 80160000 C", three words of four bytes.
        std::ofstream(overlay_sidecar_path(lib.string(), ".ranges")) << extra_manifest << text;
        return lib.string();
    }
};

TEST(LibraryLoading, RefusalsNameTheReason)
{
    TierFolder t;
    struct Case {
        const char* fixture;
        const char* manifest_prefix;
        const char* message;
    } cases[] = {
        {"abi20", "", "ABI/flavor mismatch"},
        {"paired", "", "pair mismatch"},
        {"paired", "P 1235\n", "pair mismatch"},
        {"good", "P 1234\n", "pair mismatch"},
        {"nofunc", "", "missing func_80160000"},
    };
    for (const Case& c : cases) {
        std::string path = t.install(c.fixture, "00160000_00000001.so", c.manifest_prefix);
        EXPECT_EQ(load_one_dll(path.c_str(), nullptr), 0) << c.fixture;
        EXPECT_NE(strstr(overlay_loader_last_message(), c.message), nullptr) << overlay_loader_last_message();
    }
}

TEST(LibraryLoading, MissingExportIsRefusedBeforeLoading)
{
    TierFolder t;
    // The mark file stands for a loaded library: its absence after the refusal shows that the
    // export check came first.
    std::string mark = (t.dir / "loaded.mark").string();
    setenv("CORV_SHARD_LOADED_MARK", mark.c_str(), 1);
    std::string path = t.install("nofunc", "00160000_00000003.so", "");
    EXPECT_EQ(load_one_dll(path.c_str(), nullptr), 0);
    EXPECT_NE(strstr(overlay_loader_last_message(), "missing func_80160000"), nullptr);
    EXPECT_FALSE(fs::exists(mark));
    std::ofstream(path, std::ios::trunc) << "not an ELF file";  // a structural failure
    EXPECT_EQ(load_one_dll(path.c_str(), nullptr), 0);
    EXPECT_NE(strstr(overlay_loader_last_message(), "not an ELF file"), nullptr) << overlay_loader_last_message();
    unsetenv("CORV_SHARD_LOADED_MARK");
}

TEST(LibraryLoading, LoadsChecksAndRunsNatively)
{
    TierFolder t;
    // No overlay_loader_init runs here, so the loader is made active by hand before the dispatch
    // below.
    overlay_loader_mark_active();
    std::string path = t.install("paired", "00160000_00000002.so", "P 1234\n");
    ASSERT_EQ(load_one_dll(path.c_str(), nullptr), 1) << overlay_loader_last_message();
    EXPECT_EQ(overlay_loader_is_candidate(PHYS), 1);
    CPUState cpu{};
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80000000u | PHYS), 1);
}

}  // namespace
