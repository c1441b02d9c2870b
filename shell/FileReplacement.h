// Replacing a small file whole, one writer at a time, with what the operating system offers for
// it. The new text goes to a temporary file beside the old one, is put on disk, and is then
// renamed over the old file, so that a crash or a kill at any moment leaves the old file or the
// new one, never an empty or a half-written one. The temporary, "<name>.tmp", exists only while a
// replacement runs; one left by a killed program is never read as the file, and the next
// replacement (or RemoveLeftover) takes it away.
//
// While a replacement is held, no other program doing the same on the same file can start one:
// on POSIX systems the temporary itself is the lock (an flock held on it, which the system drops
// when its holder dies); on Windows a lock file opened for nobody else and deleted on close.
// Between taking the lock and committing, the caller may read the old file and build the new
// text from it.
//
// Standard library and the system's own calls only, so the settings store keeps needing no Qt.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tesmira {

// The file that `path` names once every link is followed (the path itself when it is no link;
// a dangling link gives the file it would create). Nothing when the links go round in a loop.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path);

// True when `file` may be replaced by this program: the file itself may be written (a read-only
// file is a refusal, even though its folder would let a rename through) and so may its folder.
bool MayReplace(const std::filesystem::path& file);

class FileReplacement {
public:
    enum class State {
        Ready,    // the lock is held and Commit may run
        Busy,     // another program held the lock for longer than kLockWait
        Refused,  // the temporary cannot be made beside the file
    };

    // Long enough for another program's write and flush on a slow disk, short enough that a
    // program stopped while holding the lock does not hang this one for good.
    static constexpr std::chrono::seconds kLockWait{5};

    // Takes the lock for replacing `file`, which is the file itself, not a link to it, waiting
    // up to kLockWait for another program to finish.
    explicit FileReplacement(std::filesystem::path file);
    // Releases the lock; a temporary not committed is removed first.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    State GetState() const { return state_; }

    // Writes `text` to the temporary, puts it on disk, gives it the old file's owner and
    // permissions where the system has them, and renames it over the file. False when any step
    // fails, and the file is then as it was. At most one commit per replacement.
    bool Commit(std::string_view text);

    // Removes a temporary that a killed program left beside `file`, taking the lock first so
    // that a replacement still running elsewhere is left alone.
    static void RemoveLeftover(const std::filesystem::path& file);

private:
    static std::filesystem::path TemporaryFor(const std::filesystem::path& file);

    std::filesystem::path file_;
    std::filesystem::path temporary_;
    State state_ = State::Refused;
    bool committed_ = false;
#ifdef _WIN32
    void* lock_ = nullptr;  // the lock file's handle
#else
    int descriptor_ = -1;  // the temporary, locked
#endif
};

}  // namespace tesmira
