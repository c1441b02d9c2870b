#include "FileReplacement.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tesmira {

namespace fs = std::filesystem;

namespace {

// More links than this in a row is a loop, as the system itself counts.
constexpr int kMaxLinks = 40;
// Clearing the temporary's name and creating it again is tried this often before the lock is
// taken as busy: only another program racing for the same name makes a second round needed.
constexpr int kLockRounds = 4;

FileReplacement::FaultHook& Hook() {
    static FileReplacement::FaultHook hook;
    return hook;
}

// True when the test hook makes `step` fail; the error is then set as the system would set it.
bool Faulted(FileReplacement::Step step, const fs::path& file) {
    if (!Hook()) return false;
    const int error = Hook()(step, file);
    if (error == 0) return false;
#ifdef _WIN32
    SetLastError(static_cast<DWORD>(error));
#else
    errno = error;
#endif
    return true;
}

#ifndef _WIN32  // only the POSIX checks and flushes ask for the file's folder
fs::path FolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}
#endif

}  // namespace

std::optional<fs::path> FollowLinks(const fs::path& path) {
    fs::path current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
        const fs::path target = fs::read_symlink(current, error);
        if (error) return std::nullopt;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return std::nullopt;
}

fs::path FileReplacement::TemporaryFor(const fs::path& file) {
    fs::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

void FileReplacement::SetFaultHookForTesting(FaultHook hook) { Hook() = std::move(hook); }

void FileReplacement::RemoveLeftover(const fs::path& file) {
    std::error_code error;
    if (fs::symlink_status(TemporaryFor(file), error).type() == fs::file_type::not_found) return;
    // Taking the lock clears the name; the destructor removes the temporary made in its place.
    const FileReplacement takeItAway(file);
}

#ifdef _WIN32

namespace {

// A handle that is closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (Valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Removes whatever stands at `path`: a link itself rather than what it names, a hidden, system
// or read-only file once those marks are cleared, an empty folder. False when something stays.
bool ClearName(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return RemoveDirectoryW(path.c_str()) != 0;
    if (!link) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path.c_str()) != 0;
}

std::int64_t StampOf(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

FILETIME FileTimeOf(std::int64_t stamp) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(stamp) & 0xffffffffu);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(stamp) >> 32);
    return time;
}

}  // namespace

bool MayReplace(const fs::path& file) {
    // The read-only mark is asked first (a rename over such a file fails), then the access list,
    // by opening the file for writing.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    const Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle.Valid();
}

bool OwnedFolder(const fs::path&) { return false; }

std::optional<std::int64_t> ModifiedStamp(const fs::path& file) {
    const Handle handle(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILETIME written;
    if (!handle.Valid() || !GetFileTime(handle.Get(), nullptr, nullptr, &written))
        return std::nullopt;
    return StampOf(written);
}

SmallFile ReadSmallFile(const fs::path& file, std::size_t maxSize) {
    // Shared for deleting too, so that a program replacing the file meanwhile is not refused.
    const Handle handle(CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {SmallFile::Kind::Missing, {}};
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return {SmallFile::Kind::NotAFile, {}};
        return {SmallFile::Kind::Unreadable, {}};
    }
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK) return {SmallFile::Kind::NotAFile, {}};
    std::string text(maxSize + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        DWORD count = 0;
        if (!ReadFile(handle.Get(), text.data() + length, static_cast<DWORD>(text.size() - length),
                      &count, nullptr))
            return {SmallFile::Kind::Unreadable, {}};
        if (count == 0) break;
        length += count;
    }
    if (length > maxSize) return {SmallFile::Kind::TooLong, {}};
    text.resize(length);
    return {SmallFile::Kind::Read, std::move(text)};
}

FileReplacement::FileReplacement(fs::path file)
    : file_(std::move(file)), temporary_(TemporaryFor(file_)) {
    fs::path lockFile = file_;
    lockFile += ".lock";
    bool locked = false;
    for (int round = 0; round < kLockRounds && !locked; ++round) {
        // Opened for nobody else, and deleted by the system when the handle closes, also when
        // the program is killed.
        const HANDLE lock =
            CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock != INVALID_HANDLE_VALUE) {
            lock_ = lock;
            locked = true;
            break;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            state_ = State::Busy;  // another program has it open
            return;
        }
        const DWORD attributes = GetFileAttributesW(lockFile.c_str());
        if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES) {
            state_ = State::Refused;  // the folder takes no file
            return;
        }
        // "Access denied" with something there: a lock file still being deleted by the system,
        // which is a lock on its way out, or a folder or a read-only file that someone put at
        // the name, which is no lock at all and is taken away.
        const bool planted = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                                            FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
        if (!planted) {
            state_ = State::Busy;
            return;
        }
        if (!ClearName(lockFile)) break;  // it stays: the replacement goes on without a lock
    }
    // The temporary is made new, so that nothing planted at its name is written through.
    if (!ClearName(temporary_)) {
        state_ = State::Refused;
        return;
    }
    const HANDLE temporary =
        CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (temporary == INVALID_HANDLE_VALUE) {
        state_ = State::Refused;
        return;
    }
    temporaryFile_ = temporary;
    state_ = State::Ready;
}

FileReplacement::~FileReplacement() {
    if (temporaryFile_ != nullptr) CloseHandle(static_cast<HANDLE>(temporaryFile_));
    if (state_ == State::Ready && !committed_) DeleteFileW(temporary_.c_str());
    if (lock_ != nullptr) CloseHandle(static_cast<HANDLE>(lock_));
}

bool FileReplacement::Commit(std::string_view text, std::optional<std::int64_t> newerThan) {
    if (state_ != State::Ready || committed_ || temporaryFile_ == nullptr) return false;
    const auto temporary = static_cast<HANDLE>(temporaryFile_);
    bool written = !Faulted(Step::Write, file_);
    std::size_t done = 0;
    while (written && done < text.size()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        DWORD count = 0;
        written = WriteFile(temporary, text.data() + done, chunk, &count, nullptr) && count > 0;
        done += count;
    }
    if (written && newerThan) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        if (StampOf(now) <= *newerThan) {
            // The clock is behind the other file: the new one is stamped just after it.
            const FILETIME after = FileTimeOf(*newerThan + 1);
            written = SetFileTime(temporary, nullptr, nullptr, &after) != 0;
        }
    }
    written = written && !Faulted(Step::Flush, file_) && FlushFileBuffers(temporary);
    written = CloseHandle(temporary) && written;
    temporaryFile_ = nullptr;
    if (!written) return false;
    if (Faulted(Step::Rename, file_) ||
        !MoveFileExW(temporary_.c_str(), file_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    committed_ = true;
    return true;
}

#else

namespace {

std::int64_t StampOf(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
           status.st_mtim.tv_nsec;
}

// True when the open `descriptor` is still the file named `path`: a replacement that held the
// lock before may have renamed its temporary over the file, or a clean-up removed it.
bool IsNamed(int descriptor, const fs::path& path) {
    struct stat held {};
    struct stat named {};
    return fstat(descriptor, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = write(descriptor, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Puts the rename itself on disk; the file's data already is.
void SyncFolder(const fs::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// Gives the open file a modification stamp later than `stamp`. A file system may keep times
// coarsely (two seconds on some memory sticks), so the step grows until the stored time moves.
bool StampAfter(int descriptor, std::int64_t stamp) {
    constexpr std::int64_t kSteps[] = {
        1, 1'000, 1'000'000, 1'000'000'000, 2'000'000'000, 4'000'000'000};
    for (const std::int64_t step : kSteps) {
        struct stat now {};
        if (fstat(descriptor, &now) != 0) return false;
        if (StampOf(now) > stamp) return true;
        const std::int64_t wanted = stamp + step;
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {static_cast<time_t>(wanted / 1'000'000'000),
                                    static_cast<long>(wanted % 1'000'000'000)}};
        if (futimens(descriptor, times) != 0) return false;
    }
    struct stat now {};
    return fstat(descriptor, &now) == 0 && StampOf(now) > stamp;
}

// What a lock that cannot be taken answers; any other refusal means the file system keeps no
// locks, and a file is still replaced whole there (only two programs saving at the same instant
// may then lose one of the two saves).
bool HeldElsewhere(int descriptor) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK || errno == EINTR;
}

}  // namespace

bool MayReplace(const fs::path& file) {
    return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 &&
           faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK, AT_EACCESS) == 0;
}

bool OwnedFolder(const fs::path& folder) {
    struct stat status {};
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid();
}

std::optional<std::int64_t> ModifiedStamp(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return std::nullopt;
    return StampOf(status);
}

SmallFile ReadSmallFile(const fs::path& file, std::size_t maxSize) {
    // Opening a pipe blocks until a writer comes, and a device may never end: look first, and
    // read nothing but a regular file.
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return {errno == ENOENT || errno == ENOTDIR ? SmallFile::Kind::Missing
                                                    : SmallFile::Kind::Unreadable,
                {}};
    }
    if (!S_ISREG(status.st_mode)) return {SmallFile::Kind::NotAFile, {}};
    const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return {SmallFile::Kind::Unreadable, {}};
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(descriptor);  // swapped for something else since it was looked at
        return {SmallFile::Kind::NotAFile, {}};
    }
    std::string text(maxSize + 1, '\0');
    std::size_t length = 0;
    while (length < text.size()) {
        const ssize_t count = read(descriptor, text.data() + length, text.size() - length);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            close(descriptor);
            return {SmallFile::Kind::Unreadable, {}};
        }
        if (count == 0) break;
        length += static_cast<std::size_t>(count);
    }
    close(descriptor);
    if (length > maxSize) return {SmallFile::Kind::TooLong, {}};
    text.resize(length);
    return {SmallFile::Kind::Read, std::move(text)};
}

FileReplacement::FileReplacement(fs::path file)
    : file_(std::move(file)), temporary_(TemporaryFor(file_)) {
    for (int round = 0; round < kLockRounds; ++round) {
        // O_EXCL: the temporary is a new file of this program's, never one planted at the name.
        const int descriptor =
            open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            if (HeldElsewhere(descriptor)) {
                // Another program opened it between its creation and the lock, took it for a
                // leftover and is replacing the file itself now.
                close(descriptor);
                state_ = State::Busy;
                return;
            }
            if (IsNamed(descriptor, temporary_)) {
                descriptor_ = descriptor;
                state_ = State::Ready;
                return;
            }
            close(descriptor);  // removed by that other program meanwhile: try again
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EEXIST) break;
        struct stat standing {};
        if (lstat(temporary_.c_str(), &standing) != 0) continue;  // gone meanwhile
        if (S_ISDIR(standing.st_mode)) {
            if (rmdir(temporary_.c_str()) != 0 && errno != ENOENT) break;  // not empty
            continue;
        }
        if (S_ISREG(standing.st_mode)) {
            // A regular file: the temporary of a program saving right now (its lock is held),
            // one left by a killed program, or a hard link to some other file. Only the lock is
            // asked of it; then its name is removed, which leaves any other name of it alone.
            const int held =
                open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (held >= 0) {
                const bool busy = HeldElsewhere(held);
                if (busy) {
                    close(held);
                    state_ = State::Busy;
                    return;
                }
                const bool same = IsNamed(held, temporary_);
                if (same && unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
                    close(held);
                    break;
                }
                close(held);
                continue;
            }
        }
        // A symbolic link, a pipe, a socket, a device, or a file this program may not open.
        if (unlink(temporary_.c_str()) != 0 && errno != ENOENT) break;
    }
    state_ = State::Refused;
}

FileReplacement::~FileReplacement() {
    if (descriptor_ < 0) return;
    if (!committed_ && IsNamed(descriptor_, temporary_)) unlink(temporary_.c_str());
    close(descriptor_);  // releases the lock, only now that the temporary is out of the way
}

bool FileReplacement::Commit(std::string_view text, std::optional<std::int64_t> newerThan) {
    if (state_ != State::Ready || committed_) return false;
    struct stat made {};
    // One name only: a hard link made to the temporary since would take the new text along.
    if (fstat(descriptor_, &made) != 0 || made.st_nlink != 1) return false;
    if (Faulted(Step::Write, file_) || !WriteAll(descriptor_, text)) return false;
    struct stat old {};
    if (stat(file_.c_str(), &old) == 0) {
        // The new file is the old one's successor: same owner where this program may say so,
        // same permissions. Neither failing is a reason to keep the old levels.
        [[maybe_unused]] const int owned = fchown(descriptor_, old.st_uid, old.st_gid);
        fchmod(descriptor_, old.st_mode & 07777);
    }
    if (newerThan && !StampAfter(descriptor_, *newerThan)) return false;
    // The data must be on disk before the old file goes, or a crash could leave neither.
    if (Faulted(Step::Flush, file_) || fsync(descriptor_) != 0) return false;
    if (Faulted(Step::Rename, file_) || rename(temporary_.c_str(), file_.c_str()) != 0)
        return false;
    committed_ = true;
    SyncFolder(FolderOf(file_));
    return true;
}

#endif

}  // namespace tesmira
