#include "SettingsStore.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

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

// What stands at `path`, following links; errors read as "nothing there".
std::filesystem::file_type TypeAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::status(PathOf(path), error).type();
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

SettingsStore::FileContents SettingsStore::ReadFile(const std::string& folder) {
    // Opening a pipe blocks until a writer comes, and a device may never end: look first, and
    // open nothing but a regular file.
    const std::string path = folder + std::string(kFileName);
    switch (TypeAt(path)) {
        case std::filesystem::file_type::regular:
            break;
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::none:
            return {FileState::Missing, {}};
        default:
            return {FileState::NotAFile, {}};
    }
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file) return {FileState::Damaged, {}};  // there, but it cannot be read
    std::string contents(kMaxFileSize + 1, '\0');
    file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (file.bad()) return {FileState::Damaged, {}};
    const auto length = static_cast<std::size_t>(file.gcount());
    if (length > kMaxFileSize) return {FileState::Damaged, {}};
    contents.resize(length);
    std::optional<std::vector<std::int16_t>> values = ParseFileText(contents);
    if (!values) return {FileState::Damaged, {}};
    return {FileState::Accepted, std::move(*values)};
}

std::optional<std::filesystem::path> SettingsStore::TargetFile() const {
    // A link keeps being a link: what gets replaced is the file it points to.
    const std::optional<std::filesystem::path> target = FollowLinks(PathOf(FilePath()));
    if (!target) return std::nullopt;
    std::error_code error;
    switch (std::filesystem::symlink_status(*target, error).type()) {
        case std::filesystem::file_type::regular:
            if (!MayReplace(*target)) return std::nullopt;  // a read-only file stays as it is
            return target;
        case std::filesystem::file_type::not_found:
            return target;
        default:
            return std::nullopt;  // never write over a pipe, a device or a folder
    }
}

bool SettingsStore::KeptBesideProgram(FileState state) const {
    switch (state) {
        case FileState::Accepted:
        case FileState::Damaged:
            return TargetFile().has_value();
        case FileState::Missing:
            return !installed_;  // whether the folder takes a new file is tried by writing one
        case FileState::NotAFile:
            break;
    }
    return false;
}

bool SettingsStore::MoveToUserFolder() {
    if (userFolder_.empty() || settingsFolder_ == userFolder_) return false;
    settingsFolder_ = userFolder_;
    return true;
}

SettingsStore::Outcome SettingsStore::Update(
    const std::function<std::optional<LevelTable>(const FileContents&)>& change) {
    if (settingsFolder_ == userFolder_) {
        std::error_code error;
        std::filesystem::create_directories(PathOf(settingsFolder_), error);
    }
    const std::optional<std::filesystem::path> target = TargetFile();
    if (!target) return Outcome::Refused;
    FileReplacement replacement(*target);
    switch (replacement.GetState()) {
        case FileReplacement::State::Ready:
            break;
        case FileReplacement::State::Busy:
            return Outcome::Busy;
        case FileReplacement::State::Refused:
            return Outcome::Refused;
    }
    // Read under the lock: what another copy of the program saved meanwhile is in the file now.
    const FileContents current = ReadFile(settingsFolder_);
    if (current.state == FileState::NotAFile) return Outcome::Refused;
    const std::optional<LevelTable> levels = change(current);
    if (!levels) return Outcome::Unchanged;
    return replacement.Commit(FileText(*levels)) ? Outcome::Written : Outcome::Refused;
}

SettingsStore::Outcome SettingsStore::Recover(FileContents& contents) {
    if (contents.state != FileState::Missing && contents.state != FileState::Damaged)
        return Outcome::Unchanged;
    const Outcome outcome = Update([](const FileContents& now) -> std::optional<LevelTable> {
        if (now.state == FileState::Accepted) return std::nullopt;  // another copy wrote one
        return LevelTable{};
    });
    contents = ReadFile(settingsFolder_);  // read again from the start, as on a first run
    return outcome;
}

void SettingsStore::LoadLevels() {
    settingsFolder_ = programFolder_;
    FileContents contents = ReadFile(settingsFolder_);
    if (!KeptBesideProgram(contents.state) && MoveToUserFolder()) {
        // The user folder only ever gets a save that the program's folder refused, so when both
        // hold a file the user folder's has the later choices. Until its first save there, the
        // levels come from a readable file beside the program.
        FileContents beside = std::move(contents);
        contents = ReadFile(settingsFolder_);
        if (contents.state == FileState::Missing && beside.state == FileState::Accepted)
            contents = std::move(beside);
    }
    if (Recover(contents) == Outcome::Refused && MoveToUserFolder()) {
        // The program's folder takes no file: the user folder keeps it.
        contents = ReadFile(settingsFolder_);
        Recover(contents);
    }
    if (contents.state == FileState::Accepted) {
        // A copy killed while saving may have left its temporary behind.
        if (const auto target = FollowLinks(PathOf(FilePath())))
            FileReplacement::RemoveLeftover(*target);
    } else {
        contents.values.assign(kGameCount, 0);  // the run goes on with every level 0
    }
    for (std::size_t i = 0; i < contents.values.size(); ++i) levels_[i] = contents.values[i];
}

void SettingsStore::SaveLevel(std::int16_t value, std::int16_t index) {
    if (index < 0 || index >= kGameCount) return;
    // Set first, so that a failed write still keeps the value for the rest of the run.
    levels_[index] = value;
    LevelTable written{};
    bool fromFile = true;
    const auto withThisLevel = [&](const FileContents& now) -> std::optional<LevelTable> {
        // Only this game's entry changes: the others are as the file has them now.
        written = levels_;
        if (fromFile && now.state == FileState::Accepted)
            for (std::size_t i = 0; i < now.values.size(); ++i) written[i] = now.values[i];
        written[index] = value;
        return written;
    };
    Outcome outcome = Update(withThisLevel);
    if (outcome == Outcome::Refused && MoveToUserFolder()) {
        // A file already in the user folder is not the one this run read: the table as this run
        // knows it replaces it.
        fromFile = false;
        outcome = Update(withThisLevel);
    }
    if (outcome == Outcome::Written) levels_ = written;
}

}  // namespace tesmira
