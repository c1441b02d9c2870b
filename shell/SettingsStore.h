// The settings store: one small integer per game, the level the player last chose, kept in the
// text file Tesmira.ini next to the program. It reads the file once at start-up and rewrites the
// whole file every time a game stores its level. It never reports anything to the player: a
// missing or damaged file is silently replaced by the all-zero one, and a file that cannot be
// written anywhere only means the levels are forgotten at the end of the run.
//
// Where the levels are read and written. There are at most two places for the file: beside the
// program, and (given one) the user folder. The rule that keeps the player's last choice:
//   - Every save tries beside the program first, and goes to the user folder for that save only
//     when the program's folder refuses it (a full disk, a quota, a size limit, a failing disk, a
//     refused rename, something at the temporary's name that cannot be removed). An installed
//     program starts no file beside itself, and a place that must not be written (see links
//     below) is skipped.
//   - Every save makes the file it writes newer than the other one, by its modification time,
//     also when the clock has gone back. A save writes the whole table: the entries of the newer
//     of the two files as they are now (what another copy saved meanwhile stays), with this run's
//     own choices over them.
//   - The start reads whichever of the two holds a settings file and is newer (beside the
//     program when they are as new).
// So the file written last always holds every choice made, and it is the one read next: a save
// that went to the user folder is not lost when a later start finds the program's folder
// writable again, and a save beside the program after that is not hidden by the older file in
// the user folder. No counter is needed in the file, whose 16 lines stay as they are.
//
// Nothing waits. A save takes the lock without waiting; when another copy holds it, or no place
// takes the file, the value stays in Levels and is written with the next save, or by
// WritePendingBeforeExit when the program ends. Entries saved but not yet written keep this
// run's value when another copy's file is read.
//
// Files that are not ours are never written. Only a regular file of at most kMaxFileSize bytes is
// ever read: a pipe, a device or a folder in the file's place is neither read nor written. A link
// at Tesmira.ini is followed only to a regular file that reads as a settings file, or, where no
// file exists yet, into a folder that belongs to the player; any other link is left alone, and the
// user folder takes the file. The temporary is created new on every save (see FileReplacement),
// so nothing planted at its name is written through.
//
// Standard library only, so its tests need no Qt.
#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameTable.h"

namespace tesmira {

class SettingsStore {
public:
    // One entry per game of the game table, whose names are the keys, in file order; the keys
    // are written but ignored when read.
    using LevelTable = std::array<std::int16_t, kGameCount>;
    static constexpr std::string_view kFileName = "Tesmira.ini";
    // A real file is about a hundred bytes; anything longer than this is taken as damaged.
    static constexpr std::size_t kMaxFileSize = 64 * 1024;
    // How long the end of the program gives another copy to let go of the lock, when a save of
    // this run is still to be written; no window is left to freeze by then.
    static constexpr std::chrono::milliseconds kExitPatience{1000};

    // `executableFolder` is the folder of the running program; a path separator is appended
    // when it does not end in one (to `userFolder` too). All levels start at 0. `userFolder`,
    // when given, takes the file when the program's folder cannot; for an `installed` program
    // it takes a new file even when the program's folder could, since root may write into
    // /usr/bin and ~/.local/bin is the user's own.
    SettingsStore(std::string executableFolder, std::string userFolder = {},
                  bool installed = false);

    const std::string& ProgramFolder() const { return programFolder_; }
    // The folder whose file the levels were last read from or written to.
    const std::string& SettingsFolder() const { return settingsFolder_; }
    std::string FilePath() const { return settingsFolder_ + std::string(kFileName); }

    const LevelTable& Levels() const { return levels_; }

    // Fills Levels from the newer of the two files. When neither holds a settings file, a
    // missing or damaged one (a value that is not a 16-bit number, a key without a value, more
    // than eight pairs, more than kMaxFileSize bytes) is replaced by the all-zero file and read
    // again, which leaves every level 0: beside the program when that folder takes it, else in
    // the user folder (made when missing). A file with fewer pairs sets only the first entries.
    // Never waits for another copy.
    void LoadLevels();

    // Sets entry `index` (0 to 7; other indexes are ignored) and rewrites the file at once with
    // the other entries as the newer file holds them now; Levels then follows what was written.
    // The entry is set first, so a save that cannot be written keeps the value for the rest of
    // the run, and the next save or the end of the program writes it.
    void SaveLevel(std::int16_t value, std::int16_t index);

    // True while a saved value is not in any file yet.
    bool HasPendingSaves() const { return pending_.any(); }
    // Writes what the saves of this run could not write yet. Never waits.
    void WritePending();
    // The same at the end of the program, where waiting up to kExitPatience for another copy's
    // save to end freezes nothing.
    void WritePendingBeforeExit();

    // The whole file for a table of levels: 16 lines ended by CR LF.
    static std::string FileText(const LevelTable& levels);
    // A value in the printed-number form: " 0 ", " 2 ", "-1 ".
    static std::string PrintedNumber(std::int16_t value);
    // Reads the file text as key and value items; nothing when the text is damaged. The result
    // holds one value per pair found, at most eight.
    static std::optional<std::vector<std::int16_t>> ParseFileText(std::string_view text);

private:
    enum class FileState { Accepted, Missing, Damaged, NotAFile };
    struct FileContents {
        FileState state;
        std::vector<std::int16_t> values;   // when Accepted
        std::optional<std::int64_t> stamp;  // when it was last written, when Accepted
    };
    // One of the two places, as it stands now.
    struct Place {
        std::filesystem::path file;  // links followed
        std::string folder;          // as SettingsFolder gives it
        FileContents contents;
    };

    enum class Outcome { Written, Unchanged, Busy, Refused };
    using Change = std::function<std::optional<LevelTable>(const FileContents* newer)>;

    static FileContents ReadFile(const std::filesystem::path& file);
    static const FileContents* Newer(const FileContents& first, const FileContents& second);
    // The file beside the program, when it may be read and written at all.
    std::optional<Place> Beside() const;
    std::optional<Place> User() const;
    // Whether a save may replace or create the file at `place` beside the program.
    bool BesideTakesSaves(const Place& place) const;
    // Under the lock of `place`: reads both files as they are now and replaces the one at
    // `place` by the table `change` builds from the newer, or leaves it when `change` gives
    // nothing. The file written is made newer than `other`.
    Outcome Update(const Place& place, const std::optional<Place>& other, const Change& change);
    Outcome WritePendingTo(const Place& place, const std::optional<Place>& other);

    std::string programFolder_;
    std::string userFolder_;
    bool installed_;
    std::string settingsFolder_;
    LevelTable levels_{};
    std::bitset<kGameCount> pending_;  // entries saved in this run and not written yet
};

}  // namespace tesmira
