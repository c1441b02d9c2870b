// The settings file in a folder whose name is not plain ASCII, as a player's folders often are.
// The store takes its folders in UTF-8, the form the program hands it; Windows reads narrow names
// in the system's code page instead, so there the name must reach the file system as it is.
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

std::string Utf8(const std::u8string& text) { return {text.begin(), text.end()}; }

TEST(SettingsFolderName, AFolderNamedInSpanishKeepsTheFileWithItsLineEnds) {
    std::random_device seed;
    const fs::path top = fs::temp_directory_path() / ("tesmira-names-" + std::to_string(seed()));
    const std::u8string name = u8"Juegos de l\u00f3gica";
    const fs::path folder = top / name;
    fs::create_directories(folder);
    const std::string folderText = Utf8(folder.u8string());
    {
        SettingsStore store(folderText);
        store.LoadLevels();
        store.SaveLevel(2, 3);
        store.SaveLevel(-1, 7);
    }
    std::ifstream file(folder / "Tesmira.ini", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text,
              "Fosko\r\n 0 \r\nCelvatine\r\n 0 \r\nPilune\r\n 0 \r\nDova\r\n 2 \r\n"
              "Sirelo\r\n 0 \r\nArdix\r\n 0 \r\nUvo\r\n 0 \r\nNerla\r\n-1 \r\n");
    file.close();

    SettingsStore nextRun(folderText);
    nextRun.LoadLevels();
    EXPECT_EQ(nextRun.Levels(), (SettingsStore::LevelTable{0, 0, 0, 2, 0, 0, 0, -1}));
    std::size_t entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(top)) ++entries;
    EXPECT_EQ(entries, 1u) << "no second folder under a misread name";
    fs::remove_all(top);
}

}  // namespace
}  // namespace tesmira
