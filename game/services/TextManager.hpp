// The translations of the UI texts, read from a language file "Languages/NAME" of the content.
// Loaded by the app-wide component at start; asked by code that builds texts and by tx_LOC on text elements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "game/services/language_file.hpp"

namespace eng {
/// The state dump shows the table as a JSON object, or null before the first load.
template <>
struct Codec<std::optional<game::TextTable>> {
  static std::string write(const std::optional<game::TextTable>& table);
};
}  // namespace eng

namespace game {

class TextManager : public eng::Component {
 public:
  struct Shared {
    eng::Ref<TextManager> instance;
    /// Absent until the first load, and after a load with no file name.
    std::optional<TextTable> textTable;
  };

  static void describe(eng::ClassTable<TextManager>& t) {
    t.shared("instance", &Shared::instance)
        .shared("textTable", &Shared::textTable)
        .message("SetLanguage", &TextManager::SetLanguage);
  }

  /// The instance, on an object "_LNG" that survives scene changes, made on first use.
  static TextManager& GetInstance(eng::World& world);
  /// Loads "Languages/" + filename; true when the file was found and read. No name empties the table. A file
  /// that is missing or breaks the format leaves the table as it was. Text elements below are then refreshed.
  static bool LoadLanguage(eng::World& world, std::optional<std::string_view> filename);
  /// The translation of `key`, or the key itself where there is none or it is empty.
  [[nodiscard]] static std::string GetText(eng::World& world, std::string_view key);

  /// Loads `lang`, falling back to "local_en".
  void SetLanguage(std::string lang);

  void on_activate() override;
};

}  // namespace game
