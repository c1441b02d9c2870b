// Feeds the settings store any file. The input becomes Tesmira.ini in a private folder; the store
// loads it, a second store loads what the first left, and a level is saved and read back. The
// store must either accept the file and leave it untouched, or replace it by the all-zero file
// byte for byte; a second load must give the same table and bytes; a saved level must survive.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzInput.h"
#include "SettingsStore.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "tesmira-settings-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

std::string FilePath() { return Folder() + "/Tesmira.ini"; }

std::string ReadBack() {
    std::ifstream file(FilePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tesmira::SettingsStore;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::string allZero = SettingsStore::FileText({});

    SettingsStore store(Folder());
    store.LoadLevels();
    const std::string afterLoad = ReadBack();
    const auto parsed = SettingsStore::ParseFileText(text);
    const bool accepted = parsed.has_value() && size <= SettingsStore::kMaxFileSize;
    if (accepted) {
        FUZZ_CHECK(afterLoad == text);  // an accepted file is left untouched
        SettingsStore::LevelTable expected{};
        for (std::size_t i = 0; i < parsed->size(); ++i) expected[i] = (*parsed)[i];
        FUZZ_CHECK(store.Levels() == expected);
    } else {
        FUZZ_CHECK(afterLoad == allZero);  // a rewritten file is the all-zero file exactly
        FUZZ_CHECK(store.Levels() == SettingsStore::LevelTable{});
    }

    SettingsStore again(Folder());
    again.LoadLevels();
    FUZZ_CHECK(again.Levels() == store.Levels());
    FUZZ_CHECK(ReadBack() == afterLoad);

    // A level taken from the input, saved and read back by the next run.
    tesmira::FuzzInput input(data, size);
    const auto index = static_cast<std::int16_t>(input.Around(0, tesmira::kGameCount - 1));
    const auto value = static_cast<std::int16_t>(input.Around(-40000, 40000));
    SettingsStore::LevelTable levels = store.Levels();
    store.SaveLevel(value, index);
    if (index >= 0 && index < tesmira::kGameCount) levels[index] = value;
    FUZZ_CHECK(store.Levels() == levels);
    const bool wrote = index >= 0 && index < tesmira::kGameCount;
    FUZZ_CHECK(ReadBack() == (wrote ? SettingsStore::FileText(levels) : afterLoad));
    SettingsStore nextRun(Folder());
    nextRun.LoadLevels();
    FUZZ_CHECK(nextRun.Levels() == levels);
    return 0;
}
