// Atomic file replacement and the program's own location.
#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kDefaultMode = 0666;
constexpr mode_t kFallbackUmask = 022;

void set_error(std::string* error, const std::string& path, const char* what, int err)
{
    if (error) *error = path + ": " + what + ": " + std::strerror(err);
}

std::string folder_of(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process umask, read without changing it (umask() itself would race
// with other threads creating files).
mode_t current_umask()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return kFallbackUmask;
    char line[256];
    mode_t mask = kFallbackUmask;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    std::fclose(f);
    return mask;
}

// The replacement keeps the old file's permissions; a new file gets the
// permissions an ordinary create would give it.
mode_t replacement_mode(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return kDefaultMode & ~current_umask();
}

void sync_folder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes, flushes and syncs the temporary file; closes it in every case.
bool fill_temp(FILE* f, const std::string& path, const std::function<bool(FILE*)>& writer,
               std::string* error)
{
    if (!writer(f)) {
        set_error(error, path, "writer failed", errno ? errno : EIO);
        std::fclose(f);
        return false;
    }
    const char* failed = nullptr;
    if (std::ferror(f)) failed = "write failed";
    else if (std::fflush(f) != 0) failed = "write failed";
    else if (fsync(fileno(f)) != 0) failed = "sync failed";
    int err = failed ? (errno ? errno : EIO) : 0;
    if (std::fclose(f) != 0 && !failed) {
        failed = "close failed";
        err = errno;
    }
    if (failed) set_error(error, path, failed, err);
    return failed == nullptr;
}

}  // namespace

bool atomic_replace(const std::string& path, const std::function<bool(FILE*)>& writer,
                    std::string* error)
{
    const std::string folder = folder_of(path);
    std::string temp = folder + "/." + name_of(path) + ".tmp.XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        set_error(error, path, "cannot create temporary file", errno);
        return false;
    }
    if (fchmod(fd, replacement_mode(path)) != 0) {
        set_error(error, path, "cannot set permissions", errno);
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        set_error(error, path, "cannot open temporary file", errno);
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    errno = 0;
    if (!fill_temp(f, path, writer, error)) {
        unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        set_error(error, path, "cannot replace", errno);
        unlink(temp.c_str());
        return false;
    }
    // The new file is in place and its data synced; a folder that cannot be
    // synced leaves only the rename's durability in doubt, so it is no failure.
    sync_folder(folder);
    return true;
}

bool atomic_replace_bytes(const std::string& path, const void* data, size_t size,
                          std::string* error)
{
    return atomic_replace(
        path, [&](FILE* f) { return size == 0 || std::fwrite(data, 1, size, f) == size; },
        error);
}

std::string program_path()
{
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        if (buf.size() >= (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

std::string program_dir()
{
    std::string exe = program_path();
    if (exe.empty()) return {};
    return folder_of(exe);
}

}  // namespace platform
