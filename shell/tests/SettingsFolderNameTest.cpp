// The settings file in a folder whose name is not plain ASCII, as a player's folders often are
// (the user folder lies under the player's own name). The store takes its folders in UTF-8, the
// form the program hands it; Windows reads narrow names in the system's code page instead, so
// there the name must reach the file system as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "SettingsStore.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

TEST(SettingsFolderName, AFolderNamedInSpanishKeepsTheFileWithItsLineEnds) {
    std::random_device seed;
    const fs::path top = fs::temp_directory_path() / ("tesmira-names-" + std::to_string(seed()));
    const fs::path games = top / u8"Juegos de l\u00f3gica";
    const fs::path user = top / u8"Jos\u00e9" / "AppData" / "Tesmira";
    struct Case {
        const char* name;
        fs::path programFolder;
        fs::path expectedFolder;  // where the file must be
    };
    const Case cases[] = {
        {"beside the program", games, games},
        {"in the user folder, made by the store", top / "missing", user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(top);
        fs::create_directories(games);
        {
            SettingsStore store(Utf8(c.programFolder), Utf8(user));
            store.LoadLevels();
            store.SaveLevel(2, 3);
            store.SaveLevel(-1, 7);
        }
        std::ifstream file(c.expectedFolder / "Tesmira.ini", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(text,
                  "Fosko\r\n 0 \r\nCelvatine\r\n 0 \r\nPilune\r\n 0 \r\nDova\r\n 2 \r\n"
                  "Sirelo\r\n 0 \r\nArdix\r\n 0 \r\nUvo\r\n 0 \r\nNerla\r\n-1 \r\n");
        file.close();

        SettingsStore nextRun(Utf8(c.programFolder), Utf8(user));
        nextRun.LoadLevels();
        EXPECT_EQ(nextRun.Levels(), (SettingsStore::LevelTable{0, 0, 0, 2, 0, 0, 0, -1}));
        std::size_t entries = 0;
        for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(top))
            ++entries;
        EXPECT_EQ(entries, c.expectedFolder == games ? 1u : 2u)
            << "no other folder under a misread name";
    }
    fs::remove_all(top);
}

}  // namespace
}  // namespace tesmira
