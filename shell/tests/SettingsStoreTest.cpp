#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "SettingsStore.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

const std::string kAllZeroFile =
    "Fosko\r\n 0 \r\nCelvatine\r\n 0 \r\nPilune\r\n 0 \r\nDova\r\n 0 \r\n"
    "Sirelo\r\n 0 \r\nArdix\r\n 0 \r\nUvo\r\n 0 \r\nNerla\r\n 0 \r\n";

#ifndef _WIN32
// Runs `work` in a child process that is killed after `seconds`, so that a load which blocks on a
// pipe or reads a device without end fails the test instead of hanging the suite. `work` answers
// whether its own checks held.
::testing::AssertionResult FinishesWithin(int seconds, const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        alarm(static_cast<unsigned>(seconds));
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) {
        return ::testing::AssertionFailure()
               << (WTERMSIG(status) == SIGALRM
                       ? "did not finish within " + std::to_string(seconds) + " s"
                       : "killed by signal " + std::to_string(WTERMSIG(status)));
    }
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "its checks failed";
    return ::testing::AssertionSuccess();
}
#endif

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("tesmira-settings-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Folder() const { return folder_.string(); }
    fs::path File() const { return folder_ / "Tesmira.ini"; }

    void WriteFile(const std::string& text) const {
        std::ofstream(File(), std::ios::binary) << text;
    }
    std::string ReadFile() const {
        std::ifstream file(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    SettingsStore::LevelTable LoadFrom(const std::string& text) const {
        WriteFile(text);
        SettingsStore store(Folder());
        store.LoadLevels();
        return store.Levels();
    }

    fs::path folder_;
};

TEST_F(SettingsStoreTest, ProgramFolderAlwaysEndsInOneSeparator) {
    EXPECT_EQ(SettingsStore("/opt/tesmira").ProgramFolder(), "/opt/tesmira/");
    EXPECT_EQ(SettingsStore("/opt/tesmira/").ProgramFolder(), "/opt/tesmira/");
    EXPECT_EQ(SettingsStore("/opt/tesmira/").FilePath(), "/opt/tesmira/Tesmira.ini");
}

TEST_F(SettingsStoreTest, FirstRunWritesTheAllZeroFileByteForByte) {
    SettingsStore store(Folder());
    store.LoadLevels();
    EXPECT_EQ(ReadFile(), kAllZeroFile);
    EXPECT_EQ(store.Levels(), SettingsStore::LevelTable{});
}

TEST_F(SettingsStoreTest, PrintedNumberForm) {
    EXPECT_EQ(SettingsStore::PrintedNumber(0), " 0 ");
    EXPECT_EQ(SettingsStore::PrintedNumber(2), " 2 ");
    EXPECT_EQ(SettingsStore::PrintedNumber(-1), "-1 ");
    EXPECT_EQ(SettingsStore::PrintedNumber(32767), " 32767 ");
    EXPECT_EQ(SettingsStore::PrintedNumber(-32768), "-32768 ");
}

TEST_F(SettingsStoreTest, SaveLevelRewritesOnlyItsLine) {
    SettingsStore store(Folder());
    store.LoadLevels();
    store.SaveLevel(2, 5);
    std::string expected = kAllZeroFile;
    expected.replace(expected.find("Ardix\r\n 0 "), 10, "Ardix\r\n 2 ");
    EXPECT_EQ(ReadFile(), expected);
    EXPECT_EQ(store.Levels()[5], 2);
}

TEST_F(SettingsStoreTest, EveryValueSurvivesARoundTripToTheNextRun) {
    const SettingsStore::LevelTable values = {2, 1, 0, -1, 32767, -32768, 7, 3};
    {
        SettingsStore store(Folder());
        store.LoadLevels();
        for (int i = 0; i < kGameCount; ++i)
            store.SaveLevel(values[i], static_cast<std::int16_t>(i));
    }
    SettingsStore nextRun(Folder());
    nextRun.LoadLevels();
    EXPECT_EQ(nextRun.Levels(), values);
    EXPECT_NE(ReadFile().find("Dova\r\n-1 \r\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, SaveLevelIgnoresAnIndexOutsideTheTable) {
    SettingsStore store(Folder());
    store.LoadLevels();
    store.SaveLevel(5, 8);
    store.SaveLevel(5, -1);
    EXPECT_EQ(store.Levels(), SettingsStore::LevelTable{});
    EXPECT_EQ(ReadFile(), kAllZeroFile);
}

TEST_F(SettingsStoreTest, ReadableFilesAreReadByPosition) {
    struct Case {
        const char* name;
        std::string text;
        SettingsStore::LevelTable expected;
    };
    const Case cases[] = {
        {"misspelt and reordered keys",
         "Nerla\r\n 2 \r\nfosko\r\n 1 \r\nX\r\n 0 \r\nY\r\n-1 \r\nZ\r\n 2 \r\n"
         "A\r\n 1 \r\nB\r\n 2 \r\nC\r\n 1 \r\n",
         {2, 1, 0, -1, 2, 1, 2, 1}},
        {"three pairs",
         "Fosko\r\n 2 \r\nCelvatine\r\n 1 \r\nPilune\r\n 2 \r\n",
         {2, 1, 2, 0, 0, 0, 0, 0}},
        {"commas and bare line feeds", "Fosko, 1\nCelvatine,2\n", {1, 2, 0, 0, 0, 0, 0, 0}},
        {"no final line end", "Fosko\r\n 1 \r\nCelvatine\r\n 2", {1, 2, 0, 0, 0, 0, 0, 0}},
        {"trailing blank lines", "Fosko\r\n 1 \r\n\r\n\r\n", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"quoted key", "\"Fos, ko\"\r\n 2 \r\n", {2, 0, 0, 0, 0, 0, 0, 0}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadFrom(c.text), c.expected) << c.name;
        EXPECT_EQ(ReadFile(), c.text) << c.name << ": a readable file is left alone";
    }
}

TEST_F(SettingsStoreTest, DamagedFilesAreReplacedByTheAllZeroFile) {
    std::string ninePairs = kAllZeroFile + "Extra\r\n 1 \r\n";
    ninePairs.replace(ninePairs.find(" 0 "), 3, " 2 ");
    const std::pair<const char*, std::string> cases[] = {
        {"nine pairs", ninePairs},
        {"not a number", "Fosko\r\n 2 \r\nCelvatine\r\n dos \r\n"},
        {"above the 16-bit range", "Fosko\r\n 40000 \r\n"},
        {"below the 16-bit range", "Fosko\r\n-32769 \r\n"},
        {"a fraction", "Fosko\r\n 1.5 \r\n"},
        {"a key with no value", "Fosko\r\n 2 \r\nCelvatine\r\n"},
        {"an empty value", "Fosko,\r\n"},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(LoadFrom(text), SettingsStore::LevelTable{}) << name;
        EXPECT_EQ(ReadFile(), kAllZeroFile) << name;
    }
}

TEST_F(SettingsStoreTest, AnUnwritableFolderNeverStopsTheRun) {
    SettingsStore store((folder_ / "missing" / "folder").string());
    store.LoadLevels();
    EXPECT_EQ(store.Levels(), SettingsStore::LevelTable{});
    store.SaveLevel(2, 3);
    EXPECT_EQ(store.Levels()[3], 2) << "the value is kept for the rest of the run";
}

#ifndef _WIN32
// A pipe, a device or a folder in the file's place is neither read nor written: the run goes on
// with every level 0 and keeps what it is told for the rest of the run. (The child process that
// guards against a blocked load, the pipe and the links are POSIX's.)
TEST_F(SettingsStoreTest, APathThatIsNotARegularFileIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;  // what must still stand there afterwards
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a link to an endless device",
         [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         fs::file_type::character},
        {"a link to a device that swallows writes",
         [](const fs::path& path) { fs::create_symlink("/dev/null", path); },
         fs::file_type::character},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); },
         fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File());
        c.make(File());
        EXPECT_TRUE(FinishesWithin(5, [this] {
            SettingsStore store(Folder());
            store.LoadLevels();
            const bool allZero = store.Levels() == SettingsStore::LevelTable{};
            store.SaveLevel(2, 3);
            return allZero && store.Levels()[3] == 2;
        }));
        EXPECT_EQ(fs::status(File()).type(), c.type);
    }
    EXPECT_TRUE(fs::is_empty(File())) << "nothing was written into the folder";
}
#endif

TEST_F(SettingsStoreTest, AFileAboveTheSizeCapIsDamaged) {
    // Eight well-formed pairs, padded with blank lines past the cap.
    std::string text = "Fosko\r\n 2 \r\n";
    text += std::string(SettingsStore::kMaxFileSize, '\n');
    EXPECT_EQ(LoadFrom(text), SettingsStore::LevelTable{});
    EXPECT_EQ(ReadFile(), kAllZeroFile);

    text.resize(SettingsStore::kMaxFileSize);  // at the cap it is still read
    EXPECT_EQ(LoadFrom(text)[0], 2);
    EXPECT_EQ(ReadFile(), text);
}

// An installed program: the program's folder is one nobody can write to, not even root.
class UserFolderTest : public SettingsStoreTest {
protected:
    static constexpr const char* kSystemFolder = "/proc";
    std::string UserFolder() const { return (folder_ / "config" / "Tesmira").string(); }
    fs::path UserFile() const { return folder_ / "config" / "Tesmira" / "Tesmira.ini"; }
};

TEST_F(UserFolderTest, AnUnwritableProgramFolderKeepsTheFileInTheUserFolder) {
    {
        SettingsStore store(kSystemFolder, UserFolder());
        store.LoadLevels();
        EXPECT_EQ(store.SettingsFolder(), UserFolder() + "/");
        EXPECT_EQ(store.ProgramFolder(), "/proc/") << "help is still looked for beside the program";
        store.SaveLevel(2, 6);
    }
    SettingsStore nextRun(kSystemFolder, UserFolder());
    nextRun.LoadLevels();
    EXPECT_EQ(nextRun.Levels()[6], 2);
    std::ifstream file(UserFile(), std::ios::binary);
    std::string expected = kAllZeroFile;
    expected.replace(expected.find("Uvo\r\n 0 "), 8, "Uvo\r\n 2 ");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);
}

// An installed program never starts a file beside itself, even where it could write one.
TEST_F(UserFolderTest, AnInstalledProgramStartsItsFileInTheUserFolder) {
    for (const bool hasFile : {false, true}) {
        SCOPED_TRACE(hasFile ? "a file beside the program" : "no file beside the program");
        fs::remove_all(File());
        fs::remove_all(folder_ / "config");
        if (hasFile) WriteFile("Fosko\r\n 1 \r\n");
        SettingsStore store(Folder(), UserFolder(), true);
        store.LoadLevels();
        store.SaveLevel(2, 1);
        EXPECT_EQ(store.SettingsFolder(), hasFile ? store.ProgramFolder() : UserFolder() + "/");
        EXPECT_EQ(fs::exists(File()), hasFile);
        EXPECT_EQ(fs::exists(UserFile()), !hasFile);
        EXPECT_EQ(store.Levels()[0], hasFile ? 1 : 0);
    }
}

TEST_F(UserFolderTest, TheProgramFolderKeepsTheFileWhenItHasOneOrCanTakeOne) {
    for (const bool hasFile : {false, true}) {
        SCOPED_TRACE(hasFile ? "a file beside the program" : "a writable program folder");
        fs::remove_all(File());
        if (hasFile) WriteFile("Fosko\r\n 1 \r\n");
        SettingsStore store(Folder(), UserFolder());
        store.LoadLevels();
        EXPECT_EQ(store.SettingsFolder(), store.ProgramFolder());
        EXPECT_EQ(store.Levels()[0], hasFile ? 1 : 0);
        store.SaveLevel(2, 1);
        EXPECT_NE(ReadFile().find("Celvatine\r\n 2 "), std::string::npos);
        EXPECT_FALSE(fs::exists(UserFile()));
    }
}

}  // namespace
}  // namespace tesmira
