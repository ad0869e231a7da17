/*
 * Builds machine snapshots in memory, takes them apart into sections, alters them and feeds them
 * back, to pin down both the byte layout and what the loader accepts. Most tests call save, then
 * split, edit the section list, join it under the original header and call load. The CPU state is
 * passed in, but RAM, interrupt state, cache tags and VRAM are globals shared by all tests, so
 * tests set the ones they check beforehand. The last tests go through real files, an outside
 * reader, the incremental VRAM copy and the one-shot capture.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "core/core.h"
#include "gpu/gpu.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The identity of a state: a load succeeds only if the caller passes the same BIOS and entry
// values that were used for the save.
constexpr uint32_t BIOS = 0x12345678;
constexpr uint32_t ENTRY = 0x80010000;

using Bytes = std::vector<uint8_t>;

// One section as it lies in the file. The payload is kept as stored, so for a compressed section
// it is a 4-byte raw length followed by the zlib stream.
struct RawSection {
    uint32_t id;
    uint32_t compressed;
    Bytes payload;
};

// Reads little-endian bytes. The top byte is widened to unsigned before the shift, since a value
// of 0x80 or more would otherwise be shifted into the sign bit of an int.
uint32_t rd32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void wr32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Returns a snapshot of the current globals plus a CPU state with two known values, which the
// round trip looks for later. A nonzero argument picks the variant that compresses nothing.
Bytes save(int raw = 0)
{
    CPUState ctx{};
    ctx.pc = ENTRY;
    ctx.gpr[4] = 0xCAFE;
    uint8_t* out = nullptr;
    size_t n = 0;
    int ok = raw ? boot_state_save_buffer_raw(&ctx, BIOS, ENTRY, &out, &n)
                 : boot_state_save_buffer(&ctx, BIOS, ENTRY, &out, &n);
    EXPECT_EQ(ok, 1);
    Bytes b(out, out + n);
    // The save function hands over a malloc buffer that the caller must free, so the bytes are
    // copied into a vector first.
    std::free(out);
    return b;
}

// Walks the sections after the header. Each has 16 bytes in front of its payload: id, compression
// flag and a 64-bit length stored low word first. The lengths are taken as given, so the input
// must be a complete buffer straight from save.
std::vector<RawSection> split(const Bytes& b)
{
    std::vector<RawSection> s;
    size_t off = SAVESTATE_HEADER_BYTES;
    while (off < b.size()) {
        uint64_t len = rd32(&b[off + 8]) | (uint64_t(rd32(&b[off + 12])) << 32);
        s.push_back({rd32(&b[off]), rd32(&b[off + 4]),
                     Bytes(b.begin() + off + 16, b.begin() + off + 16 + len)});
        off += 16 + len;
    }
    return s;
}

// Reassembles a file from edited sections. Header fields other than the section count are copied
// from the original, so a refusal comes from the sections and not from the header.
Bytes join(const Bytes& original, const std::vector<RawSection>& sections)
{
    Bytes b(original.begin(), original.begin() + SAVESTATE_HEADER_BYTES);
    // Bytes 28 to 31 hold the section count. All four are cleared and the low one is set, which is
    // enough for fewer than 256 sections; 16 sections give 10 00 00 00.
    std::memcpy(&b[28], "\0\0\0\0", 4);
    b[28] = uint8_t(sections.size());
    for (const RawSection& s : sections) {
        wr32(b, s.id);
        wr32(b, s.compressed);
        wr32(b, uint32_t(s.payload.size()));
        // The upper half of the 64-bit length, zero because payloads here are far below 4 GiB.
        wr32(b, 0);
        b.insert(b.end(), s.payload.begin(), s.payload.end());
    }
    return b;
}

int load(const Bytes& b, CPUState* ctx)
{
    return boot_state_load_buffer(b.data(), b.size(), BIOS, ENTRY, ctx);
}

}  // namespace

TEST(SaveStateContainer, HeaderAndSectionOrder)
{
    Bytes b = save();
    ASSERT_GE(b.size(), SAVESTATE_HEADER_BYTES);
    EXPECT_EQ(std::memcmp(b.data(), "BXSP", 4), 0);
    // The nine header words in file order: magic, version, BIOS, entry, code generation hash, ABI
    // tag, code generation version, section count and a zero. They make up 36 bytes.
    const uint32_t want[9] = {SAVESTATE_MAGIC, 5, BIOS, ENTRY, 0xA4319B6F, 21, 10, 16, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rd32(&b[4 * i]), want[i]) << i;
    std::vector<RawSection> s = split(b);
    // Section 14 is written last, after 16, so the order in the file is not the numeric order of
    // the ids.
    const uint32_t order[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 14};
    ASSERT_EQ(s.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s[i].id, order[i]);
        // These five sections are stored as they are even in a normal save; the others are
        // compressed.
        bool small = s[i].id == 4 || s[i].id == 5 || s[i].id == 6 || s[i].id == 12 || s[i].id == 14;
        EXPECT_EQ(s[i].compressed, small ? 0u : 1u) << s[i].id;
    }
    for (const RawSection& r : split(save(1)))
        EXPECT_EQ(r.compressed, 0u) << r.id;
}

TEST(SaveStateContainer, RoundTripRestoresMachine)
{
    uint8_t* ram = memory_get_ram_ptr();
    ram[100] = 0x5A;
    i_stat = 3;
    g_psx_icache_tv[7] = 0x77;
    Bytes b = save();
    // The live values are wiped after the save, so a match below can only come from the load.
    ram[100] = 0;
    i_stat = 0;
    g_psx_icache_tv[7] = 0;
    CPUState ctx{};
    ASSERT_EQ(load(b, &ctx), 1);
    EXPECT_EQ(ram[100], 0x5A);
    EXPECT_EQ(i_stat, 3u);
    EXPECT_EQ(g_psx_icache_tv[7], 0x77u);
    EXPECT_EQ(ctx.pc, ENTRY);
    EXPECT_EQ(ctx.gpr[4], 0xCAFEu);
}

TEST(SaveStateContainer, CheckReasons)
{
    Bytes b = save();
    char reason[256];
    EXPECT_EQ(boot_state_check_buffer(b.data(), b.size(), BIOS, ENTRY, reason, sizeof reason), 1);
    EXPECT_STREQ(reason, "");
    // All mismatches are reported together, joined by commas, not just the first one found.
    EXPECT_EQ(boot_state_check_buffer(b.data(), b.size(), 1, 2, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "bios=12345678(want 00000001),entry=80010000(want 00000002)");
    // The reason buffer is optional: with null and size 0 the verdict is still returned.
    EXPECT_EQ(boot_state_check_buffer(b.data(), b.size(), 1, 2, nullptr, 0), 0);
    // One byte short of the 36-byte header, so no field is compared.
    EXPECT_EQ(boot_state_check_buffer(b.data(), 35, BIOS, ENTRY, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "missing_or_truncated");
    Bytes bad = b;
    // Fields are little-endian, so changing their first byte changes the lowest digits: 0x42 ^ 1
    // turns the magic 50535842 into 50535843, and 6F in the hash becomes 6E.
    bad[0] ^= 1;
    bad[4] = 6;
    bad[20] = 22;
    bad[24] = 11;
    bad[16] ^= 1;
    EXPECT_EQ(boot_state_check_buffer(bad.data(), bad.size(), BIOS, ENTRY, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "magic=50535843(want 50535842),version=6(want 5..5),"
                         "codegen_hash=A4319B6E(want A4319B6F),abi_tag=22(want 21),codegen_ver=11(want 10)");
    char tiny[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut to "bios=12".
    boot_state_check_buffer(b.data(), b.size(), 1, 2, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "bios=12");
}

TEST(SaveStateContainer, AcceptedVariants)
{
    Bytes b = save();
    std::vector<RawSection> s = split(b);
    // Section 4 of 8 bytes: cycles since vblank become 0.
    std::vector<RawSection> v = s;
    for (RawSection& r : v)
        if (r.id == 4) {
            // Only two words remain of the section. Its first byte is the low byte of i_stat,
            // which should read 9 after the load.
            r.payload.resize(8);
            r.payload[0] = 9;
        }
    // Section 16 is optional. Without it the cache tags keep their live values, which the 0x33 set
    // below makes visible.
    std::erase_if(v, [](const RawSection& r) { return r.id == 16; });
    v.push_back({20, 0, Bytes(5, 1)});         // unknown id: skipped
    // A nonzero start shows that the load really sets the counter to 0 and does not merely leave
    // it.
    interrupts_set_cycles_since_vblank(1234);
    g_psx_icache_tv[3] = 0x33;
    CPUState ctx{};
    ASSERT_EQ(load(join(b, v), &ctx), 1);
    EXPECT_EQ(i_stat, 9u);
    EXPECT_EQ(interrupts_get_cycles_since_vblank(), 0u);
    EXPECT_EQ(g_psx_icache_tv[3], 0x33u);
}

TEST(SaveStateContainer, DamagedFilesRefusedMachineUntouched)
{
    Bytes b = save();
    std::vector<RawSection> s = split(b);
    uint8_t* ram = memory_get_ram_ptr();

    std::vector<Bytes> damaged;
    damaged.push_back(Bytes(b.begin(), b.end() - 10));  // truncated
    Bytes corrupt = b;
    corrupt[SAVESTATE_HEADER_BYTES + 16 + 524 + 16 + 40] ^= 0xFF;  // inside RAM's zlib stream
    damaged.push_back(corrupt);
    // Each edit starts from a fresh copy of the good sections, so every damaged file has exactly
    // one defect.
    auto edit = [&](auto fn) {
        std::vector<RawSection> v = s;
        fn(v);
        damaged.push_back(join(b, v));
    };
    edit([](std::vector<RawSection>& v) { v.erase(v.begin() + 4); });                 // no timers
    // Index 11 is section 12, which is stored uncompressed, so one added byte directly gives it a
    // wrong size.
    edit([](std::vector<RawSection>& v) { v[11].payload.push_back(0); });             // DMA size
    edit([](std::vector<RawSection>& v) { v[0] = {1, 0, Bytes(524, 0)}; });         // resume PC 0
    // Only 0 and 1 are valid flags.
    edit([](std::vector<RawSection>& v) { v[3].compressed = 2; });
    // The first four payload bytes of section 2 give its inflated size. Claiming 1 contradicts
    // what the stream really holds.
    edit([](std::vector<RawSection>& v) { v[1].payload[0] = 0x01; v[1].payload[1] = 0; v[1].payload[2] = 0; v[1].payload[3] = 0; });  // raw length 1

    for (size_t i = 0; i < damaged.size(); ++i) {
        // Markers are set anew for each file. If the loader wrote anything before finding the
        // defect, RAM or the register would no longer hold them.
        std::memset(ram, 0xEE, 16);
        CPUState ctx{};
        ctx.gpr[1] = 0x1111;
        EXPECT_EQ(load(damaged[i], &ctx), 0) << i;
        EXPECT_EQ(ram[0], 0xEE) << i;
        EXPECT_EQ(ctx.gpr[1], 0x1111u) << i;
    }
}

// Sections are all held at once: a file of small compressed sections that together inflate
// past a state's bound is refused before they are inflated.
TEST(SaveStateContainer, SectionsTogetherBoundedRefused)
{
    Bytes b = save();
    std::vector<RawSection> s = split(b);
    const uLong raw = 16u << 20;
    Bytes zeros(raw, 0);
    uLongf packed_len = compressBound(raw);
    // The buffer has the worst-case size. compress then lowers packed_len to the bytes really
    // used, and only those go into the payload.
    Bytes packed(packed_len);
    ASSERT_EQ(compress(packed.data(), &packed_len, zeros.data(), raw), Z_OK);
    Bytes payload;
    wr32(payload, uint32_t(raw));
    payload.insert(payload.end(), packed.begin(), packed.begin() + packed_len);
    // Five sections of 16 MiB each add 80 MiB to what the state itself inflates to.
    for (uint32_t id = 200; id < 205; ++id)  // ids no restore reads
        s.push_back({id, 1, payload});
    const Bytes big = join(b, s);
    // Shows that the refusal cannot be due to the file size, as the packed file stays under 1 MiB.
    ASSERT_LT(big.size(), size_t(1) << 20);

    CPUState ctx{};
    ctx.gpr[1] = 0x1111;
    EXPECT_EQ(load(big, &ctx), 0);
    EXPECT_EQ(ctx.gpr[1], 0x1111u);
    s.resize(s.size() - 2);  // 48 MiB more: within the bound, skipped as unknown
    EXPECT_EQ(load(join(b, s), &ctx), 1);
}

TEST(SaveStateContainer, FileSaveFailureKeepsOldFile)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("corv_bxsp_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "slot.state").string();
    CPUState ctx{};
    ctx.pc = ENTRY;
    ASSERT_EQ(boot_state_save(&ctx, BIOS, ENTRY, path.c_str()), 1);
    CPUState back{};
    EXPECT_EQ(boot_state_load(path.c_str(), BIOS, ENTRY, &back), 1);
    EXPECT_EQ(back.pc, ENTRY);
    // A parent that is a regular file makes the write fail even as root.
    std::string blocked = path + "/inner.state";
    EXPECT_EQ(boot_state_save(&ctx, BIOS, ENTRY, blocked.c_str()), 0);
    // The failed save must leave the earlier file complete and loadable.
    EXPECT_EQ(boot_state_load(path.c_str(), BIOS, ENTRY, &back), 1);
    EXPECT_EQ(boot_state_load((dir / "absent").c_str(), BIOS, ENTRY, &back), 0);
    fs::remove_all(dir);
}

// An independent reader (Python's zlib) accepts the file and sees the writer's order.
TEST(SaveStateContainer, PythonReaderAcceptsTheFile)
{
    const std::string dir = std::string(CORV_TEST_BINARY_DIR) + "/state_py_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/s.pst", out = dir + "/ids.txt";
    CPUState ctx{};
    ctx.pc = ENTRY;
    ASSERT_EQ(boot_state_save(&ctx, BIOS, ENTRY, file.c_str()), 1);
    // The script gets the BIOS and entry values as hex digits without a prefix, matching the
    // constants above. Its output goes to a file because std::system returns only a status.
    const std::string cmd = "python3 '" + std::string(CORV_TEST_SOURCE_DIR) + "/tests/frontend/check_state_header.py' '" +
                            file + "' 12345678 80010000 > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::string ids;
    std::getline(in, ids);
    EXPECT_EQ(ids, "1 2 3 4 5 6 7 8 9 10 11 12 13 15 16 14");
    std::filesystem::remove_all(dir);
}

// Raw saves with dirty tracking keep a VRAM mirror refreshed row by row.
TEST(SaveStateContainer, RawVramMirrorCopiesDirtyRows)
{
    gpu_init();
    // With the mirror dropped there is nothing to update, so the first raw save has to copy all
    // 512 rows.
    boot_state_vram_mirror_reset();
    gpu_vram_dirty_set_tracking(1);
    Bytes first = save(1);
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 512u);
    EXPECT_EQ(boot_state_last_vram_incremental(), 0);

    gr_vram_write(5, 7, 0x1234);
    // The row is marked by hand after the write, and the next save should then copy that one row
    // into the mirror.
    gpu_vram_dirty_mark_rows(7, 1);
    Bytes second = save(1);
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 1u);
    EXPECT_EQ(boot_state_last_vram_incremental(), 1);
    // Index 7 is section 8. A raw save leaves it uncompressed, so pixels can be addressed
    // directly: rows are 1024 pixels of 2 bytes, which puts x=5, y=7 at byte 14346, low byte
    // first.
    const RawSection vram = split(second)[7];
    ASSERT_EQ(vram.id, 8u);
    EXPECT_EQ(vram.payload[(7 * 1024 + 5) * 2], 0x34);
    EXPECT_EQ(vram.payload[(7 * 1024 + 5) * 2 + 1], 0x12);

    save(1);  // nothing dirty: still incremental
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 0u);
    EXPECT_EQ(boot_state_last_vram_incremental(), 1);
    // Without tracking, unchanged rows can't be told from changed ones, so the save falls back to
    // a full copy.
    gpu_vram_dirty_set_tracking(0);
    save(1);
    EXPECT_EQ(boot_state_last_vram_dirty_rows(), 512u);
    EXPECT_EQ(boot_state_last_vram_incremental(), 0);
    gr_vram_write(5, 7, 0);
}

TEST(SaveStateContainer, CaptureFiresOnce)
{
    const std::string dir = std::string(CORV_TEST_BINARY_DIR) + "/state_cap_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/boot.pst";
    CPUState ctx{};
    ctx.pc = ENTRY;
    boot_state_trigger_capture(&ctx);  // not armed
    EXPECT_FALSE(std::filesystem::exists(file));
    boot_state_set_capture(file.c_str(), BIOS, ENTRY);
    boot_state_trigger_capture(&ctx);
    ASSERT_TRUE(std::filesystem::exists(file));
    // The file is removed so that finding it again would prove a second write. The first trigger
    // has used up the request, so none may follow.
    std::filesystem::remove(file);
    boot_state_trigger_capture(&ctx);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove_all(dir);
}
