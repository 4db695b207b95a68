// The app's persistent data folder: whole files by plain name, beside the settings store (the world's data
// folder: `$XDG_DATA_HOME/paintball-sim` on the desktop, `--data-dir` in the sim). The banner cache lives here.
#pragma once

// Names are plain file names (letters, digits, '_', '-' and '.', not starting with '.'), so nothing can be
// written outside the folder. A write goes to a temporary file that is renamed over the old one, so a reader
// never sees half a file. On the web the folder is the program's persistent file system mount.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Log;

class DataFolder {
 public:
  DataFolder(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {}

  [[nodiscard]] const std::filesystem::path& path() const { return folder_; }
  /// A name that stays inside the folder.
  [[nodiscard]] static bool is_plain_name(std::string_view name);
  /// The absolute path of a file in the folder.
  [[nodiscard]] std::filesystem::path file(std::string_view name) const;
  /// The file:// address of a file in the folder (what a download reads it back through).
  [[nodiscard]] std::string address_of(std::string_view name) const;
  /// Writes the whole file, creating the folder if needed. False, with an error line, on a name that is not
  /// plain or a failed write (the old file, if any, is kept).
  bool write(std::string_view name, std::string_view bytes);
  /// The whole file, or nothing when it is missing, unreadable or larger than `max_bytes`.
  [[nodiscard]] std::optional<std::string> read(std::string_view name, std::size_t max_bytes = 16u << 20) const;
  /// Removes the file; a missing file is no error.
  void remove(std::string_view name);

 private:
  std::filesystem::path folder_;
  Log& log_;
};

}  // namespace eng
