// The settings store: one small integer per game, the level the player last chose, kept in the
// text file Tesmira.ini next to the program. It reads the file once at start-up and rewrites the
// whole file every time a game stores its level. It never reports anything to the player: a
// missing or damaged file is silently replaced by the all-zero one, and a file that cannot be
// written anywhere only means the levels are forgotten at the end of the run.
//
// A save replaces the file whole or not at all (see FileReplacement), and changes only the entry
// of the game that saved: under a lock, it reads the file as it is now, so that what another copy
// of the program saved meanwhile stays.
//
// Only a regular file of at most kMaxFileSize bytes is ever read: a pipe, a device or a folder in
// the file's place is neither read nor written (reading one could block for ever or never end),
// and the run goes on with every level 0. Given a user folder, the same file goes there when the
// program's folder cannot take it (no file there and no new one possible, or a file there that
// may not be replaced), and a new file always goes there for an installed program, whose folder
// is no place for a player's file.
//
// Standard library only, so its tests need no Qt.
#pragma once

#include <array>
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

    // `executableFolder` is the folder of the running program; a path separator is appended
    // when it does not end in one (to `userFolder` too). All levels start at 0. `userFolder`,
    // when given, takes the file when the program's folder has none and cannot be written to;
    // for an `installed` program it takes a new file even when the program's folder could, since
    // root may write into /usr/bin and ~/.local/bin is the user's own.
    SettingsStore(std::string executableFolder, std::string userFolder = {},
                  bool installed = false);

    const std::string& ProgramFolder() const { return programFolder_; }
    // Where the file is read and written: the program's folder, or the user folder once
    // LoadLevels has chosen it or a save was refused beside the program.
    const std::string& SettingsFolder() const { return settingsFolder_; }
    std::string FilePath() const { return settingsFolder_ + std::string(kFileName); }

    const LevelTable& Levels() const { return levels_; }

    // Fills Levels from the file. A file that is missing or damaged (a value that is not a
    // 16-bit number, a key without a value, more than eight pairs, more than kMaxFileSize bytes)
    // is replaced by the all-zero file and read again, which leaves every level 0. A file with
    // fewer pairs sets only the first entries. A path that is not a regular file is left alone
    // and every level is 0.
    //
    // With a user folder, this first chooses the folder: the program's own when its file there
    // may be replaced or (unless installed) a new one can be created there, else the user folder
    // (made when missing). When the user folder has no file yet, a readable file beside the
    // program gives the levels.
    void LoadLevels();

    // Sets entry `index` (0 to 7; other indexes are ignored) and rewrites the file at once with
    // the other entries as the file holds them now; Levels then follows what was written. The
    // entry is set first, so a failed write still keeps the value for the rest of the run. A
    // save the settings folder refuses goes to the user folder, which keeps the file from then
    // on; one that finds another copy holding the lock for too long is dropped.
    void SaveLevel(std::int16_t value, std::int16_t index);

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
        std::vector<std::int16_t> values;  // when Accepted
    };

    enum class Outcome { Written, Unchanged, Busy, Refused };

    static FileContents ReadFile(const std::string& folder);
    // The file a save replaces: FilePath with its links followed, when it is a regular file
    // this program may replace or nothing is there yet.
    std::optional<std::filesystem::path> TargetFile() const;
    // Whether the program's folder keeps the file, given what stands there.
    bool KeptBesideProgram(FileState state) const;
    // Makes the user folder the settings folder; false when there is none or it already is.
    bool MoveToUserFolder();
    // Under the lock: reads the file as it is now and replaces it by the table `change` builds
    // from that, or leaves it when `change` gives nothing.
    Outcome Update(const std::function<std::optional<LevelTable>(const FileContents&)>& change);
    // Replaces a missing or damaged file by the all-zero file and reads it again into
    // `contents`; Refused when the settings folder would not take it.
    Outcome Recover(FileContents& contents);

    std::string programFolder_;
    std::string userFolder_;
    bool installed_;
    std::string settingsFolder_;
    LevelTable levels_{};
};

}  // namespace tesmira
