// The settings store: typed values by key, kept in memory and written to one JSON file on save.
// The components read and write it through their world; the programs open it and save it on pause and quit.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/log.hpp"

namespace eng {

/// Ints, floats, strings, bool arrays and int arrays by key, surviving restarts.
/// Each key holds one value of one type; reading it as another type gives the fallback, writing replaces both.
/// Nothing reaches the disk until `save()`. A damaged file is renamed aside (`<file>.damaged-N`), never deleted.
class SettingsStore {
 public:
  /// Opens the store kept in `file` (for example DATA_DIR/settings.json), loading it if present.
  SettingsStore(std::filesystem::path file, Log& log);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// What one key holds.
  using Value = std::variant<int, float, std::string, std::vector<bool>, std::vector<int>>;

  /// The value of an int key, or `fallback` when the key is missing or holds another type.
  [[nodiscard]] int get_int(std::string_view key, int fallback = 0) const;
  /// The value of a float key, or `fallback` when the key is missing or holds another type.
  [[nodiscard]] float get_float(std::string_view key, float fallback = 0) const;
  /// The value of a string key, or `fallback` when the key is missing or holds another type.
  [[nodiscard]] std::string get_string(std::string_view key, std::string_view fallback = "") const;
  /// Whether the key holds a value of any type.
  [[nodiscard]] bool has_key(std::string_view key) const;
  /// Stores an int, replacing whatever the key held.
  void set_int(std::string_view key, int value);
  /// Stores a float, replacing whatever the key held.
  void set_float(std::string_view key, float value);
  /// Stores a string, replacing whatever the key held. Text that is not UTF-8 is refused with a warning.
  void set_string(std::string_view key, std::string_view value);
  /// The stored bool array at its stored length. A missing key, or one of another type, yields a new array of
  /// `length` elements, each `fallback`.
  [[nodiscard]] std::vector<bool> get_bool_array(std::string_view key, bool fallback, int length) const;
  /// The stored int array at its stored length; otherwise `length` elements, each `fallback`.
  [[nodiscard]] std::vector<int> get_int_array(std::string_view key, int fallback, int length) const;
  /// Stores a bool array, replacing whatever the key held.
  void set_bool_array(std::string_view key, const std::vector<bool>& values);
  /// Stores an int array, replacing whatever the key held.
  void set_int_array(std::string_view key, const std::vector<int>& values);
  /// Forgets the key; a missing key is no error.
  void delete_key(std::string_view key);
  /// Writes everything to disk: a temporary file beside it (`.save-PID-N.tmp`, a name no other save uses), flushed,
  /// then renamed over the old one, all under an advisory lock on the folder, so that two programs sharing the
  /// folder never see each other's half-written file. Creates the folder if missing. On failure logs an error,
  /// leaves the old file in place and returns false.
  bool save();
  /// Off for a store in a folder that is thrown away when the program ends (the sim's temporary one): a save is
  /// still written whole and renamed into place, but not waited for until it is on the device.
  void set_durable(bool durable) { durable_ = durable; }
  /// Called after every save that reached the file (the web front end then copies the folder to IndexedDB).
  void set_on_saved(std::function<void()> callback) { on_saved_ = std::move(callback); }
  /// The whole store as one JSON object, keys sorted, numbers in their shortest form, arrays as JSON arrays.
  [[nodiscard]] std::string to_json() const;

 private:
  template <class T>
  [[nodiscard]] const T* find(std::string_view key) const;
  void set(std::string_view key, Value value);
  void load();
  void report_damage(std::string_view problem);
  [[nodiscard]] std::optional<std::filesystem::path> keep_damaged_file_aside(std::error_code& error);
  [[nodiscard]] std::string file_text() const;

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, Value, std::less<>> values_;
  bool durable_ = true;
  /// Set while a damaged file could not be renamed aside: saving over it would lose its bytes.
  bool damaged_file_in_place_ = false;
  std::function<void()> on_saved_;
};

}  // namespace eng
