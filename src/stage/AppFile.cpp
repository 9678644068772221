/*
 * Opens files by a path relative to the application folder and reads them by offset. The path's
 * text is checked first, then the kernel resolves it beneath the folder, or a full path comparison
 * does so where the kernel call is unavailable. The opened descriptor must turn out to be a
 * regular file. Each failure becomes a problem kind and a phrase that can follow the file's name
 * in a message.
 */
#include "stage/AppFile.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace stage {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this check a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

// Repeats pread until the request is met, since one call may return less. The end of the file
// gives a short count, not a failure: 20 bytes asked at offset 90 of a 100-byte file returns 10.
// An error returns nothing, even after some bytes were read. The descriptor's own position is
// neither used nor moved.
std::optional<std::size_t> AppFile::readAt(void* into, std::size_t length, std::uint64_t offset) const {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(handle.get(), static_cast<char*>(into) + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

namespace {

// O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

AppFileResult problem(FileProblem kind, std::string reason) {
    AppFileResult r;
    r.problem = kind;
    r.reason = std::move(reason);
    return r;
}

AppFileResult fromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return problem(FileProblem::Missing, "is missing");
    // RESOLVE_BENEATH reports an escape from the folder with this error, and openResolved passes
    // the same one for its own check.
    case EXDEV:
        return problem(FileProblem::Refused, "is a link that leads outside the application folder");
    case ELOOP:
        return problem(FileProblem::Refused, "is a link that cannot be followed");
    case ENXIO:
        return problem(FileProblem::Refused, "is a socket or device, not a regular file");
    default:
        return problem(FileProblem::Unreadable, std::string("cannot be read (") + std::strerror(error) + ")");
    }
}

// Where the kernel cannot resolve beneath a folder (no openat2, or a sandbox that forbids it): the
// path is resolved in full and must still lie inside the folder.
int openResolved(const std::filesystem::path& appDir, std::string_view relative, AppFileResult& failure) {
    const std::unique_ptr<char, decltype(&std::free)> root(::realpath(appDir.c_str(), nullptr), &std::free);
    const std::string wanted = (appDir / relative).string();
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(wanted.c_str(), nullptr), &std::free);
    if (!root || !real) {
        failure = fromErrno(errno);
        return -1;
    }
    // The added slash makes the match end at a folder boundary: "/opt/app2/x" starts with
    // "/opt/app" but not with "/opt/app/".
    const std::string base = std::string(root.get()) + "/";
    if (!std::string_view(real.get()).starts_with(base)) {
        failure = fromErrno(EXDEV);
        return -1;
    }
    // A resolved path contains no links, so one found at its last part appeared afterwards and
    // fails with ELOOP.
    const int fd = ::open(real.get(), kOpenFlags | O_NOFOLLOW);
    if (fd < 0) failure = fromErrno(errno);
    return fd;
}

int openBeneath(const std::filesystem::path& appDir, std::string_view relative, AppFileResult& failure) {
    const FileHandle dir(::open(appDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        failure = problem(FileProblem::Unreadable, "cannot be read: the application folder does not open");
        return -1;
    }
    // The braces zero the fields not set below; the kernel rejects a non-zero mode when no file is
    // being created.
    open_how how{};
    how.flags = kOpenFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string path(relative);
    long fd = -1;
    do {
        fd = ::syscall(SYS_openat2, dir.get(), path.c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno == ENOSYS || errno == EPERM) return openResolved(appDir, relative, failure);
    failure = fromErrno(errno);
    return -1;
}

// Folders, and pipes thanks to O_NONBLOCK, open without an error, so they are told apart here by
// mode. A socket normally fails in open already, with ENXIO.
const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
    if (S_ISDIR(mode)) return "is a folder, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

}  // namespace

bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // A zero byte would end the path early once it is passed on as a C string.
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Whole segments are compared, so "a..b" passes while "a/../b", "a//b" and "a/" are
        // refused.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

AppFileResult openAppFile(const std::filesystem::path& appDir, std::string_view relative) {
    if (!isSafeRelativePath(relative)) {
        AppFileResult refused = problem(FileProblem::Refused, "is not a plain path inside the application folder");
        refused.plainPath = false;
        return refused;
    }
    AppFileResult result;
    FileHandle handle(openBeneath(appDir, relative, result));
    if (!handle) return result;
    struct stat info {};
    // The type and size are taken from the open descriptor, so they describe the file that will be
    // read even if the path is replaced meanwhile. On a refusal the handle closes as it goes out
    // of scope.
    if (::fstat(handle.get(), &info) != 0) return fromErrno(errno);
    if (!S_ISREG(info.st_mode)) return problem(FileProblem::Refused, kindOf(info.st_mode));
    result.file = AppFile{std::move(handle), std::string(relative), static_cast<std::uint64_t>(info.st_size)};
    result.reason.clear();
    return result;
}

}  // namespace stage
