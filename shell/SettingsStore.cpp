#include "SettingsStore.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <thread>

#include "FileReplacement.h"

namespace tesmira {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

std::string WithSeparator(std::string folder) {
    if (folder.empty() || !IsSeparator(folder.back())) folder += '/';
    return folder;
}

// The folders are UTF-8 text. Windows takes a narrow file name in the system's code page, which
// would misread any letter outside ASCII, so there the name is widened from UTF-8 first.
std::filesystem::path PathOf(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return utf8;
#endif
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Reads items the way a comma-and-line separated reader does: an item ends at a comma or at the
// end of a line, blanks around it are skipped, and a quoted item may hold commas.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    // True when only blanks and line ends are left.
    bool AtEnd() {
        while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
        return pos_ == text_.size();
    }

    // The next item, or nothing when the text has run out.
    std::optional<std::string_view> Next() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) return std::nullopt;
        std::string_view item;
        if (text_[pos_] == '"') {
            const std::size_t close = text_.find('"', pos_ + 1);
            const std::size_t end = close == std::string_view::npos ? text_.size() : close;
            item = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = close == std::string_view::npos ? end : close + 1;
            while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
            std::size_t end = pos_;
            while (end > start && IsBlank(text_[end - 1])) --end;
            item = text_.substr(start, end - start);
        }
        SkipDelimiter();
        return item;
    }

private:
    void SkipDelimiter() {
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
        } else if (pos_ < text_.size() && text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<std::int16_t> ParseLevel(std::string_view item) {
    if (!item.empty() && item.front() == '+') item.remove_prefix(1);
    if (item.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc() || end != item.data() + item.size()) return std::nullopt;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace

SettingsStore::SettingsStore(std::string executableFolder, std::string userFolder, bool installed)
    : programFolder_(WithSeparator(std::move(executableFolder))),
      userFolder_(userFolder.empty() ? std::string() : WithSeparator(std::move(userFolder))),
      installed_(installed),
      settingsFolder_(programFolder_) {}

std::string SettingsStore::PrintedNumber(std::int16_t value) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<int>(value) : value);
    return (value < 0 ? "-" : " ") + digits + " ";
}

std::string SettingsStore::FileText(const LevelTable& levels) {
    std::string text;
    for (int i = 0; i < kGameCount; ++i) {
        text += kGames[static_cast<std::size_t>(i)].name;
        text += "\r\n";
        text += PrintedNumber(levels[i]);
        text += "\r\n";
    }
    return text;
}

std::optional<std::vector<std::int16_t>> SettingsStore::ParseFileText(std::string_view text) {
    std::vector<std::int16_t> values;
    ItemReader reader(text);
    while (!reader.AtEnd()) {
        if (values.size() == kGameCount) return std::nullopt;  // more than eight pairs
        if (!reader.Next()) return std::nullopt;               // the key, ignored
        const std::optional<std::string_view> item = reader.Next();
        if (!item) return std::nullopt;  // a key with no value after it
        const std::optional<std::int16_t> value = ParseLevel(*item);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

SettingsStore::FileContents SettingsStore::ReadFile(const std::filesystem::path& file) {
    const SmallFile read = ReadSmallFile(file, kMaxFileSize);
    switch (read.kind) {
        case SmallFile::Kind::Read:
            break;
        case SmallFile::Kind::Missing:
            return {FileState::Missing, {}, {}};
        case SmallFile::Kind::NotAFile:
            return {FileState::NotAFile, {}, {}};
        case SmallFile::Kind::Unreadable:  // there, but it cannot be read
        case SmallFile::Kind::TooLong:
            return {FileState::Damaged, {}, {}};
    }
    std::optional<std::vector<std::int16_t>> values = ParseFileText(read.text);
    if (!values) return {FileState::Damaged, {}, {}};
    return {FileState::Accepted, std::move(*values), ModifiedStamp(file)};
}

const SettingsStore::FileContents* SettingsStore::Newer(const FileContents& first,
                                                        const FileContents& second) {
    const bool firstRead = first.state == FileState::Accepted;
    const bool secondRead = second.state == FileState::Accepted;
    if (firstRead && secondRead) return second.stamp > first.stamp ? &second : &first;
    if (firstRead) return &first;
    if (secondRead) return &second;
    return nullptr;
}

std::optional<SettingsStore::Place> SettingsStore::Beside() const {
    const std::filesystem::path path = PathOf(programFolder_ + std::string(kFileName));
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return Place{path, programFolder_, ReadFile(path)};
    // A link is the player's way of keeping the file elsewhere, or someone's way of aiming the
    // program at another file: it is followed only to a settings file, or to a new one in the
    // player's own folder.
    const std::optional<std::filesystem::path> target = FollowLinks(path);
    if (!target) return std::nullopt;
    Place place{*target, programFolder_, ReadFile(*target)};
    switch (place.contents.state) {
        case FileState::Accepted:
            return place;
        case FileState::Missing:
            if (OwnedFolder(target->parent_path())) return place;
            return std::nullopt;
        case FileState::Damaged:
        case FileState::NotAFile:
            break;
    }
    return std::nullopt;
}

std::optional<SettingsStore::Place> SettingsStore::User() const {
    if (userFolder_.empty()) return std::nullopt;
    const std::filesystem::path path = PathOf(userFolder_ + std::string(kFileName));
    return Place{path, userFolder_, ReadFile(path)};
}

bool SettingsStore::BesideTakesSaves(const Place& place) const {
    switch (place.contents.state) {
        case FileState::Accepted:
        case FileState::Damaged:
            return MayReplace(place.file);  // a read-only file stays as it is
        case FileState::Missing:
            return !installed_;  // whether the folder takes a new file is tried by writing one
        case FileState::NotAFile:
            break;
    }
    return false;
}

SettingsStore::Outcome SettingsStore::Update(const Place& place, const std::optional<Place>& other,
                                             const Change& change) {
    if (place.folder == userFolder_) {
        std::error_code error;
        std::filesystem::create_directories(PathOf(userFolder_), error);
    }
    FileReplacement replacement(place.file);
    switch (replacement.GetState()) {
        case FileReplacement::State::Ready:
            break;
        case FileReplacement::State::Busy:
            return Outcome::Busy;
        case FileReplacement::State::Refused:
            return Outcome::Refused;
    }
    // Read under the lock: what another copy of the program saved meanwhile is in a file now.
    const FileContents now = ReadFile(place.file);
    if (now.state == FileState::NotAFile) return Outcome::Refused;
    const FileContents otherNow =
        other ? ReadFile(other->file) : FileContents{FileState::Missing, {}, {}};
    const std::optional<LevelTable> levels = change(Newer(now, otherNow));
    if (!levels) return Outcome::Unchanged;
    const std::optional<std::int64_t> newerThan =
        otherNow.state == FileState::Accepted ? otherNow.stamp : std::nullopt;
    if (!replacement.Commit(FileText(*levels), newerThan)) return Outcome::Refused;
    return Outcome::Written;
}

void SettingsStore::LoadLevels() {
    std::optional<Place> beside = Beside();
    std::optional<Place> user = User();
    const FileContents missing{FileState::Missing, {}, {}};
    const FileContents* newer =
        Newer(beside ? beside->contents : missing, user ? user->contents : missing);
    std::vector<std::int16_t> values;
    if (newer != nullptr) {
        values = newer->values;
        settingsFolder_ = user && newer == &user->contents ? user->folder : programFolder_;
    } else {
        // Neither holds a settings file: a missing or damaged one is replaced by the all-zero
        // file, as on a first run, beside the program when it takes it, else in the user folder.
        const auto allZero = [](const FileContents* now) -> std::optional<LevelTable> {
            if (now != nullptr) return std::nullopt;  // another copy wrote one meanwhile
            return LevelTable{};
        };
        const auto recoverable = [](const Place& place) {
            return place.contents.state == FileState::Missing ||
                   place.contents.state == FileState::Damaged;
        };
        bool recovered = false;
        for (std::optional<Place>* place : {&beside, &user}) {
            if (recovered || !*place || !recoverable(**place)) continue;
            if (place == &beside && !BesideTakesSaves(*beside)) continue;
            const std::optional<Place>& other = place == &beside ? user : beside;
            if (Update(**place, other, allZero) == Outcome::Refused) continue;
            recovered = true;
            settingsFolder_ = (*place)->folder;
            const FileContents reread = ReadFile((*place)->file);  // from the start again
            if (reread.state == FileState::Accepted) values = reread.values;
        }
    }
    // A copy killed while saving may have left its temporary behind; one saving now keeps its.
    for (const std::optional<Place>* place : {&beside, &user})
        if (*place) FileReplacement::RemoveLeftover((*place)->file);
    levels_ = {};
    for (std::size_t i = 0; i < values.size() && i < levels_.size(); ++i) levels_[i] = values[i];
}

SettingsStore::Outcome SettingsStore::WritePendingTo(const Place& place,
                                                     const std::optional<Place>& other) {
    LevelTable written{};
    const Outcome outcome = Update(place, other, [&](const FileContents* newer) {
        // The other entries are as the newer file has them now; this run's saves go over them.
        written = levels_;
        if (newer != nullptr)
            for (std::size_t i = 0; i < newer->values.size(); ++i)
                if (!pending_[i]) written[i] = newer->values[i];
        return std::optional<LevelTable>(written);
    });
    if (outcome == Outcome::Written) {
        levels_ = written;
        pending_.reset();
        settingsFolder_ = place.folder;
    }
    return outcome;
}

void SettingsStore::WritePending() {
    if (pending_.none()) return;
    const std::optional<Place> beside = Beside();
    const std::optional<Place> user = User();
    if (beside && BesideTakesSaves(*beside)) {
        switch (WritePendingTo(*beside, user)) {
            case Outcome::Written:
            case Outcome::Busy:  // another copy is saving there: the next save merges with it
                return;
            case Outcome::Unchanged:
            case Outcome::Refused:
                break;  // this save only goes to the user folder
        }
    }
    if (user) WritePendingTo(*user, beside);
}

void SettingsStore::WritePendingBeforeExit() {
    const auto deadline = std::chrono::steady_clock::now() + kExitPatience;
    WritePending();
    while (pending_.any() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WritePending();
    }
    // A copy that keeps the lock beside the program for good (stopped, say) does not take this
    // run's levels with it: the user folder gets them, newer than the file beside.
    if (pending_.any())
        if (const std::optional<Place> user = User()) WritePendingTo(*user, Beside());
}

void SettingsStore::SaveLevel(std::int16_t value, std::int16_t index) {
    if (index < 0 || index >= kGameCount) return;
    // Set first, so that a save that cannot be written still keeps the value for the rest of
    // the run.
    levels_[index] = value;
    pending_.set(static_cast<std::size_t>(index));
    WritePending();
}

}  // namespace tesmira
