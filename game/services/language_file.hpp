// Reads a language file: blocks of a `msgid "KEY"` line, a `msgstr "TEXT"` line and a line that stores the pair.
// Used by TextManager; kept apart so that the file rules can be read and tested on their own.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

using TextTable = std::map<std::string, std::string, std::less<>>;

struct LanguageFileResult {
  bool ok = false;
  TextTable table;
  int line = 0;          ///< the line a refused file breaks its rules on (1-based)
  std::string problem;   ///< what is wrong with that line
};

/// Parses the whole text. Lines end at LF, CR or CR LF. No escapes: a backslash stays as it is.
/// A file is refused when it is empty, when its first line is not a key line, when a key occurs twice or when a
/// key or text line has nothing after its prefix. Everything else follows the format's own rules, also where they
/// drop text: an entry with no line after its text line is lost; a line that is neither a key nor a text line
/// replaces (the first) or extends (the later ones, after a line feed) the text of the last key.
[[nodiscard]] LanguageFileResult parse_language_file(std::string_view text);

}  // namespace game
