#include <gtest/gtest.h>

// The tests that need child processes, signals, pipes, links or other users are POSIX's; the
// rest run on Windows too.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#else
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FileReplacement.h"
#include "SettingsStore.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

// A name's place here is its index in the level table: Fosko is 0, Ardix 5, Uvo 6 and Nerla 7.
// Tests that expect one changed level edit a copy of this text.
const std::string kAllZeroFile =
    "Fosko\r\n 0 \r\nCelvatine\r\n 0 \r\nPilune\r\n 0 \r\nDova\r\n 0 \r\n"
    "Sirelo\r\n 0 \r\nArdix\r\n 0 \r\nUvo\r\n 0 \r\nNerla\r\n 0 \r\n";

#ifndef _WIN32
// Runs each of `works` in a child process of its own, all at the same time, each killed after
// `seconds`, so that a load which blocks on a pipe or reads a device without end fails the test
// instead of hanging the suite. Each work answers whether its own checks held.
::testing::AssertionResult AllFinishWithin(int seconds,
                                           const std::vector<std::function<bool()>>& works) {
    // All children are started before the first wait, which is what makes them overlap.
    std::vector<pid_t> children;
    for (const std::function<bool()>& work : works) {
        const pid_t child = fork();
        if (child < 0) return ::testing::AssertionFailure() << "fork failed";
        if (child == 0) {
            // The alarm is set inside the child, so its default action kills that child and not
            // the test program.
            alarm(static_cast<unsigned>(seconds));
            // _exit skips the destructors and exit handlers the child inherited, so the fixture's
            // TearDown does not delete the folder the parent still uses. Only this status reaches
            // the parent, so a work must return its verdict; an EXPECT inside it would not fail
            // the test.
            _exit(work() ? 0 : 1);
        }
        children.push_back(child);
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        // A signal can interrupt waitpid before the child has ended, so the wait is repeated.
        while (waitpid(children[i], &status, 0) < 0) {
        }
        // The first failure is the one reported, but the loop goes on so that the remaining
        // children are waited for too.
        if (!result) continue;
        // The exit status has a meaning only when the child ended by itself, so death by signal is
        // sorted out first. SIGALRM means that the time ran out.
        if (WIFSIGNALED(status)) {
            result = ::testing::AssertionFailure()
                     << "child " << i << " "
                     << (WTERMSIG(status) == SIGALRM
                             ? "did not finish within " + std::to_string(seconds) + " s"
                             : "was killed by signal " + std::to_string(WTERMSIG(status)));
        } else if (WEXITSTATUS(status) != 0) {
            result = ::testing::AssertionFailure() << "the checks of child " << i << " failed";
        }
    }
    return result;
}

::testing::AssertionResult FinishesWithin(int seconds, const std::function<bool()>& work) {
    return AllFinishWithin(seconds, {work});
}
#endif

// Gives each test an empty folder to use as the program's folder and removes it afterwards.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps test programs running at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("tesmira-settings-" + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Folder() const { return folder_.string(); }
    fs::path File() const { return folder_ / "Tesmira.ini"; }

    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk on return. Binary mode keeps the line ends exactly as given, which the byte comparisons
    // rely on.
    void WriteFile(const std::string& text) const {
        std::ofstream(File(), std::ios::binary) << text;
    }
    // A file that is not there reads as an empty string.
    std::string ReadFile() const {
        std::ifstream file(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // The names in `folder`, to see that no temporary stays behind.
    static std::set<std::string> Entries(const fs::path& folder) {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Loads through a new store each time, so no level of an earlier case can show up in the
    // result.
    SettingsStore::LevelTable LoadFrom(const std::string& text) const {
        WriteFile(text);
        SettingsStore store(Folder());
        store.LoadLevels();
        return store.Levels();
    }

    fs::path folder_;
};

TEST_F(SettingsStoreTest, ProgramFolderAlwaysEndsInOneSeparator) {
    // The folder can be given with or without its last separator; FilePath simply adds the file
    // name to this form.
    EXPECT_EQ(SettingsStore("/opt/tesmira").ProgramFolder(), "/opt/tesmira/");
    EXPECT_EQ(SettingsStore("/opt/tesmira/").ProgramFolder(), "/opt/tesmira/");
    EXPECT_EQ(SettingsStore("/opt/tesmira/").FilePath(), "/opt/tesmira/Tesmira.ini");
}

TEST_F(SettingsStoreTest, FirstRunWritesTheAllZeroFileByteForByte) {
    SettingsStore store(Folder());
    store.LoadLevels();
    // Loading alone creates the file; no save is needed first.
    EXPECT_EQ(ReadFile(), kAllZeroFile);
    EXPECT_EQ(store.Levels(), SettingsStore::LevelTable{});
}

TEST_F(SettingsStoreTest, PrintedNumberForm) {
    // A number takes a leading space, or the minus sign in its place, and a trailing space. The
    // last two cases are the ends of the 16-bit range that a level can have.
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
    // The 10 characters replaced are the name (5), the line end (2) and the printed number (3).
    // Searching with the name included picks Ardix's zero among the eight.
    expected.replace(expected.find("Ardix\r\n 0 "), 10, "Ardix\r\n 2 ");
    EXPECT_EQ(ReadFile(), expected);
    EXPECT_EQ(store.Levels()[5], 2);
}

TEST_F(SettingsStoreTest, EveryValueSurvivesARoundTripToTheNextRun) {
    // Holds both ends of the 16-bit range, zero and a negative number, each at an index of its
    // own, so that mixed-up entries show as well.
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
    // Index 3 is Dova. The level must be found on disk under that name, and not just come back
    // through the same code that wrote it.
    EXPECT_NE(ReadFile().find("Dova\r\n-1 \r\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, SaveLevelIgnoresAnIndexOutsideTheTable) {
    SettingsStore store(Folder());
    store.LoadLevels();
    // The level comes first and the index second: 8 is just past the table and -1 just before it.
    // Neither may change the table or the file.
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
    // Line ends and commas both separate fields, and fields are taken in pairs of key and level.
    // The key is not looked at: the first case begins with Nerla, yet its 2 goes to entry 0.
    // Entries without a pair stay 0, and a comma inside quotes does not split the key.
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
        // Loading does not tidy up a file it can read, so even an empty one stays empty until a
        // save.
        EXPECT_EQ(ReadFile(), c.text) << c.name << ": a readable file is left alone";
    }
}

TEST_F(SettingsStoreTest, DamagedFilesAreReplacedByTheAllZeroFile) {
    std::string ninePairs = kAllZeroFile + "Extra\r\n 1 \r\n";
    // Gives the first pair a level of 2. A load that took the first eight pairs and dropped the
    // ninth would then return a 2 and be noticed. The good first pair in two of the cases below
    // serves the same end: one bad field rejects the whole file.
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
    // Neither folder of this path exists and no user folder is given, so there is nowhere to keep
    // a file.
    SettingsStore store((folder_ / "missing" / "folder").string());
    store.LoadLevels();
    EXPECT_EQ(store.Levels(), SettingsStore::LevelTable{});
    store.SaveLevel(2, 3);
    EXPECT_EQ(store.Levels()[3], 2) << "the value is kept for the rest of the run";
}

#ifndef _WIN32
// A pipe, a device or a folder in the file's place is neither read nor written: the run goes on
// with every level 0 and keeps what it is told for the rest of the run.
TEST_F(SettingsStoreTest, APathThatIsNotARegularFileIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        // Puts the object of this case at the path it is given, which must be free at that time.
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
        // Clears what the previous case left. For a link this removes the link itself and not the
        // device it names.
        fs::remove_all(File());
        c.make(File());
        // Opening a pipe that nobody writes to, or reading /dev/zero to its end, would never
        // return, hence the child with a time limit.
        EXPECT_TRUE(FinishesWithin(5, [this] {
            SettingsStore store(Folder());
            store.LoadLevels();
            const bool allZero = store.Levels() == SettingsStore::LevelTable{};
            store.SaveLevel(2, 3);
            return allZero && store.Levels()[3] == 2;
        }));
        // status follows links, so the two links report the device behind them; a link replaced by
        // a regular file would show here.
        EXPECT_EQ(fs::status(File()).type(), c.type);
    }
    // Relies on the folder being the last case, since it looks at whatever the loop left at the
    // path.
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

#ifndef _WIN32
// A copy of the program killed at any moment of a save leaves the old file or the new one, and
// the next start finds no temporary left. The first kills land at each step of a save for
// certain; the rest at random moments.
TEST_F(SettingsStoreTest, AKillWhileSavingLeavesTheOldOrTheNewFile) {
    SettingsStore::LevelTable before;
    before.fill(1);
    SettingsStore::LevelTable after = before;
    after[6] = 2;
    const std::string oldText = SettingsStore::FileText(before);
    const std::string newText = SettingsStore::FileText(after);
    WriteFile(oldText);
    using Step = FileReplacement::Step;
    const std::optional<Step> killedAt[] = {Step::Write, Step::Flush, Step::Rename};
    std::mt19937 random(std::random_device{}());
    for (int kill = 0; kill < 300; ++kill) {
        const std::optional<Step> step =
            kill < static_cast<int>(std::size(killedAt)) ? killedAt[kill] : std::nullopt;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Uvo's level goes back and forth between 1 and 2 as fast as it can be saved.
            SettingsStore store(Folder());
            store.LoadLevels();
            if (step) {
                FileReplacement::SetFaultHookForTesting([&](Step now, const fs::path&) {
                    if (now == *step) ::kill(getpid(), SIGKILL);
                    return 0;
                });
            }
            if (write(ready[1], "", 1) != 1) _exit(1);
            for (std::int16_t value = 2;; value = static_cast<std::int16_t>(3 - value))
                store.SaveLevel(value, 6);
        }
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(read(ready[0], &started, 1), 1);
        close(ready[0]);
        if (!step) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            ASSERT_EQ(::kill(child, SIGKILL), 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = ReadFile();
        ASSERT_TRUE(text == oldText || text == newText)
            << "kill " << kill << " left " << text.size() << " bytes:\n"
            << text;
        if (step) {
            EXPECT_EQ(text, oldText) << "killed before the rename";
        }
        SettingsStore nextStart(Folder());
        nextStart.LoadLevels();
        ASSERT_EQ(nextStart.Levels(), text == newText ? after : before);
        ASSERT_EQ(Entries(folder_), std::set<std::string>{"Tesmira.ini"}) << "kill " << kill;
    }
}

TEST_F(SettingsStoreTest, ASaveThatFailsHalfwayLeavesTheOldFileAsItWas) {
    SettingsStore::LevelTable levels;
    levels.fill(2);
    const std::string oldText = SettingsStore::FileText(levels);
    WriteFile(oldText);
    // The limit and the ignored signal would stay with the process, so they are set in a child
    // that ends right after.
    EXPECT_TRUE(FinishesWithin(5, [this] {
        SettingsStore store(Folder());
        store.LoadLevels();
        // A file size limit below the file's size: the write stops partway, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Eight pairs with one-digit levels take 99 bytes, so a limit of 40 stops the write before
        // the text is complete.
        const rlimit limit{40, 40};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        store.SaveLevel(1, 3);
        return store.Levels()[3] == 1;  // kept for the rest of the run
    }));
    EXPECT_EQ(ReadFile(), oldText);
    // The failed save must also take its temporary away; no later start does it here.
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"Tesmira.ini"});
}
#endif

// Two copies of the program, each started before the other saved.
TEST_F(SettingsStoreTest, TwoCopiesKeepEachOthersLevels) {
    SettingsStore first(Folder());
    SettingsStore second(Folder());
    first.LoadLevels();
    second.LoadLevels();
    first.SaveLevel(1, 6);
    second.SaveLevel(1, 3);
    first.SaveLevel(2, 0);
    const SettingsStore::LevelTable both = {2, 0, 0, 1, 0, 0, 1, 0};
    SettingsStore third(Folder());
    third.LoadLevels();
    EXPECT_EQ(third.Levels(), both);
    EXPECT_EQ(first.Levels(), both) << "the table follows what was written";
    EXPECT_EQ(second.Levels(), (SettingsStore::LevelTable{0, 0, 0, 1, 0, 0, 1, 0}));

    // A file that no longer reads is replaced by the table as the saving copy knows it.
    WriteFile("Fosko\r\n dos \r\n");
    second.SaveLevel(3, 7);
    EXPECT_EQ(ReadFile(), SettingsStore::FileText({0, 0, 0, 1, 0, 0, 1, 3}));
}

#ifndef _WIN32
// Two copies saving different games at the same moment: each reads the file under the lock, so
// neither ever writes back an older level of the other's game. A save that finds the other copy
// holding the lock is written by a later one, or at the end.
TEST_F(SettingsStoreTest, TwoCopiesSavingAtOnceNeverWriteBackAnOlderLevel) {
    constexpr std::int16_t kSaves = 300;
    const auto savesInOrder = [this](std::int16_t index) {
        return [this, index] {
            SettingsStore store(Folder());
            store.LoadLevels();
            std::int16_t seen = 0;
            for (std::int16_t value = 1; value <= kSaves; ++value) {
                store.SaveLevel(value, index);
                if (store.Levels()[index] != value) return false;  // this run keeps its choice
                // Only this copy changes this entry, so the file may never hold less than it
                // held before, nor more than was chosen.
                const auto values = SettingsStore::ParseFileText(ReadFile());
                if (!values || values->size() != kGameCount || (*values)[index] < seen ||
                    (*values)[index] > value) {
                    std::fprintf(stderr, "entry %d went back from %d\n", index, seen);
                    return false;
                }
                seen = (*values)[index];
            }
            store.WritePendingBeforeExit();
            return !store.HasPendingSaves();
        };
    };
    SettingsStore first(Folder());
    first.LoadLevels();
    EXPECT_TRUE(AllFinishWithin(30, {savesInOrder(2), savesInOrder(5)}));
    EXPECT_EQ(ReadFile(), SettingsStore::FileText({0, 0, kSaves, 0, 0, kSaves, 0, 0}));
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"Tesmira.ini"});
}

TEST_F(SettingsStoreTest, ALinkStaysALinkAndTheFileItNamesGetsTheLevels) {
    const fs::path link = "elsewhere/levels.ini";  // relative to the link's own folder
    const fs::path target = folder_ / link;
    // Without a target the link dangles, and the store has to create the file where the link
    // points.
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "a link to a file" : "a link to no file yet");
        fs::remove_all(folder_ / "elsewhere");
        fs::remove(File());
        fs::create_directories(target.parent_path());
        if (targetExists) {
            std::ofstream(target, std::ios::binary) << kAllZeroFile;
            // Readable and writable by the owner alone, which the save must carry over to the file
            // that takes its place.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        }
        fs::create_symlink(link, File());
        SettingsStore store(Folder());
        store.LoadLevels();
        store.SaveLevel(2, 4);

        // A save that replaced the path itself would leave a regular file here and the old levels
        // behind the link.
        ASSERT_TRUE(fs::is_symlink(File()));
        EXPECT_EQ(fs::read_symlink(File()), link);
        std::ifstream file(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
                  SettingsStore::FileText({0, 0, 0, 0, 2, 0, 0, 0}));
        // A newly created target has no earlier permissions to keep, so they are compared only
        // where a file existed.
        if (targetExists) {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        }
        // No temporary may remain in either folder, the target's or the link's.
        EXPECT_EQ(Entries(target.parent_path()), std::set<std::string>{"levels.ini"});
        EXPECT_EQ(Entries(folder_), (std::set<std::string>{"Tesmira.ini", "elsewhere"}));
    }
}
#endif

// An installed program: the program's folder is one nobody can write to, not even root.
class UserFolderTest : public SettingsStoreTest {
protected:
    static constexpr const char* kSystemFolder = "/proc";
    // Neither the config folder nor the one inside it exists at first, so the store has to create
    // both.
    std::string UserFolder() const { return (folder_ / "config" / "Tesmira").string(); }
    fs::path UserFile() const { return folder_ / "config" / "Tesmira" / "Tesmira.ini"; }
};

TEST_F(UserFolderTest, AnUnwritableProgramFolderKeepsTheFileInTheUserFolder) {
    {
        SettingsStore store(kSystemFolder, UserFolder());
        store.LoadLevels();
        // Loading settles on the user folder, while ProgramFolder goes on naming the folder given.
        EXPECT_EQ(store.SettingsFolder(), UserFolder() + "/");
        EXPECT_EQ(store.ProgramFolder(), "/proc/") << "help is still looked for beside the program";
        store.SaveLevel(2, 6);
    }
    // Gets the same two folders and must find the user's file again without being told where the
    // first run saved.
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
        // The third argument marks the program as installed. It decides only where a new file
        // starts: one already beside the program is still used, so its level 1 is loaded and the
        // save goes back into it.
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

#ifndef _WIN32
// Every way a save beside the program can be refused, and every thing that can stand at the
// temporary's name. A refused save goes to the user folder for that save only; a thing that can
// be taken away is, and the save lands beside the program; a save that no folder takes is
// written by the end of the program. Either way the next start reads the
// last choice, a later save beside the program is read after that, and nothing planted is
// written through.
TEST_F(UserFolderTest, EveryRefusedOrHinderedSaveKeepsTheLastChoiceAtTheNextStart) {
    using Step = FileReplacement::Step;
    const fs::path temporary = folder_ / "Tesmira.ini.tmp";
    const fs::path victim = folder_ / "victim.txt";
    const std::string victimText = "not a settings file\n";
    // Only the program's folder refuses; the user folder takes what it is given.
    const auto failAt = [this](Step step, int error) {
        return [this, step, error] {
            FileReplacement::SetFaultHookForTesting(
                [this, step, error](Step now, const fs::path& file) {
                    return now == step && file.parent_path() == folder_ ? error : 0;
                });
        };
    };
    const auto noFault = [] { FileReplacement::SetFaultHookForTesting(nullptr); };
    const auto sizeLimit = [](rlim_t bytes) {
        return [bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
            limit.rlim_cur = bytes;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> hinder;
        std::function<void()> undo;
        enum { Beside, UserFolder, NowhereYet } lands;  // where the save is written
    };
    const Case cases[] = {
        {"a full disk", failAt(Step::Write, ENOSPC), noFault, Case::UserFolder},
        {"a quota", failAt(Step::Write, EDQUOT), noFault, Case::UserFolder},
        {"a file-size limit, for both folders", sizeLimit(40), sizeLimit(RLIM_INFINITY),
         Case::NowhereYet},
        {"EIO while writing", failAt(Step::Write, EIO), noFault, Case::UserFolder},
        {"EIO at the flush", failAt(Step::Flush, EIO), noFault, Case::UserFolder},
        {"a rename refused with EACCES", failAt(Step::Rename, EACCES), noFault, Case::UserFolder},
        {"a rename refused with EPERM", failAt(Step::Rename, EPERM), noFault, Case::UserFolder},
        {"a folder holding a file at the temporary",
         [&] {
             fs::create_directory(temporary);
             std::ofstream(temporary / "inside") << "x";
         },
         [&] { fs::remove_all(temporary); }, Case::UserFolder},
        {"an empty folder at the temporary", [&] { fs::create_directory(temporary); }, [] {},
         Case::Beside},
        {"a pipe at the temporary", [&] { ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0); }, [] {},
         Case::Beside},
        {"a link at the temporary to another file", [&] { fs::create_symlink(victim, temporary); },
         [] {}, Case::Beside},
        {"a dangling link at the temporary",
         [&] { fs::create_symlink(folder_ / "nowhere.txt", temporary); }, [] {}, Case::Beside},
        {"a hard link at the temporary to another file",
         [&] { fs::create_hard_link(victim, temporary); }, [] {}, Case::Beside},
        {"a leftover temporary", [&] { std::ofstream(temporary) << "Fosko\r\n 9 \r\n"; }, [] {},
         Case::Beside},
    };
    const std::string besideText = SettingsStore::FileText({1, 0, 0, 0, 0, 0, 0, 0});
    const auto levelsAtNextStart = [this] {
        SettingsStore nextStart(Folder(), UserFolder());
        nextStart.LoadLevels();
        return nextStart.Levels();
    };
    const auto text = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "config");
        fs::remove(temporary);
        WriteFile(besideText);
        std::ofstream(victim, std::ios::binary) << victimText;

        SettingsStore run(Folder(), UserFolder());
        run.LoadLevels();
        ASSERT_EQ(run.Levels()[0], 1);
        c.hinder();
        run.SaveLevel(2, 6);  // the player chooses Uvo's third level
        c.undo();
        EXPECT_EQ(run.Levels()[6], 2);
        EXPECT_EQ(run.HasPendingSaves(), c.lands == Case::NowhereYet);
        if (c.lands == Case::NowhereYet) run.WritePendingBeforeExit();  // the program ends
        EXPECT_FALSE(run.HasPendingSaves());
        const bool fallsBack = c.lands == Case::UserFolder;
        const std::string chosen = SettingsStore::FileText({1, 0, 0, 0, 0, 0, 2, 0});
        EXPECT_EQ(ReadFile(), fallsBack ? besideText : chosen);
        EXPECT_EQ(fs::exists(UserFile()), fallsBack);
        EXPECT_EQ(levelsAtNextStart(), (SettingsStore::LevelTable{1, 0, 0, 0, 0, 0, 2, 0}));

        run.SaveLevel(1, 3);  // the same run saves again, now beside the program
        EXPECT_EQ(ReadFile(), SettingsStore::FileText({1, 0, 0, 1, 0, 0, 2, 0}));
        EXPECT_EQ(levelsAtNextStart(), (SettingsStore::LevelTable{1, 0, 0, 1, 0, 0, 2, 0}));

        EXPECT_EQ(text(victim), victimText) << "nothing was written through";
        EXPECT_EQ(fs::hard_link_count(victim), 1u);
        std::set<std::string> expected = {"Tesmira.ini", "victim.txt"};
        if (c.lands != Case::Beside) expected.insert("config");  // tried, so made
        if (fallsBack) {
            EXPECT_EQ(Entries(UserFile().parent_path()), std::set<std::string>{"Tesmira.ini"});
        }
        EXPECT_EQ(Entries(folder_), expected) << "no other file is created";
    }
}
#endif

#ifndef _WIN32
// The clock went back after a save went to the user folder: the next save beside the program is
// still the newer file, and the one the next start reads.
TEST_F(UserFolderTest, AClockGoneBackDoesNotHideTheLastSave) {
    SettingsStore run(Folder(), UserFolder());
    run.LoadLevels();
    FileReplacement::SetFaultHookForTesting([this](FileReplacement::Step, const fs::path& file) {
        return file.parent_path() == folder_ ? ENOSPC : 0;
    });
    run.SaveLevel(2, 6);
    FileReplacement::SetFaultHookForTesting(nullptr);
    ASSERT_TRUE(fs::exists(UserFile()));
    fs::last_write_time(UserFile(), fs::last_write_time(UserFile()) + std::chrono::hours(1));
    run.SaveLevel(1, 3);
    SettingsStore nextStart(Folder(), UserFolder());
    nextStart.LoadLevels();
    EXPECT_EQ(nextStart.SettingsFolder(), nextStart.ProgramFolder());
    EXPECT_EQ(nextStart.Levels(), (SettingsStore::LevelTable{0, 0, 0, 1, 0, 0, 2, 0}));
}

// A link at Tesmira.ini is followed only to a settings file, or to no file yet in the player's
// own folder; anything else it names stays as it was, and the user folder takes the levels.
TEST_F(UserFolderTest, ALinkToAnythingButASettingsFileIsNeverWrittenThrough) {
    const fs::path other = folder_ / "elsewhere";
    struct Case {
        const char* name;
        std::function<fs::path()> make;   // makes what the link names, and gives its path
        std::optional<std::string> text;  // what stays there, when it is a file
    };
    const std::string notes = "my notes\n";
    const std::string damaged = "Fosko\r\n dos \r\n";
    const Case cases[] = {
        {"a link to the player's other file",
         [&] {
             std::ofstream(other / "notes.txt") << notes;
             return other / "notes.txt";
         },
         notes},
        {"a link to a damaged settings file",
         [&] {
             std::ofstream(other / "old.ini") << damaged;
             return other / "old.ini";
         },
         damaged},
        {"a dangling link into a folder of someone else's",
         [&] {
             fs::create_directories(other / "theirs");
             if (geteuid() == 0) {
                 EXPECT_EQ(chown((other / "theirs").c_str(), 65534, 65534), 0);
             }
             return other / "theirs" / "new.ini";
         },
         std::nullopt},
        {"a dangling link into no folder", [&] { return other / "missing" / "new.ini"; },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(other);
        fs::remove_all(folder_ / "config");
        fs::remove(File());
        fs::create_directories(other);
        const fs::path target = c.make();
        fs::create_symlink(target, File());
        {
            SettingsStore run(Folder(), UserFolder());
            run.LoadLevels();
            EXPECT_EQ(run.Levels(), SettingsStore::LevelTable{});
            run.SaveLevel(2, 6);
        }
        SettingsStore nextStart(Folder(), UserFolder());
        nextStart.LoadLevels();
        EXPECT_EQ(nextStart.Levels()[6], 2);
        EXPECT_EQ(nextStart.SettingsFolder(), UserFolder() + "/");
        ASSERT_TRUE(fs::is_symlink(File()));
        EXPECT_EQ(fs::read_symlink(File()), target);
        if (c.text) {
            std::ifstream file(target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), *c.text);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(target) += ".tmp")));
    }
}

// Another copy holds the lock through a whole run: no call waits for it. A save keeps its value
// in memory, and the first save after the lock is let go, or the end, writes every such value.
TEST_F(SettingsStoreTest, AHeldLockMakesNoCallWaitAndLosesNoLevel) {
    SettingsStore first(Folder());
    first.LoadLevels();  // the all-zero file
    int held[2];
    int release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The other copy, stopped in the middle of a save.
        FileReplacement replacement(File());
        char byte = replacement.GetState() == FileReplacement::State::Ready ? 1 : 0;
        if (write(held[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(1);
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(held[0], &ready, 1), 1);
    ASSERT_EQ(ready, 1) << "the other copy took the lock";

    // The old store waited five seconds at each of these calls.
    EXPECT_TRUE(FinishesWithin(2, [this] {
        SettingsStore store(Folder());
        store.LoadLevels();
        store.SaveLevel(2, 6);
        store.SaveLevel(1, 3);
        store.SaveLevel(1, 6);
        return store.HasPendingSaves() && store.Levels()[3] == 1 && store.Levels()[6] == 1;
    }));
    first.SaveLevel(2, 6);
    first.SaveLevel(1, 0);
    EXPECT_TRUE(first.HasPendingSaves());
    EXPECT_EQ(first.Levels(), (SettingsStore::LevelTable{1, 0, 0, 0, 0, 0, 2, 0}))
        << "a save that could not be written keeps its value";
    EXPECT_EQ(ReadFile(), kAllZeroFile);

    ASSERT_EQ(write(release[1], "", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    first.SaveLevel(3, 7);  // the next save writes the ones before it too
    EXPECT_FALSE(first.HasPendingSaves());
    EXPECT_EQ(ReadFile(), SettingsStore::FileText({1, 0, 0, 0, 0, 0, 2, 3}));
}
#endif

#ifdef _WIN32
// What a Windows folder may hold at the names a save uses: a leftover temporary marked hidden,
// system or read-only, a folder or a read-only file where the lock file goes. None stops a save
// for good, and a lock file another copy holds open makes the save wait for the next one, not
// for the lock.
TEST_F(UserFolderTest, NothingAtTheTemporaryOrLockNameStopsAWindowsSaveForGood) {
    const fs::path temporary = folder_ / "Tesmira.ini.tmp";
    const fs::path lock = folder_ / "Tesmira.ini.lock";
    const auto markFile = [](const fs::path& path, DWORD attributes) {
        std::ofstream(path) << "Fosko\r\n 9 \r\n";
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
    };
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a hidden and system leftover temporary",
         [&] { markFile(temporary, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM); }},
        {"a read-only leftover temporary", [&] { markFile(temporary, FILE_ATTRIBUTE_READONLY); }},
        {"a folder at the temporary", [&] { fs::create_directory(temporary); }},
        {"an empty folder at the lock name", [&] { fs::create_directory(lock); }},
        {"a folder holding a file at the lock name",
         [&] {
             fs::create_directory(lock);
             std::ofstream(lock / "inside") << "x";
         }},
        {"a read-only file at the lock name", [&] { markFile(lock, FILE_ATTRIBUTE_READONLY); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File());
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesW(lock.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(temporary);
        fs::remove_all(lock);
        WriteFile(kAllZeroFile);
        c.plant();
        for (std::int16_t value : {1, 2}) {  // the second save meets what the first left
            SettingsStore run(Folder(), UserFolder());
            run.LoadLevels();
            run.SaveLevel(value, 6);
            EXPECT_FALSE(run.HasPendingSaves());
            EXPECT_EQ(ReadFile(), SettingsStore::FileText({0, 0, 0, 0, 0, 0, value, 0}));
        }
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_FALSE(fs::exists(UserFile()));
    }

    // Another copy holds the lock: no wait, the value is kept, and written once it is let go.
    fs::remove_all(lock);
    SettingsStore run(Folder(), UserFolder());
    run.LoadLevels();
    HANDLE held = CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    run.SaveLevel(1, 3);
    EXPECT_TRUE(run.HasPendingSaves());
    EXPECT_EQ(run.Levels()[3], 1);
    CloseHandle(held);
    run.SaveLevel(2, 4);
    EXPECT_FALSE(run.HasPendingSaves());
    EXPECT_EQ(ReadFile(), SettingsStore::FileText({0, 0, 0, 1, 2, 0, 2, 0}));
}

// A file the player may read but not write, by its read-only mark: the save goes to the user
// folder, and the next start reads it there.
TEST_F(UserFolderTest, AReadOnlyWindowsFileSendsTheSaveToTheUserFolder) {
    WriteFile(kAllZeroFile);
    ASSERT_TRUE(SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY));
    {
        SettingsStore run(Folder(), UserFolder());
        run.LoadLevels();
        run.SaveLevel(2, 6);
    }
    SettingsStore nextStart(Folder(), UserFolder());
    nextStart.LoadLevels();
    EXPECT_EQ(nextStart.Levels()[6], 2);
    EXPECT_EQ(ReadFile(), kAllZeroFile);
    SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

#ifndef _WIN32
// Root writes through any mode, so a player's refusals are played by an unprivileged user.
constexpr uid_t kNobody = 65534;

// The group is changed first, because after setuid the process has no right left to change it. The
// step cannot be undone, so call this in a child only. Where the tests do not run as root there is
// nothing to drop.
bool DropToPlayer() { return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0); }

// Tries the change in a child, so the test program keeps its own user and can skip the test where
// the system refuses.
bool CanDropToPlayer() {
    return FinishesWithin(5, [] { return DropToPlayer(); });
}

// A shared sticky folder holding someone else's file that anyone may write: the file looks
// replaceable, but the system refuses the rename. That save goes to the user folder, and the
// next start reads it there.
TEST_F(UserFolderTest, ARenameRefusedInAStickyFolderKeepsTheChoice) {
    if (geteuid() != 0 || !CanDropToPlayer()) GTEST_SKIP() << "needs root and user 65534";
    const fs::path shared = folder_ / "shared";
    const fs::path home = folder_ / "home";
    fs::create_directories(shared);
    fs::create_directories(home);
    ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
    std::ofstream(shared / "Tesmira.ini", std::ios::binary) << kAllZeroFile;
    fs::permissions(shared / "Tesmira.ini", fs::perms::all & ~fs::perms::owner_exec &
                                                ~fs::perms::group_exec & ~fs::perms::others_exec);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const std::string userFolder = (home / "Tesmira").string();
    EXPECT_TRUE(FinishesWithin(5, [&] {
        if (!DropToPlayer()) return false;
        {
            SettingsStore run(shared.string(), userFolder);
            run.LoadLevels();
            run.SaveLevel(2, 6);
        }
        SettingsStore nextStart(shared.string(), userFolder);
        nextStart.LoadLevels();
        return nextStart.Levels()[6] == 2 && nextStart.SettingsFolder() == userFolder + "/";
    }));
    std::ifstream beside(shared / "Tesmira.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beside), {}), kAllZeroFile);
    EXPECT_EQ(Entries(shared), std::set<std::string>{"Tesmira.ini"});
}

// A file beside the program that the player may read but not replace: the choice made in the
// run is in the user folder, and the next start reads it there.
TEST_F(UserFolderTest, AFileThePlayerCannotReplaceSendsTheSaveToTheUserFolder) {
    if (!CanDropToPlayer()) GTEST_SKIP() << "running as root, but cannot become user 65534";
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;  // of the program's folder
    };
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    // A writable folder would let a new file take the place of a read-only one, yet in the first
    // case the file's own mode must count as a refusal. In the second the file's mode lets its
    // owner write, but the folder takes no new entry.
    const Case cases[] = {
        {"a read-only file in the player's folder", readOnly, all},
        // As root, the folder and its file belong to root, not to the player.
        {"a read-only folder with a file the player does not own",
         readOnly | fs::perms::owner_write, all & ~fs::perms::owner_write},
    };
    const std::string besideText = "Fosko\r\n 1 \r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = folder_ / "program";
        const fs::path home = folder_ / "home";
        fs::remove_all(program);
        fs::remove_all(home);
        fs::create_directories(program);
        fs::create_directories(home);
        std::ofstream(program / "Tesmira.ini", std::ios::binary) << besideText;
        const bool playersFolder = c.folder == all;
        // Only root can give files away. The player needs the home folder in both cases to create
        // the settings folder, but gets the program's folder and file only where the case says
        // they are the player's. Otherwise everything already belongs to the user running the
        // tests, and the modes alone refuse.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
            if (playersFolder) {
                ASSERT_EQ(chown(program.c_str(), kNobody, kNobody), 0);
                ASSERT_EQ(chown((program / "Tesmira.ini").c_str(), kNobody, kNobody), 0);
            }
        }
        // The modes come last: once the folder is read-only, an ordinary user could no longer
        // create the file in it.
        fs::permissions(program / "Tesmira.ini", c.file);
        fs::permissions(program, c.folder);
        const std::string userFolder = (home / "config" / "Tesmira").string();

        EXPECT_TRUE(FinishesWithin(5, [&] {
            if (!DropToPlayer()) return false;
            bool held = true;
            {
                SettingsStore store(program.string(), userFolder);
                store.LoadLevels();
                held = held && store.Levels()[0] == 1;  // read from the file beside the program
                store.SaveLevel(2, 6);
            }
            // Both files exist now, and the user's must win. Its 2 in entry 6 is the new choice,
            // and the 1 in entry 0 was carried over from the file beside the program.
            SettingsStore nextStart(program.string(), userFolder);
            nextStart.LoadLevels();
            return held && nextStart.Levels()[0] == 1 && nextStart.Levels()[6] == 2;
        }));
        // Gives the owner write access again, without which an ordinary user could not delete the
        // folder for the next case or in TearDown.
        fs::permissions(program, fs::perms::owner_all);
        std::ifstream beside(program / "Tesmira.ini", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beside), {}), besideText);
        EXPECT_EQ(Entries(program), std::set<std::string>{"Tesmira.ini"});
        std::ifstream user(fs::path(userFolder) / "Tesmira.ini", std::ios::binary);
        // The save writes the whole table and not just the changed entry, so this file stands on
        // its own.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(user), {}),
                  SettingsStore::FileText({1, 0, 0, 0, 0, 0, 2, 0}));
    }
}
#endif

}  // namespace
}  // namespace tesmira
