#include "game/services/language_file.hpp"

#include <optional>
#include <set>
#include <vector>

#include "engine/format.hpp"

namespace game {

namespace {

constexpr std::string_view kKeyPrefix = "msgid \"";
constexpr std::string_view kTextPrefix = "msgstr \"";

/// The lines as a line reader gives them: a final line ending does not start another line.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

/// The text between the prefix and the line's last character (the closing quote, which is not tested).
std::string_view inner(std::string_view line, std::string_view prefix) {
  return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

LanguageFileResult refuse(int line, std::string problem) {
  LanguageFileResult r;
  r.line = line;
  r.problem = std::move(problem);
  return r;
}

}  // namespace

LanguageFileResult parse_language_file(std::string_view text) {
  auto lines = split_lines(text);
  if (lines.empty()) return refuse(1, "the file is empty");
  if (!lines.front().starts_with(kKeyPrefix)) return refuse(1, "the first line is not a msgid line");

  LanguageFileResult result;
  std::optional<std::string> pending_key, pending_text;
  std::string last_key;
  // The table's text of the last key already equals the pending text, so a further line is appended to it, not
  // copied again with everything before it.
  bool extending = false;
  std::set<std::string, std::less<>> keys_seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    int number = static_cast<int>(i) + 1;
    if (line.starts_with(kKeyPrefix)) {
      if (line.size() == kKeyPrefix.size()) return refuse(number, "a msgid line with no key");
      std::string key(inner(line, kKeyPrefix));
      if (!keys_seen.insert(key).second) return refuse(number, "the key " + eng::json_quote_short(key) + " occurs twice");
      pending_key = key;
      last_key = key;
      extending = false;
    } else if (line.starts_with(kTextPrefix)) {
      if (line.size() == kTextPrefix.size()) return refuse(number, "a msgstr line with no text");
      pending_text = std::string(inner(line, kTextPrefix));
      extending = false;
    } else if (pending_key && pending_text) {
      result.table[*pending_key] = *pending_text;
      pending_key.reset();
      pending_text.reset();
      extending = false;
    } else if (!pending_text) {
      // The first further line after a stored entry replaces its text.
      result.table[last_key] = std::string(line);
      pending_text = std::string(line);
      extending = true;
    } else {
      *pending_text += '\n';
      *pending_text += line;
      std::string& text_in_table = result.table[last_key];
      if (extending) {
        text_in_table += '\n';
        text_in_table += line;
      } else {
        text_in_table = *pending_text;
        extending = true;
      }
    }
  }
  result.ok = true;
  return result;
}

}  // namespace game
