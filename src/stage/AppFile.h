// The one way files of the application folder are opened (modules, recordings, images): only regular
// files resolved beneath the folder, opened without blocking on a pipe or a device. Anything else is
// refused with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// An open file descriptor, closed with its owner.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

enum class FileProblem {
    Missing,  // no file of that name
    Refused,  // a path, a link, or a kind of file the course does not open
    Unreadable,
};

// A regular file of the application folder, open for reading.
struct AppFile {
    FileHandle handle;
    std::string name;  // relative to the application folder, as messages name it
    std::uint64_t size = 0;

    // Reads `length` bytes at `offset`, fewer only where the file ends; the count read, or nothing
    // on an error.
    std::optional<std::size_t> readAt(void* into, std::size_t length, std::uint64_t offset) const;
};

struct AppFileResult {
    std::optional<AppFile> file;
    FileProblem problem = FileProblem::Missing;
    std::string reason;     // "is a named pipe, not a regular file"; empty when the file opened
    bool plainPath = true;  // false when refused for the form of the path alone, before any lookup
};

// A relative path that stays inside its root once normalised: not absolute, no "..", no empty
// or "." segments, no backslashes or NUL bytes.
bool isSafeRelativePath(std::string_view path);

// Opens `relative` beneath `appDir`. Refused: paths that are not plain relative paths, links that
// lead out of the folder, and anything but a regular file (a named pipe, a folder, a device).
AppFileResult openAppFile(const std::filesystem::path& appDir, std::string_view relative);

}  // namespace stage
