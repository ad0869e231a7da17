#include "mods/derived_disc_layout.h"
#include "mods/mod_runtime.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

const char* const DECODER_NAME = "xdelta3";
const char* const DECODER_VARIABLE = "CORVANTIS_XDELTA3";
const char* const CACHE_FOLDER = "cache";
const char* const IMAGE_SUFFIX = ".bin";
const char* const TEMPORARY_SUFFIX = ".tmp.";
// A CHD stock's raw sectors, the decoder's source while it runs.
const char* const SOURCE_SUFFIX = ".source.tmp.";
// Beside the cached image: the size and modification time it had when its
// fingerprint last matched.
const char* const RECORD_SUFFIX = ".verified";
constexpr size_t RECORD_MAX_BYTES = 256;
constexpr int MS_PER_MINUTE = 60 * 1000;
// A decoder that runs this long is taken as hung; real discs take seconds.
constexpr int DEFAULT_DECODER_LIMIT_MS = 30 * MS_PER_MINUTE;
constexpr int UNREADABLE_EXIT_CODE = 1;

int g_decoder_limit_ms = DEFAULT_DECODER_LIMIT_MS;
uint64_t g_image_verifications = 0;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool regular_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

fs::path with_suffix(const fs::path& folder, const std::string& stem, const std::string& suffix) {
    return folder / (stem + suffix);
}

// The folder that holds the mods root (the program's own folder).
fs::path mods_root_parent(const fs::path& root) {
    fs::path absolute = fs::absolute(root).lexically_normal();
    if (!absolute.has_filename()) absolute = absolute.parent_path();
    return absolute.parent_path();
}

// The first executable regular file of that name in a PATH folder.
fs::path find_on_search_path(const std::string& name) {
    const char* search = std::getenv("PATH");
    if (!search) return {};
    const std::string text(search);
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find(':', start);
        if (stop == std::string::npos) stop = text.size();
        const std::string folder = text.substr(start, stop - start);
        start = stop + 1;
        if (folder.empty()) continue;
        const fs::path candidate = fs::absolute(fs::path(folder) / name);
        if (regular_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The variable's path when set; else the program's own copy; else Debian's.
fs::path decoder_path(const fs::path& mods_root) {
    const char* named = std::getenv(DECODER_VARIABLE);
    if (named && *named) return fs::absolute(named);
    const fs::path beside = mods_root_parent(mods_root) / DECODER_NAME;
    if (regular_file(beside)) return beside;
    const fs::path found = find_on_search_path(DECODER_NAME);
    return found.empty() ? beside : found;
}

// Fingerprint check: a failed read with nothing expected keeps its own text.
bool fingerprint_matches(const fs::path& path, const std::string& expected, const std::string& mismatch,
                         std::string* error) {
    std::string actual;
    std::string why;
    if (!sha256_file(path, actual, &why)) return fail(error, expected.empty() ? why : mismatch);
    if (actual != expected) return fail(error, mismatch);
    return true;
}

std::string record_text(const fs::path& image, const std::string& sha256) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(image, ec);
    if (ec) return {};
    const fs::file_time_type mtime = fs::last_write_time(image, ec);
    if (ec) return {};
    return "size " + std::to_string(size) + "\nmtime " + std::to_string(mtime.time_since_epoch().count()) +
           "\nsha256 " + sha256 + "\n";
}

bool record_matches(const fs::path& image, const std::string& sha256) {
    const std::string expected = record_text(image, sha256);
    std::ifstream in(image.string() + RECORD_SUFFIX, std::ios::binary);
    if (expected.empty() || !in) return false;
    std::string text(RECORD_MAX_BYTES, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text == expected;
}

// A lost record only costs one more fingerprint on the next hit.
void write_record(const fs::path& image, const std::string& sha256) {
    const std::string text = record_text(image, sha256);
    if (!text.empty()) platform::atomic_replace_bytes(image.string() + RECORD_SUFFIX, text.data(), text.size());
}

void forget_record(const fs::path& image) {
    std::error_code ec;
    fs::remove(image.string() + RECORD_SUFFIX, ec);
}

// A cached image of the right size counts once its fingerprint was checked
// for this very file (size and modification time); else it is hashed now.
bool cached_image_valid(const fs::path& image, const ModResolution::DerivedDisc& disc) {
    std::error_code ec;
    if (!fs::is_regular_file(image, ec)) return false;
    const uintmax_t size = fs::file_size(image, ec);
    if (ec || size != disc.output_size) return false;
    if (record_matches(image, disc.output_sha256)) return true;
    ++g_image_verifications;
    std::string actual;
    if (!sha256_file(image, actual, nullptr) || actual != disc.output_sha256) return false;
    write_record(image, disc.output_sha256);
    return true;
}

std::string limit_text(int ms) {
    if (ms % MS_PER_MINUTE == 0) return std::to_string(ms / MS_PER_MINUTE) + " minutes";
    return std::to_string(ms) + " ms";
}

struct DecoderRun {
    fs::path decoder;
    fs::path source;
    fs::path patch;
    fs::path output;
};

// Runs the decoder to its end (or kills it at the limit); its output is not piped.
bool run_decoder(const DecoderRun& run, std::string* error) {
    platform::ProcessSpec spec;
    spec.argv = {run.decoder.string(), "-f", "-n", "-d", "-s", run.source.string(), run.patch.string(),
                 run.output.string()};
    spec.capture_output = false;
    platform::Process proc;
    if (!platform::process_start(spec, proc, nullptr)) {
        const int code = proc.start_error;
        return fail(error, "cannot start trusted xdelta3 decoder (error " + std::to_string(code) + ": " +
                               std::strerror(code) + ")");
    }
    const int waited = platform::process_wait(proc, g_decoder_limit_ms);
    if (waited != 1) {
        platform::process_kill_group(proc);
        platform::process_wait(proc, -1);
    }
    platform::process_close(proc);
    if (waited == 0)
        return fail(error, "trusted xdelta3 decoder did not finish within " + limit_text(g_decoder_limit_ms) +
                               " and was stopped");
    const int code = waited == 1 ? proc.exit_code : UNREADABLE_EXIT_CODE;
    if (code != 0)
        return fail(error, "trusted xdelta3 decoder failed with exit code " +
                               std::to_string(static_cast<unsigned>(code)));
    return true;
}

bool output_size_matches(const fs::path& output, uint64_t expected) {
    std::error_code ec;
    if (!fs::is_regular_file(output, ec)) return false;
    const uintmax_t size = fs::file_size(output, ec);
    return !ec && size == expected;
}

bool publish(const fs::path& output, const fs::path& image, std::string* error) {
    std::error_code ec;
    fs::rename(output, image, ec);
    if (!ec) return true;
    std::error_code ignored;
    fs::remove(image, ignored);
    fs::rename(output, image, ec);
    if (!ec) return true;
    return fail(error, "cannot publish derived-disc cache: " + ec.message());
}

// Decodes, checks and publishes; the temporary output never outlives a failure.
bool build_image(const DecoderRun& run, const fs::path& image, const ModResolution::DerivedDisc& disc,
                 std::string* error) {
    std::printf("corvantis: building derived disc for %s...\n", disc.package.c_str());
    std::fflush(stdout);
    bool ok = run_decoder(run, error);
    if (ok && !output_size_matches(run.output, disc.output_size))
        ok = fail(error, disc.package + ": derived disc has the wrong output size");
    if (ok) ok = fingerprint_matches(run.output, disc.output_sha256, disc.package + ": derived disc checksum failed",
                                     error);
    if (ok) {
        forget_record(image);
        ok = publish(run.output, image, error);
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(run.output, ignored);
        return false;
    }
    write_record(image, disc.output_sha256);
    std::printf("corvantis: cached derived disc %s\n", image.string().c_str());
    std::fflush(stdout);
    return true;
}

// A file of this process's that goes when it goes out of scope.
struct TemporaryFile {
    fs::path path;
    ~TemporaryFile() {
        std::error_code ignored;
        if (!path.empty()) fs::remove(path, ignored);
    }
};

// This process's own temporary file of the fingerprint in the cache.
fs::path temporary_path(const fs::path& cache, const std::string& fingerprint, const char* suffix) {
    return fs::absolute(with_suffix(cache, fingerprint, suffix + std::to_string(::getpid())));
}

// The decoder reads the file of the stock disc the derived image replaces; a
// CHD's raw sectors are written out for it first.
bool prepare_source(const RuntimeMods& state, const DerivedDiscLayout& layout, const fs::path& cache,
                    const std::string& fingerprint, TemporaryFile& extracted, fs::path& source, std::string* error) {
    if (!layout.chd.empty()) {
        const fs::path out = temporary_path(cache, fingerprint, SOURCE_SUFFIX);
        std::error_code ignored;
        fs::remove(out, ignored);
        extracted.path = out;
        if (!extract_chd_sectors(layout.chd, out, error)) return false;
        source = out;
        return true;
    }
    std::string why;
    source = raw_image_path(state.disc_path, &why);
    if (source.empty()) return fail(error, why.empty() ? "derived disc needs a stock disc image" : why);
    source = fs::absolute(source);
    return true;
}

bool decode_into_cache(const RuntimeMods& state, const ModResolution& plan, const DerivedDiscLayout& layout,
                       const fs::path& cache, const fs::path& image, std::string* error) {
    const ModResolution::DerivedDisc& disc = plan.derived_discs.front();
    std::error_code ec;
    fs::create_directories(cache, ec);
    if (ec) return fail(error, "cannot create derived-disc cache: " + ec.message());

    DecoderRun run;
    run.decoder = decoder_path(state.store.root);
    if (!regular_file(run.decoder))
        return fail(error, "this mod needs the trusted xdelta3 decoder, but it is missing: " + run.decoder.string());
    TemporaryFile extracted;
    if (!prepare_source(state, layout, cache, plan.fingerprint, extracted, run.source, error)) return false;
    run.patch = fs::absolute(disc.patch);
    run.output = temporary_path(cache, plan.fingerprint, TEMPORARY_SUFFIX);
    fs::remove(run.output, ec);
    return build_image(run, image, disc, error);
}

}  // namespace

void derived_disc_set_decoder_limit_for_tests(int ms) {
    g_decoder_limit_ms = ms > 0 ? ms : DEFAULT_DECODER_LIMIT_MS;
}

uint64_t derived_disc_verification_count() { return g_image_verifications; }

void derived_disc_reset_for_tests() {
    g_decoder_limit_ms = DEFAULT_DECODER_LIMIT_MS;
    g_image_verifications = 0;
}

bool materialize_derived_disc(const RuntimeMods& state, const ModResolution& plan, fs::path& derived_path,
                              std::string* error) {
    derived_path.clear();
    if (plan.derived_discs.empty()) return true;
    const ModResolution::DerivedDisc& disc = plan.derived_discs.front();
    if (!fingerprint_matches(disc.patch, disc.patch_sha256, disc.package + ": derived-disc patch checksum failed",
                             error))
        return false;

    const fs::path cache = state.store.root / CACHE_FOLDER;
    const fs::path image = with_suffix(cache, plan.fingerprint, IMAGE_SUFFIX);
    // The derived disc keeps the stock disc's tracks: the sheet beside the
    // image is written on every commit, so it follows the stock mounted now.
    DerivedDiscLayout layout;
    if (!read_stock_layout(state.disc_path, layout, error)) return false;
    if (!cached_image_valid(image, disc) && !decode_into_cache(state, plan, layout, cache, image, error)) return false;
    if (!publish_derived_sheet(layout, image, error)) return false;
    derived_path = image;
    return true;
}

}  // namespace CorvantisV4
