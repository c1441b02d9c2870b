#include "FileReplacement.h"

#include <algorithm>
#include <system_error>
#include <thread>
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

#include <cerrno>
#endif

namespace tesmira {

namespace fs = std::filesystem;

namespace {

// More links than this in a row is a loop, as the system itself counts.
constexpr int kMaxLinks = 40;
constexpr std::chrono::milliseconds kLockPoll{1};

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

void FileReplacement::RemoveLeftover(const fs::path& file) {
    std::error_code error;
    if (fs::symlink_status(TemporaryFor(file), error).type() != fs::file_type::regular) return;
    const FileReplacement takeItAway(file);  // the destructor removes the uncommitted temporary
}

#ifdef _WIN32

bool MayReplace(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

FileReplacement::FileReplacement(fs::path file)
    : file_(std::move(file)), temporary_(TemporaryFor(file_)) {
    fs::path lockFile = file_;
    lockFile += ".lock";
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        // Opened for nobody else, and deleted by the system when the handle closes, also when
        // the program is killed.
        const HANDLE lock =
            CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (lock != INVALID_HANDLE_VALUE) {
            lock_ = lock;
            state_ = State::Ready;
            return;
        }
        const DWORD error = GetLastError();
        // A lock file still being deleted answers "access denied" too; a folder that refuses
        // files leaves none there.
        const bool held = error == ERROR_SHARING_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED &&
                           GetFileAttributesW(lockFile.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!held) {
            state_ = State::Refused;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

FileReplacement::~FileReplacement() {
    if (lock_ == nullptr) return;
    if (!committed_) DeleteFileW(temporary_.c_str());
    CloseHandle(static_cast<HANDLE>(lock_));
}

bool FileReplacement::Commit(std::string_view text) {
    if (state_ != State::Ready || committed_) return false;
    const HANDLE temporary = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (temporary == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    std::size_t done = 0;
    while (written && done < text.size()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        DWORD count = 0;
        written = WriteFile(temporary, text.data() + done, chunk, &count, nullptr) && count > 0;
        done += count;
    }
    written = written && FlushFileBuffers(temporary);
    written = CloseHandle(temporary) && written;
    if (!written) return false;
    if (!MoveFileExW(temporary_.c_str(), file_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    committed_ = true;
    return true;
}

#else

bool MayReplace(const fs::path& file) {
    return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 &&
           faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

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

}  // namespace

FileReplacement::FileReplacement(fs::path file)
    : file_(std::move(file)), temporary_(TemporaryFor(file_)) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        // O_NOFOLLOW: a link planted in the temporary's place is refused, not written through.
        const int descriptor =
            open(temporary_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EINTR) continue;
        struct stat opened {};
        if (descriptor < 0 || fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            if (descriptor >= 0) close(descriptor);
            state_ = State::Refused;
            return;
        }
        const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        // A file system without locks (ENOLCK and the like) still gets its file replaced whole;
        // only two programs saving at the same instant there may lose one of the two saves.
        const bool noLocks = !locked && errno != EWOULDBLOCK && errno != EINTR;
        if ((locked || noLocks) && IsNamed(descriptor, temporary_)) {
            descriptor_ = descriptor;
            state_ = State::Ready;
            return;
        }
        close(descriptor);
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        if (!locked && !noLocks) std::this_thread::sleep_for(kLockPoll);
    }
}

FileReplacement::~FileReplacement() {
    if (descriptor_ < 0) return;
    if (!committed_) unlink(temporary_.c_str());
    close(descriptor_);  // releases the lock, only now that the temporary is out of the way
}

bool FileReplacement::Commit(std::string_view text) {
    if (state_ != State::Ready || committed_) return false;
    // A killed program may have left text in the temporary.
    if (ftruncate(descriptor_, 0) != 0 || lseek(descriptor_, 0, SEEK_SET) != 0) return false;
    if (!WriteAll(descriptor_, text)) return false;
    struct stat old {};
    if (stat(file_.c_str(), &old) == 0) {
        // The new file is the old one's successor: same owner where this program may say so,
        // same permissions. Neither failing is a reason to keep the old levels.
        [[maybe_unused]] const int owned = fchown(descriptor_, old.st_uid, old.st_gid);
        fchmod(descriptor_, old.st_mode & 07777);
    }
    // The data must be on disk before the old file goes, or a crash could leave neither.
    if (fsync(descriptor_) != 0) return false;
    if (rename(temporary_.c_str(), file_.c_str()) != 0) return false;
    committed_ = true;
    SyncFolder(FolderOf(file_));
    return true;
}

#endif

}  // namespace tesmira
