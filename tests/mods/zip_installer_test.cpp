#include "cdrom/cdrom.h"
#include "mods/mods.h"
#include "support/raw_deflate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

using namespace CorvantisV4;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

const std::string MANIFEST =
    "format_version = 1\nid = 'demo'\nversion = '1.0.0'\nname = 'Demo'\n[[target]]\ngame_id = 'SLUS-00001'\n";

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes sample_blob(size_t n) {
    std::mt19937 rng(5);
    Bytes blob;
    while (blob.size() < n) {
        const char* word = (rng() % 3) ? "patch " : "overlay\n";
        blob.insert(blob.end(), word, word + std::strlen(word));
        if (rng() % 7 == 0) blob.push_back(static_cast<unsigned char>(rng()));
    }
    blob.resize(n);
    return blob;
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Runs a tool with an argument vector in `cwd`, stdin from `input` if given.
int run(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& input = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (!input.empty()) {
            const int fd = open(input.c_str(), O_RDONLY);
            if (fd < 0 || dup2(fd, 0) < 0) _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Builds classic ZIP archives record by record, with any field overridable.
struct ZipItem {
    std::string name;
    Bytes data;
    uint16_t method = 0;
    uint16_t flags = 0;
    std::optional<uint32_t> crc{}, compressed_size{}, uncompressed_size{}, local_offset{}, name_length{};
};

struct ZipBuilder {
    std::vector<ZipItem> items;
    std::optional<uint32_t> count, directory_size, directory_offset;
    Bytes comment;
    Bytes trailing;

    ZipBuilder& add(ZipItem item) {
        items.push_back(std::move(item));
        return *this;
    }
    ZipBuilder& manifest() { return add({"manifest.toml", text_bytes(MANIFEST)}); }

    Bytes build() const {
        Bytes out;
        std::vector<uint32_t> offsets;
        std::vector<Bytes> payloads;
        for (const ZipItem& item : items) {
            offsets.push_back(static_cast<uint32_t>(out.size()));
            payloads.push_back(item.method == 8 ? raw_deflate(item.data) : item.data);
            put32(out, 0x04034B50);
            put16(out, 20);
            put16(out, item.flags);
            put16(out, item.method);
            put32(out, 0);
            put32(out, 0);  // CRC and sizes live in the central directory
            put32(out, 0);
            put32(out, 0);
            put16(out, static_cast<uint32_t>(item.name.size()));
            put16(out, 0);
            out.insert(out.end(), item.name.begin(), item.name.end());
            out.insert(out.end(), payloads.back().begin(), payloads.back().end());
        }
        const uint32_t directory_start = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const ZipItem& item = items[i];
            put32(out, 0x02014B50);
            put16(out, 20);
            put16(out, 20);
            put16(out, item.flags);
            put16(out, item.method);
            put32(out, 0);
            put32(out, item.crc.value_or(crc32_compute(item.data.data(), item.data.size())));
            put32(out, item.compressed_size.value_or(static_cast<uint32_t>(payloads[i].size())));
            put32(out, item.uncompressed_size.value_or(static_cast<uint32_t>(item.data.size())));
            put16(out, item.name_length.value_or(static_cast<uint32_t>(item.name.size())));
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            put32(out, 0);
            put32(out, item.local_offset.value_or(offsets[i]));
            out.insert(out.end(), item.name.begin(), item.name.end());
        }
        const uint32_t size = static_cast<uint32_t>(out.size()) - directory_start;
        put32(out, 0x06054B50);
        put32(out, 0);
        put16(out, count.value_or(static_cast<uint32_t>(items.size())));
        put16(out, count.value_or(static_cast<uint32_t>(items.size())));
        put32(out, directory_size.value_or(size));
        put32(out, directory_offset.value_or(directory_start));
        put16(out, static_cast<uint32_t>(comment.size()));
        out.insert(out.end(), comment.begin(), comment.end());
        out.insert(out.end(), trailing.begin(), trailing.end());
        return out;
    }
};

class ZipInstall : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("mods_zip_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        use_root(dir_ / "mods");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void use_root(const fs::path& root) {
        store_ = ModPackageManager();
        store_.root = root;
    }

    fs::path archive(const Bytes& bytes, const std::string& name = "package.zip") {
        const fs::path path = dir_ / name;
        write_bytes(path, bytes);
        return path;
    }

    // "" on success, else the error text; the id/version outputs are checked
    // to be left alone on failure and filled on success.
    std::string install(const fs::path& path) {
        std::string id = "-", version = "-", error;
        if (!store_.install_archive(path, &id, &version, &error)) {
            EXPECT_EQ(id + version, "--");
            return error.empty() ? "(empty error)" : error;
        }
        EXPECT_EQ(id, "demo");
        EXPECT_EQ(version, "1.0.0");
        return "";
    }

    fs::path staging_root() const { return store_.root / ".staging"; }
    fs::path destination() const { return store_.root / "packages" / "demo" / "1.0.0"; }
    bool staging_empty() const { return fs::is_directory(staging_root()) && fs::is_empty(staging_root()); }

    // A source folder holding a manifest, a compressible blob, an empty file
    // and a nested text file.
    fs::path make_source() {
        const fs::path src = dir_ / "src";
        write_bytes(src / "manifest.toml", text_bytes(MANIFEST));
        write_bytes(src / "data" / "blob.bin", sample_blob(50000));
        write_bytes(src / "empty.txt", {});
        write_bytes(src / "data" / "deep" / "note.txt", text_bytes("note\n"));
        return src;
    }

    void expect_installed_copy_of(const fs::path& src) {
        for (const char* file : {"manifest.toml", "data/blob.bin", "empty.txt", "data/deep/note.txt"}) {
            ASSERT_TRUE(fs::is_regular_file(destination() / file)) << file;
            EXPECT_EQ(read_bytes(destination() / file), read_bytes(src / file)) << file;
        }
        ASSERT_EQ(store_.packages.count("demo"), 1u);
        ASSERT_EQ(store_.packages["demo"].count("1.0.0"), 1u);
        EXPECT_EQ(store_.packages["demo"]["1.0.0"].directory, destination());
        EXPECT_TRUE(staging_empty());
    }

    fs::path dir_;
    ModPackageManager store_;
};

bool local_header_flag(const Bytes& zip, uint16_t flag) {
    return zip.size() > 8 && ((zip[6] | zip[7] << 8) & flag) != 0;
}

}  // namespace

TEST_F(ZipInstall, ArchivesMadeByZipInstall) {
    const fs::path src = make_source();
    write_bytes(dir_ / "comment.txt", text_bytes("a package comment\n"));
    const std::vector<std::string> files = {"manifest.toml", "data/blob.bin", "empty.txt", "data/deep/note.txt"};
    struct Variant {
        const char* name;
        std::vector<std::string> args;
        bool stdin_comment;
    };
    const Variant variants[] = {
        {"stored", {"zip", "-q", "-0", "-r"}, false},
        {"deflated", {"zip", "-q", "-9", "-r"}, false},
        {"fast", {"zip", "-q", "-1", "-r"}, false},
        {"comment", {"zip", "-q", "-r", "-z"}, true},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const fs::path zip = dir_ / (std::string(v.name) + ".zip");
        std::vector<std::string> args = v.args;
        args.push_back(zip.string());
        args.insert(args.end(), files.begin(), files.end());
        ASSERT_EQ(run(args, src, v.stdin_comment ? dir_ / "comment.txt" : fs::path()), 0);
        use_root(dir_ / v.name);
        EXPECT_EQ(install(zip), "");
        expect_installed_copy_of(src);
    }

    // Streamed to a pipe, zip writes data descriptors (flag bit 3).
    const fs::path streamed = dir_ / "streamed.zip";
    std::vector<std::string> args = {"python3", "-c",
                                     "import subprocess,sys\n"
                                     "r=subprocess.run(['zip','-q','-fz-','-']+sys.argv[2:],stdout=subprocess.PIPE,"
                                     "check=True)\nopen(sys.argv[1],'wb').write(r.stdout)\n",
                                     streamed.string()};
    args.insert(args.end(), files.begin(), files.end());
    ASSERT_EQ(run(args, src), 0);
    ASSERT_TRUE(local_header_flag(read_bytes(streamed), 0x0008));
    use_root(dir_ / "streamed");
    EXPECT_EQ(install(streamed), "");
    expect_installed_copy_of(src);
}

TEST_F(ZipInstall, UnsupportedMethodFromZip) {
    const fs::path src = make_source();
    ASSERT_EQ(run({"zip", "-q", "-Z", "bzip2", (dir_ / "b.zip").string(), "manifest.toml", "data/blob.bin"}, src), 0);
    EXPECT_EQ(install(dir_ / "b.zip"), "ZIP compression method is not supported");
    EXPECT_FALSE(fs::exists(staging_root()));
}

// Names written as they stand by Python's zipfile, deflated; one archive per
// case, all made in one run: arguments are an archive path followed by
// name, content pairs, cases separated by "--".
TEST_F(ZipInstall, HostileNamesFromPython) {
    const char* script =
        "import sys,zipfile,warnings\n"
        "warnings.simplefilter('ignore')\n"
        "args=sys.argv[1:]\n"
        "while args:\n"
        "    end=args.index('--')\n"
        "    group,args=args[:end],args[end+1:]\n"
        "    z=zipfile.ZipFile(group[0],'w')\n"
        "    for i in range(1,len(group),2):\n"
        "        info=zipfile.ZipInfo(group[i]); info.compress_type=zipfile.ZIP_DEFLATED\n"
        "        z.writestr(info,group[i+1])\n"
        "    z.close()\n";
    struct Case {
        std::vector<std::string> entries;  // name, content pairs besides the manifest
        std::string error;                 // empty: installs
    };
    const Case cases[] = {
        {{"../x", "1"}, "unsafe ZIP path: ../x"},
        {{"/x", "1"}, "unsafe ZIP path: /x"},
        {{"\\x", "1"}, "unsafe ZIP path: /x"},
        {{"C:x", "1"}, "unsafe ZIP path: C:x"},
        {{"a/..", "1"}, "unsafe ZIP path: a/.."},
        {{"a/../../x", "1"}, "unsafe ZIP path: a/../../x"},
        {{"a\\..\\..\\x", "1"}, "unsafe ZIP path: a/../../x"},
        {{"a//", ""}, "unsafe ZIP path: a//"},
        {{"a/../b", "ab"}, ""},
        {{"a\\b", "backslash"}, ""},
        {{"a/", "", "a/c", "c"}, ""},
        {{"dup.bin", "first", "dup.bin", "last"}, ""},
    };
    const size_t count = std::size(cases);
    auto zip_path = [&](size_t i) { return dir_ / ("hostile" + std::to_string(i) + ".zip"); };
    std::vector<std::string> args = {"python3", "-c", script};
    for (size_t i = 0; i < count; ++i) {
        args.insert(args.end(), {zip_path(i).string(), "manifest.toml", MANIFEST});
        args.insert(args.end(), cases[i].entries.begin(), cases[i].entries.end());
        args.push_back("--");
    }
    ASSERT_EQ(run(args, dir_), 0);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].entries[0]);
        use_root(dir_ / ("root" + std::to_string(i)));
        EXPECT_EQ(install(zip_path(i)), cases[i].error);
        if (!cases[i].error.empty()) {
            EXPECT_FALSE(fs::exists(staging_root()));
        }
    }
    // The accepted ones landed inside their package folders.
    EXPECT_EQ(read_bytes(dir_ / "root8/packages/demo/1.0.0/b"), text_bytes("ab"));
    EXPECT_EQ(read_bytes(dir_ / "root9/packages/demo/1.0.0/a/b"), text_bytes("backslash"));
    EXPECT_EQ(read_bytes(dir_ / "root10/packages/demo/1.0.0/a/c"), text_bytes("c"));
    EXPECT_EQ(read_bytes(dir_ / "root11/packages/demo/1.0.0/dup.bin"), text_bytes("last"));
    EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(ZipInstall, EndRecordSearch) {
    EXPECT_EQ(install(archive(Bytes(21, 0))), "not a ZIP archive");
    EXPECT_EQ(install(archive(ZipBuilder().build())), "archive root does not contain manifest.toml");
    EXPECT_EQ(ZipBuilder().build().size(), 22u);

    ZipBuilder longest;
    longest.manifest().comment = Bytes(65535, 'c');
    EXPECT_EQ(install(archive(longest.build())), "");
    longest.trailing = {0};
    use_root(dir_ / "second");
    EXPECT_EQ(install(archive(longest.build())), "ZIP end record is missing");

    // The comment holds an end record (count 0) and, within its last 21
    // bytes, one more signature: the latest one with room for a record wins.
    ZipBuilder decoy;
    decoy.manifest().comment = ZipBuilder().build();
    decoy.comment.insert(decoy.comment.end(), {'P', 'K', 5, 6, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0});
    use_root(dir_ / "third");
    EXPECT_EQ(install(archive(decoy.build())), "archive root does not contain manifest.toml");
    EXPECT_FALSE(fs::exists(staging_root()));
}

TEST_F(ZipInstall, EntryCountAndExpandedSizeLimits) {
    ZipBuilder full;
    for (int i = 0; i < 4095; ++i) full.add({"d/", {}});
    full.manifest();
    EXPECT_EQ(install(archive(full.build())), "");
    full.add({"d/", {}});
    use_root(dir_ / "second");
    EXPECT_EQ(install(archive(full.build())), "ZIP central directory is invalid");

    // Declared sizes summing to the limit pass the first pass (the payload
    // check of unpacking fails); one byte more fails before any folder.
    const uint32_t limit = 268435456;
    ZipBuilder big;
    big.manifest().add({"d/", {}});
    big.add({"big.bin", {1}, 0, 0, {}, 1u << 20, limit - static_cast<uint32_t>(MANIFEST.size()) - (1u << 20)});
    big.add({"big2.bin", {1}, 0, 0, {}, {}, 1u << 20});
    use_root(dir_ / "third");
    EXPECT_EQ(install(archive(big.build())), "ZIP entry payload is invalid");
    EXPECT_TRUE(staging_empty());
    big.items[1].uncompressed_size = 1;
    use_root(dir_ / "fourth");
    EXPECT_EQ(install(archive(big.build())), "expanded archive exceeds the size limit");
    EXPECT_FALSE(fs::exists(staging_root()));
}

// Every refusal of a hand-built archive, with whether the staging root
// exists (empty) afterwards or was never created.
TEST_F(ZipInstall, HandBuiltRecordFailures) {
    const Bytes blob = sample_blob(5000);
    auto with = [&](ZipItem item) { return ZipBuilder().manifest().add(std::move(item)); };
    ZipBuilder short_directory = ZipBuilder().manifest();
    short_directory.count = 2;
    ZipBuilder at_end_record = ZipBuilder().manifest();
    at_end_record.directory_offset = static_cast<uint32_t>(at_end_record.build().size() - 22);
    at_end_record.directory_size = 0;
    ZipBuilder beyond = ZipBuilder().manifest();
    beyond.directory_size = 1000;
    ZipBuilder manifest_last = ZipBuilder().add({"data.bin", blob, 8});
    manifest_last.manifest();
    ZipBuilder bad_manifest = ZipBuilder().add({"manifest.toml", text_bytes("id = 'demo'\n")});

    struct Case {
        const char* what;
        ZipBuilder zip;
        std::string error;  // a message ending in ':' is a prefix
        bool staging_root_made;
    };
    const Case cases[] = {
        {"root manifest after other entries", manifest_last, "", true},
        {"data descriptor flag", with({"data.bin", blob, 8, 0x0008}), "", true},
        {"empty deflated entry", with({"empty.bin", {}, 8}), "", true},
        {"directory beyond the file", beyond, "ZIP central directory is invalid", false},
        {"count above the records", short_directory, "ZIP entry record is invalid", false},
        {"record shorter than 46 bytes", at_end_record, "ZIP entry record is invalid", false},
        {"encrypted flag", with({"data.bin", blob, 0, 0x0001}), "encrypted ZIP entries are not supported", false},
        {"method 12", with({"data.bin", blob, 12}), "ZIP compression method is not supported", false},
        {"name past the end", with({"data.bin", blob, 0, 0, {}, {}, {}, {}, 60000}), "ZIP entry name is truncated",
         false},
        {"empty name", with({"", blob}), "unsafe ZIP path: ", false},
        {"name cut short by a NUL", with({std::string("a/../..\0b", 9), blob}),
         std::string("unsafe ZIP path: a/../..\0b", 26), false},
        {"manifest in a folder", ZipBuilder().add({"pkg/manifest.toml", text_bytes(MANIFEST)}),
         "archive root does not contain manifest.toml", false},
        {"manifest capitalised", ZipBuilder().add({"Manifest.toml", text_bytes(MANIFEST)}),
         "archive root does not contain manifest.toml", false},
        {"manifest as ./manifest.toml", ZipBuilder().add({"./manifest.toml", text_bytes(MANIFEST)}),
         "archive root does not contain manifest.toml", false},
        {"manifest as a folder", ZipBuilder().add({"manifest.toml/", {}}), "archive root does not contain manifest.toml",
         false},
        {"local header signature", with({"data.bin", blob, 0, 0, {}, {}, {}, 40}), "ZIP local entry is invalid", true},
        {"local header past the end", with({"data.bin", blob, 0, 0, {}, {}, {}, 0xFFFFFFF0}),
         "ZIP local entry is invalid", true},
        {"payload past the end", with({"data.bin", blob, 8, 0, {}, 0xFFFFFF00}), "ZIP entry payload is invalid", true},
        {"deflated one byte short", with({"data.bin", blob, 8, 0, {}, {}, 4999}), "cannot inflate ZIP entry: data.bin",
         true},
        {"deflated one byte over", with({"data.bin", blob, 8, 0, {}, {}, 5001}), "cannot inflate ZIP entry: data.bin",
         true},
        {"stored sizes differ", with({"data.bin", blob, 0, 0, {}, 5000, 4999, {}}),
         "stored ZIP entry has inconsistent size", true},
        {"checksum", with({"data.bin", blob, 8, 0, 0x12345678}), "ZIP entry checksum failed: data.bin", true},
        {"folder over a file", with({"a", blob}).add({"a/", {}}), "cannot create archive directory:", true},
        {"parent is a file", with({"a", blob}).add({"a/b", blob}), "cannot create archive parent directory:", true},
        {"file over a folder", with({"a/", {}}).add({"a", blob}), "cannot extract archive entry: a", true},
        {"manifest rejected", bad_manifest, "", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_root(dir_ / ("root" + std::to_string(n)));
        const fs::path path = archive(c.zip.build(), "case" + std::to_string(n++) + ".zip");
        const std::string error = install(path);
        if (c.zip.items[0].name == "manifest.toml" && c.zip.items[0].data.size() < MANIFEST.size()) {
            EXPECT_EQ(error.rfind((staging_root() / "install-").string(), 0), 0u) << error;
        } else if (!c.error.empty() && c.error.back() == ':') {
            EXPECT_EQ(error.rfind(c.error + " ", 0), 0u) << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(fs::exists(staging_root()), c.staging_root_made);
        if (c.staging_root_made) {
            EXPECT_TRUE(staging_empty());
        }
        EXPECT_EQ(fs::exists(destination()), error.empty());
        EXPECT_EQ(store_.packages.size(), error.empty() ? 1u : 0u);
    }
}

TEST_F(ZipInstall, StagingAndPublishing) {
    const Bytes zip = ZipBuilder().manifest().add({"data.bin", sample_blob(3000), 8}).build();
    const fs::path path = archive(zip);
    const fs::path staging = staging_root() / ("install-" + std::to_string(crc32_compute(zip.data(), zip.size())));

    // A leftover staging folder blocks the install and is kept.
    fs::create_directories(staging / "left");
    EXPECT_EQ(install(path), "install staging path already exists; remove " + staging.string());
    EXPECT_TRUE(fs::exists(staging / "left"));
    fs::remove_all(staging);

    // The second install of one version unpacks, is refused, and cleans up.
    EXPECT_EQ(install(path), "");
    EXPECT_EQ(install(path), "package version is already installed");
    EXPECT_TRUE(staging_empty());
    EXPECT_TRUE(fs::is_regular_file(destination() / "data.bin"));

    // An unreadable archive: read_file's message, nothing made.
    use_root(dir_ / "missing");
    EXPECT_EQ(install(dir_ / "missing.zip"), "cannot open " + (dir_ / "missing.zip").string());
    EXPECT_FALSE(fs::exists(store_.root));

    // A mods root so deep that the staging root fits the system's path
    // limit (4,095 bytes) and the staging folder inside it does not.
    fs::path deep = dir_;
    while (deep.string().size() < 4080) {
        const size_t room = 4080 - deep.string().size() - 1;
        deep /= std::string(std::min<size_t>(room, 200), 'p');
    }
    ASSERT_EQ(deep.string().size(), 4080u);
    use_root(deep);
    EXPECT_EQ(install(path).rfind("cannot create staging directory: ", 0), 0u);
    EXPECT_TRUE(staging_empty());

    // The mods root is a file: no staging root.
    write_bytes(dir_ / "file_root", {1});
    use_root(dir_ / "file_root");
    EXPECT_EQ(install(path).rfind("cannot create install staging root: ", 0), 0u);

    // packages/ is a file: the package folder cannot be made.
    use_root(dir_ / "blocked");
    write_bytes(store_.root / "packages", {1});
    EXPECT_EQ(install(path).rfind("cannot create package directory: ", 0), 0u);
    EXPECT_TRUE(staging_empty());

    // A version that would climb out of packages/<id>/ is refused.
    use_root(dir_ / "climb");
    std::string climbing = MANIFEST;
    climbing.replace(climbing.find("1.0.0"), 5, "1.0.0-x/../../../../escape");
    EXPECT_EQ(install(archive(ZipBuilder().add({"manifest.toml", text_bytes(climbing)}).build())),
              "unsafe package version: 1.0.0-x/../../../../escape");
    EXPECT_TRUE(staging_empty());
    EXPECT_FALSE(fs::exists(dir_ / "escape"));
}

// A rename across file systems fails: packages/demo links to another one.
TEST_F(ZipInstall, PublishRenameFailure) {
    const fs::path other = fs::path("/dev/shm") / ("mods_zip_" + std::to_string(getpid()));
    struct stat a{}, b{};
    if (stat("/dev/shm", &b) != 0 || stat(dir_.c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    fs::create_directories(other);
    fs::create_directories(store_.root / "packages");
    fs::create_directory_symlink(other, store_.root / "packages" / "demo");
    EXPECT_EQ(install(archive(ZipBuilder().manifest().build())).rfind("cannot publish installed package: ", 0), 0u);
    EXPECT_TRUE(staging_empty());
    EXPECT_TRUE(fs::is_empty(other));
    fs::remove_all(other);
}

// A write error that only shows when the file is closed (the size limit is
// hit while stdio flushes its buffer) fails the install.
TEST_F(ZipInstall, WriteErrorAtCloseFails) {
    const fs::path path = archive(ZipBuilder().manifest().add({"data.bin", sample_blob(3000)}).build());
    auto attempt = [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = store_.install_archive(path, nullptr, nullptr, &error);
        const bool clean = fs::is_empty(staging_root()) && !fs::exists(destination());
        std::exit(!ok && error == "cannot extract archive entry: data.bin" && clean ? 0 : 1);
    };
    EXPECT_EXIT(attempt(), ::testing::ExitedWithCode(0), "");
}
