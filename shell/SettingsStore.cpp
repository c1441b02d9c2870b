#include "SettingsStore.h"

#include <charconv>
#include <filesystem>
#include <fstream>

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

SettingsStore::FileContents SettingsStore::ReadFile() const {
    // Opening a pipe blocks until a writer comes, and a device may never end: look first, and
    // open nothing but a regular file.
    const std::string path = FilePath();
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

bool SettingsStore::WriteFile(const LevelTable& levels) const {
    const std::string path = FilePath();
    const std::filesystem::file_type type = TypeAt(path);
    if (type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::not_found)
        return false;  // never write into a pipe, a device or a folder
    if (settingsFolder_ == userFolder_) {
        std::error_code error;
        std::filesystem::create_directories(PathOf(settingsFolder_), error);
    }
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    const std::string text = FileText(levels);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return !file.fail();
}

void SettingsStore::LoadLevels() {
    settingsFolder_ = programFolder_;
    FileContents contents = ReadFile();
    if (contents.state == FileState::Missing && !userFolder_.empty() &&
        (installed_ || !WriteFile(LevelTable{}))) {
        // The program's folder holds no file and is no place for one: the user folder keeps it.
        settingsFolder_ = userFolder_;
        contents = ReadFile();
    }
    switch (contents.state) {
        case FileState::Accepted:
            break;
        case FileState::NotAFile:
            contents.values.assign(kGameCount, 0);
            break;
        case FileState::Missing:
        case FileState::Damaged:
            // Replace the missing or damaged file and read it again. When even that fails the
            // run goes on with every level 0.
            WriteFile(LevelTable{});
            contents = ReadFile();
            if (contents.state != FileState::Accepted) contents.values.assign(kGameCount, 0);
            break;
    }
    for (std::size_t i = 0; i < contents.values.size(); ++i) levels_[i] = contents.values[i];
}

void SettingsStore::SaveLevel(std::int16_t value, std::int16_t index) {
    if (index < 0 || index >= kGameCount) return;
    levels_[index] = value;
    WriteFile(levels_);  // a failed write is not reported: the value stays in Levels
}

}  // namespace tesmira
