// The settings store: one small integer per game, the level the player last chose, kept in the
// text file Tesmira.ini next to the program. It reads the file once at start-up and rewrites the
// whole file every time a game stores its level. It never reports anything to the player: a
// missing or damaged file is silently replaced by the all-zero one, and a folder that cannot be
// written only means the levels are forgotten at the end of the run.
//
// Standard library only, so its tests need no Qt.
#pragma once

#include <array>
#include <cstdint>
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

    // `executableFolder` is the folder of the running program; a path separator is appended
    // when it does not end in one. All levels start at 0.
    explicit SettingsStore(std::string executableFolder);

    const std::string& ProgramFolder() const { return programFolder_; }
    std::string FilePath() const { return programFolder_ + std::string(kFileName); }

    const LevelTable& Levels() const { return levels_; }

    // Fills Levels from the file. A file that is missing or damaged (a value that is not a
    // 16-bit number, a key without a value, more than eight pairs) is replaced by the all-zero
    // file and read again, which leaves every level 0. A file with fewer pairs sets only the
    // first entries.
    void LoadLevels();

    // Sets entry `index` (0 to 7; other indexes are ignored) and rewrites the file at once. The
    // entry is set first, so a failed write still keeps the value for the rest of the run.
    void SaveLevel(std::int16_t value, std::int16_t index);

    // The whole file for a table of levels: 16 lines ended by CR LF.
    static std::string FileText(const LevelTable& levels);
    // A value in the printed-number form: " 0 ", " 2 ", "-1 ".
    static std::string PrintedNumber(std::int16_t value);
    // Reads the file text as key and value items; nothing when the text is damaged. The result
    // holds one value per pair found, at most eight.
    static std::optional<std::vector<std::int16_t>> ParseFileText(std::string_view text);

private:
    bool WriteFile(const LevelTable& levels) const;
    std::optional<std::vector<std::int16_t>> ReadFile() const;

    std::string programFolder_;
    LevelTable levels_{};
};

}  // namespace tesmira
