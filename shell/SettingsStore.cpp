#include "SettingsStore.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tesmira {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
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

SettingsStore::SettingsStore(std::string executableFolder)
    : programFolder_(std::move(executableFolder)) {
    if (programFolder_.empty() || !IsSeparator(programFolder_.back())) programFolder_ += '/';
}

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

std::optional<std::vector<std::int16_t>> SettingsStore::ReadFile() const {
    std::ifstream file(FilePath(), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return ParseFileText(contents.str());
}

bool SettingsStore::WriteFile(const LevelTable& levels) const {
    std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    const std::string text = FileText(levels);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return !file.fail();
}

void SettingsStore::LoadLevels() {
    std::optional<std::vector<std::int16_t>> values = ReadFile();
    if (!values) {
        // Replace the missing or damaged file and read it again. When even that fails the run
        // goes on with every level 0.
        WriteFile(LevelTable{});
        values = ReadFile();
        if (!values) values.emplace(kGameCount, 0);
    }
    for (std::size_t i = 0; i < values->size(); ++i) levels_[i] = (*values)[i];
}

void SettingsStore::SaveLevel(std::int16_t value, std::int16_t index) {
    if (index < 0 || index >= kGameCount) return;
    levels_[index] = value;
    WriteFile(levels_);  // a failed write is not reported: the value stays in Levels
}

}  // namespace tesmira
