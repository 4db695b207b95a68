#include "engine/settings_store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/format.hpp"

// The file:
//   {
//     "version": 1,
//     "entries": {
//       "slider": {"type": "float", "value": "0.06"},
//       ...
//     }
//   }
// Entries are written in key order, one a line, so that two saves of the same store give the same bytes.

namespace eng {

namespace fs = std::filesystem;
using Value = SettingsStore::Value;
using nlohmann::json;

namespace {

constexpr int file_version = 1;

struct TypeName {
  std::string_view name;
  std::string_view expected;  // what a value of this type looks like in the file, for the damage report
};

// Indexed by the alternative of Value.
constexpr std::array<TypeName, std::variant_size_v<Value>> type_names{{
    {"int", "a whole number in int range"},
    {"float", "the exact text of a float, such as \"0.06\""},
    {"string", "a string"},
    {"bool_array", "an array of true and false"},
    {"int_array", "an array of whole numbers in int range"},
}};

// At most this many characters of what a file holds are quoted in a message.
constexpr std::size_t quote_limit = 200;

// A value as a message quotes it: a short scalar as written, a long one cut, a container by its kind (writing out
// a deeply nested one would recurse as deep as it is).
std::string quoted_value(const json& value) {
  if (value.is_structured()) return value.is_array() ? "(an array)" : "(an object)";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > quote_limit) return json_quote(text.substr(0, quote_limit)) + "...";
  }
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

template <class T, std::size_t I = 0>
constexpr std::size_t index_of() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, Value>, T>) {
    return I;
  } else {
    return index_of<T, I + 1>();
  }
}

// JSON readers refuse text that is not UTF-8, so one such string saved as raw bytes would make the whole file
// unreadable at the next start. The second-byte ranges exclude overlong forms, surrogates and code points
// past U+10FFFF.
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3;
      low = 0xA0;
    } else if (lead == 0xED) {
      length = 3;
      high = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      length = 3;
    } else if (lead == 0xF0) {
      length = 4;
      low = 0x90;
    } else if (lead == 0xF4) {
      length = 4;
      high = 0x8F;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      length = 4;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// A float goes into the file as its exact text, which parse_float reads back bit for bit. A JSON number
// would be read through a double, and one float (7.038531e-26) then narrows to its neighbour; format_number also
// folds -0 and spells infinities in a way JSON readers refuse.
std::string exact_float_text(float value) { return exact_text(value); }

std::optional<float> read_float(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return parse_float(value.get_ref<const std::string&>());
}

std::optional<int> read_int(const json& value) {
  constexpr auto lowest = std::numeric_limits<int>::min();
  constexpr auto highest = std::numeric_limits<int>::max();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n <= static_cast<std::uint64_t>(highest)) return static_cast<int>(n);
  } else if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n >= lowest && n <= highest) return static_cast<int>(n);
  }
  return std::nullopt;
}

std::optional<std::vector<bool>> read_bool_array(const json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<bool> out;
  for (const auto& element : value) {
    if (!element.is_boolean()) return std::nullopt;
    out.push_back(element.get<bool>());
  }
  return out;
}

std::optional<std::vector<int>> read_int_array(const json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<int> out;
  for (const auto& element : value) {
    const auto n = read_int(element);
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

std::optional<Value> read_value(std::size_t type, const json& value) {
  switch (type) {
    case index_of<int>():
      if (auto n = read_int(value)) return *n;
      break;
    case index_of<float>():
      if (auto f = read_float(value)) return *f;
      break;
    case index_of<std::string>():
      if (value.is_string()) return value.get<std::string>();
      break;
    case index_of<std::vector<bool>>():
      if (auto a = read_bool_array(value)) return std::move(*a);
      break;
    case index_of<std::vector<int>>():
      if (auto a = read_int_array(value)) return std::move(*a);
      break;
  }
  return std::nullopt;
}

// One entry of the file, or why it cannot be used.
std::optional<Value> read_entry(const json& entry, std::string& problem) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
    problem = "not an object with \"type\" and \"value\"";
    return std::nullopt;
  }
  const json& type = entry.at("type");
  const auto known = std::find_if(type_names.begin(), type_names.end(), [&](const TypeName& t) {
    return type.is_string() && type.get_ref<const std::string&>() == t.name;
  });
  if (known == type_names.end()) {
    problem = "unknown type " + quoted_value(type);
    return std::nullopt;
  }
  auto value = read_value(static_cast<std::size_t>(known - type_names.begin()), entry.at("value"));
  if (!value) problem = "a value of type " + quoted_value(type) + " must be " + std::string(known->expected);
  return value;
}

template <class Array>
std::string array_json(const Array& values) {
  std::string out = "[";
  for (const auto element : values) {
    if (out.size() > 1) out += ',';
    if constexpr (std::is_same_v<Array, std::vector<bool>>) {
      out += element ? "true" : "false";
    } else {
      out += format_number(element);
    }
  }
  return out + "]";
}

std::string value_json(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return json_quote(v);
        } else if constexpr (std::is_same_v<T, std::vector<bool>> || std::is_same_v<T, std::vector<int>>) {
          return array_json(v);
        } else {
          return format_number(v);
        }
      },
      value);
}

bool read_whole_file(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::error_code last_error() {
  return errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

// The data is on the device before the caller renames the file into place, so that after a power cut the name
// points at either the old bytes or all of the new ones (unless `sync` is off).
std::error_code write_flushed(const fs::path& path, std::string_view text, bool sync) {
  errno = 0;
  std::FILE* out = std::fopen(path.c_str(), "wbx");
  if (out == nullptr) return last_error();
  std::error_code error;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0 ||
      (sync && ::fsync(::fileno(out)) != 0)) {
    error = last_error();
  }
  if (std::fclose(out) != 0 && !error) error = last_error();
  if (error) {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
  return error;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) { load(); }

template <class T>
const T* SettingsStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int SettingsStore::get_int(std::string_view key, int fallback) const {
  const int* value = find<int>(key);
  return value ? *value : fallback;
}

float SettingsStore::get_float(std::string_view key, float fallback) const {
  const float* value = find<float>(key);
  return value ? *value : fallback;
}

std::string SettingsStore::get_string(std::string_view key, std::string_view fallback) const {
  const std::string* value = find<std::string>(key);
  return value ? *value : std::string(fallback);
}

bool SettingsStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::set_int(std::string_view key, int value) { set(key, value); }

void SettingsStore::set_float(std::string_view key, float value) { set(key, value); }

void SettingsStore::set_string(std::string_view key, std::string_view value) { set(key, std::string(value)); }

std::vector<bool> SettingsStore::get_bool_array(std::string_view key, bool fallback, int length) const {
  const auto* value = find<std::vector<bool>>(key);
  return value ? *value : std::vector<bool>(static_cast<std::size_t>(std::max(length, 0)), fallback);
}

std::vector<int> SettingsStore::get_int_array(std::string_view key, int fallback, int length) const {
  const auto* value = find<std::vector<int>>(key);
  return value ? *value : std::vector<int>(static_cast<std::size_t>(std::max(length, 0)), fallback);
}

void SettingsStore::set_bool_array(std::string_view key, const std::vector<bool>& values) { set(key, values); }

void SettingsStore::set_int_array(std::string_view key, const std::vector<int>& values) { set(key, values); }

void SettingsStore::delete_key(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void SettingsStore::set(std::string_view key, Value value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!is_utf8(key) || (text != nullptr && !is_utf8(*text))) {
    log_.warning("settings: did not store " + json_quote(key) +
                 ": its text is not UTF-8, which the settings file cannot hold; the old value stays");
    return;
  }
  values_.insert_or_assign(std::string(key), std::move(value));
}

std::string SettingsStore::to_json() const {
  std::string out = "{";
  for (const auto& [key, value] : values_) {
    if (out.size() > 1) out += ',';
    out += json_quote(key);
    out += ':';
    out += value_json(value);
  }
  return out + "}";
}

std::string SettingsStore::file_text() const {
  std::string out = "{\n  \"version\": " + format_number(file_version) + ",\n  \"entries\": {";
  const char* separator = "\n";
  for (const auto& [key, value] : values_) {
    out += separator;
    out += "    " + json_quote(key) + ": {\"type\": " + json_quote(type_names[value.index()].name) + ", \"value\": ";
    const float* number = std::get_if<float>(&value);
    out += number ? json_quote(exact_float_text(*number)) : value_json(value);
    out += '}';
    separator = ",\n";
  }
  out += values_.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

void SettingsStore::load() {
  std::error_code error;
  const auto status = fs::status(file_, error);
  if (status.type() == fs::file_type::not_found) return;  // first start: nothing stored yet
  if (!fs::is_regular_file(status)) {
    log_.error("settings: cannot read " + file_.string() + " (" +
               (error ? error.message() : std::string("not a regular file")) + "); starting empty");
    return;
  }
  std::string text;
  if (!read_whole_file(file_, text)) return report_damage("it cannot be read");

  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors and numbers beyond a double alike. Drop the library's "[json.exception.parse_error.101] " tag;
    // the rest says where and what.
    std::string_view what = e.what();
    const auto tag_end = what.find("] ");
    if (tag_end != std::string_view::npos) what.remove_prefix(tag_end + 2);
    return report_damage(what.substr(0, 2 * quote_limit));
  }
  if (!document.is_object()) return report_damage("it is not a JSON object");
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer()) return report_damage("it has no version number");
  if (*version != file_version) {
    return report_damage("its version " + quoted_value(*version) + " is not one this program reads");
  }
  const auto entries = document.find("entries");
  if (entries == document.end() || !entries->is_object()) return report_damage("its \"entries\" is not an object");

  std::string first_problem;
  int bad_entries = 0;
  for (const auto& [key, entry] : entries->items()) {
    std::string problem;
    if (auto value = read_entry(entry, problem)) {
      values_.emplace(key, std::move(*value));
    } else if (bad_entries++ == 0) {
      first_problem = "entry " + json_quote(key.substr(0, quote_limit)) + ": " + problem;
    }
  }
  if (bad_entries == 0) return;
  const int others = bad_entries - 1;
  report_damage(others == 0 ? first_problem
                            : first_problem + " (and " + std::to_string(others) + " more bad " +
                                  (others == 1 ? "entry)" : "entries)"));
}

void SettingsStore::report_damage(std::string_view problem) {
  std::string line = "settings: " + file_.string() + " is damaged: " + std::string(problem);
  std::error_code error;
  if (const auto aside = keep_damaged_file_aside(error)) {
    line += "; kept it as " + aside->string();
  } else {
    damaged_file_in_place_ = true;
    line += "; could not rename it aside (" + error.message() + "), so it will not be saved over";
  }
  const auto readable = values_.size();
  line += readable == 0 ? std::string("; starting empty")
                        : "; starting from the " + std::to_string(readable) + (readable == 1 ? " entry" : " entries") +
                              " that could be read";
  log_.error(line);
}

std::optional<fs::path> SettingsStore::keep_damaged_file_aside(std::error_code& error) {
  for (int n = 1;; ++n) {
    fs::path aside = file_;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(aside, ignored))) continue;
    fs::rename(file_, aside, error);
    if (error) return std::nullopt;
    return aside;
  }
}

namespace {

/// The lock on the store's folder, held while a save writes and renames, so that two programs on one data folder
/// save one at a time. Released when it goes out of scope.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) {
    errno = 0;
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = last_error();
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = last_error();
        return;
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  [[nodiscard]] const std::error_code& error() const { return error_; }

 private:
  int fd_ = -1;
  std::error_code error_;
};

constexpr std::string_view temporary_prefix = ".save-";

/// A temporary name in `folder` that no other save uses: this process's id and a count of its saves. Short and
/// apart from the file's own name, so that a file name near the length limit still saves.
fs::path temporary_name(const fs::path& folder) {
  static std::atomic<unsigned> saves{0};
  return folder / (std::string(temporary_prefix) + std::to_string(::getpid()) + "-" + std::to_string(saves++) +
                   ".tmp");
}

/// Temporaries that a save killed half-way left behind. Called under the lock, when no other save is under way.
void remove_left_temporaries(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(temporary_prefix) && name.ends_with(".tmp")) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

bool SettingsStore::save() {
  const auto fail = [&](const std::string& reason) {
    log_.error("settings: could not save " + file_.string() + ": " + reason + "; the file on disk is unchanged");
    return false;
  };
  std::error_code error;
  std::error_code ignored;
  const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  fs::create_directories(folder, error);
  if (error) return fail("cannot create its folder (" + error.message() + ")");
  const FolderLock lock(folder);
  if (lock.error()) return fail("cannot lock its folder (" + lock.error().message() + ")");
  remove_left_temporaries(folder);

  if (damaged_file_in_place_ && fs::exists(fs::symlink_status(file_, ignored))) {
    const auto aside = keep_damaged_file_aside(error);
    if (!aside) return fail("the damaged file there could not be renamed aside (" + error.message() + ")");
    log_.normal("settings: kept damaged " + file_.string() + " as " + aside->string());
  }
  damaged_file_in_place_ = false;

  const fs::path temporary = temporary_name(folder);
  error = write_flushed(temporary, file_text(), durable_);
  if (error) return fail("cannot write " + temporary.string() + " (" + error.message() + ")");
  fs::rename(temporary, file_, error);
  if (error) {
    fs::remove(temporary, ignored);
    return fail("cannot rename " + temporary.string() + " over it (" + error.message() + ")");
  }
  if (on_saved_) on_saved_();
  return true;
}

}  // namespace eng
