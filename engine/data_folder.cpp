/*
 * Reads, writes and removes whole files in one folder, each name passing is_plain_name before the
 * disk is touched. A write goes through a sibling file with ".tmp" added, which takes the target's
 * place only after its bytes are flushed without error. Failed writes are logged and give false,
 * while a failed read gives nothing and a failed removal passes silently.
 */
#include "engine/data_folder.hpp"

#include <cctype>
#include <fstream>

#include "engine/log.hpp"
#include "engine/web_download.hpp"

namespace eng {

bool DataFolder::is_plain_name(std::string_view name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  for (char c : name) {
    // isalnum is undefined for negative values, which a plain char may hold for bytes above 127.
    auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

std::filesystem::path DataFolder::file(std::string_view name) const { return folder_ / std::string(name); }

std::string DataFolder::address_of(std::string_view name) const {
  return file_address_of(std::filesystem::absolute(file(name)).string());
}

bool DataFolder::write(std::string_view name, std::string_view bytes) {
  if (!is_plain_name(name)) {
    log_.error("not writing \"" + std::string(name) + "\": not a plain file name of the data folder");
    return false;
  }
  std::error_code ec;
  // An error here is not checked: if the folder is missing, the stream below fails to open and
  // that is reported.
  std::filesystem::create_directories(folder_, ec);
  auto target = file(name);
  auto temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only now, so a full disk shows up in the check after the
    // flush.
    out.flush();
    if (!out) {
      log_.error("cannot write " + temporary.string());
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    log_.error("cannot write " + target.string() + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::optional<std::string> DataFolder::read(std::string_view name, std::size_t max_bytes) const {
  if (!is_plain_name(name)) return std::nullopt;
  std::error_code ec;
  auto path = file(name);
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(path, ec);
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (ec || size > max_bytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string data(static_cast<std::size_t>(size), '\0');
  if (!in.read(data.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return data;
}

void DataFolder::remove(std::string_view name) {
  if (!is_plain_name(name)) return;
  std::error_code ec;
  std::filesystem::remove(file(name), ec);
}

}  // namespace eng
