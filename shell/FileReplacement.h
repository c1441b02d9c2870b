// Replacing a small file whole, one writer at a time, with what the operating system offers for
// it. The new text goes to a temporary file beside the old one, is put on disk, and is then
// renamed over the old file, so that a crash or a kill at any moment leaves the old file or the
// new one, never an empty or a half-written one. The temporary, "<name>.tmp", exists only while a
// replacement runs; one left by a killed program is never read as the file, and the next
// replacement (or RemoveLeftover) takes it away.
//
// The temporary is always a file this program has just created itself: whatever stands at its
// name before (a leftover, a folder, a pipe, a symbolic or a hard link planted there) is removed
// first, never opened for writing, so nothing can be written through it. What cannot be removed
// (a folder with files in it) refuses the replacement.
//
// While a replacement is held, no other program doing the same on the same file can start one:
// on POSIX systems the temporary itself is the lock (an flock held on it, which the system drops
// when its holder dies); on Windows a lock file opened for nobody else and deleted on close.
// Taking the lock never waits: a lock held elsewhere makes the replacement Busy at once, and the
// caller tries again later. Between taking the lock and committing, the caller may read the old
// file and build the new text from it.
//
// Standard library and the system's own calls only, so the settings store keeps needing no Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tesmira {

// The file that `path` names once every link is followed (the path itself when it is no link;
// a dangling link gives the file it would create). Nothing when the links go round in a loop.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path);

// True when `file` may be replaced by this program: the file itself may be written (a read-only
// file is a refusal, even though its folder would let a rename through) and so may its folder.
// On Windows the file is opened for writing, so that its access list has its say.
bool MayReplace(const std::filesystem::path& file);

// True when `folder` is a folder that belongs to the user running the program, where a file that
// does not exist yet may be created on the player's behalf. Always false on Windows, whose links
// are not a player's way of keeping the settings elsewhere.
bool OwnedFolder(const std::filesystem::path& folder);

// When `file` was last written, in the system's finest unit, following links; nothing when there
// is no file. Only ever compared with another such stamp.
std::optional<std::int64_t> ModifiedStamp(const std::filesystem::path& file);

// Reads a small regular file without ever blocking: a pipe, a device or a folder is not opened.
struct SmallFile {
    enum class Kind { Read, Missing, NotAFile, Unreadable, TooLong };
    Kind kind;
    std::string text;  // when Read
};
SmallFile ReadSmallFile(const std::filesystem::path& file, std::size_t maxSize);

class FileReplacement {
public:
    enum class State {
        Ready,    // the lock is held and Commit may run
        Busy,     // another program holds the lock right now
        Refused,  // the temporary cannot be made beside the file
    };

    // Takes the lock for replacing `file`, which is the file itself, not a link to it, without
    // waiting; clears whatever stands at the temporary's name.
    explicit FileReplacement(std::filesystem::path file);
    // Releases the lock; a temporary not committed is removed first.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    State GetState() const { return state_; }

    // Writes `text` to the temporary, puts it on disk, gives it the old file's owner and
    // permissions where the system has them, and renames it over the file. With `newerThan`,
    // the new file's stamp is made later than that stamp, also when the clock says otherwise.
    // False when any step fails, and the file is then as it was. At most one commit.
    bool Commit(std::string_view text, std::optional<std::int64_t> newerThan = std::nullopt);

    // Removes a temporary that a killed program left beside `file`, taking the lock first so
    // that a replacement still running elsewhere is left alone.
    static void RemoveLeftover(const std::filesystem::path& file);

    // The steps of a commit that a test may make fail, as a full disk, a quota, a failing disk
    // or a refused rename would; the hook is told the step and the file being replaced, and
    // returns the error to fail with, or 0.
    enum class Step { Write, Flush, Rename };
    using FaultHook = std::function<int(Step, const std::filesystem::path& file)>;
    static void SetFaultHookForTesting(FaultHook hook);

    static std::filesystem::path TemporaryFor(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    std::filesystem::path temporary_;
    State state_ = State::Refused;
    bool committed_ = false;
#ifdef _WIN32
    void* lock_ = nullptr;           // the lock file's handle, or nothing when no lock could be had
    void* temporaryFile_ = nullptr;  // the temporary's handle
#else
    int descriptor_ = -1;  // the temporary, locked
#endif
};

}  // namespace tesmira
