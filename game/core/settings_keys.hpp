// Every key the game keeps in the settings store, with its type and the default a read gives when it is missing.
// Read and written by the menus, the settings panel and the gun scene; a value of another type reads the default.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace game {

/// A stored value outside lo..hi reads as the default, with a warning: the game does arithmetic on these values,
/// and a damaged or edited file must not take it past what an int can hold.
struct IntKey {
  std::string_view name;
  int fallback;
  int lo = std::numeric_limits<int>::min();
  int hi = std::numeric_limits<int>::max();
};
/// A stored value that is not finite or lies outside lo..hi reads as the default, with a warning.
struct FloatKey {
  std::string_view name;
  float fallback;
  float lo = -std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::max();
};
struct StringKey {
  std::string_view name;
  std::string_view fallback;
};
/// An array key; a missing one reads as `length` elements of `fallback`.
struct BoolArrayKey {
  std::string_view name;
  bool fallback;
  int length;
};
struct IntArrayKey {
  std::string_view name;
  int fallback;
  int length;
};
/// A family of keys, one per menu position or gun index: the prefix and the decimal number, no separator.
struct NumberedIntKey {
  std::string_view prefix;
  int fallback;
  int lo = std::numeric_limits<int>::min();
  int hi = std::numeric_limits<int>::max();
  [[nodiscard]] std::string name(int n) const { return std::string(prefix) + std::to_string(n); }
};
/// A numbered string key whose read default is given by the reader (the text the field shows).
struct NumberedStringKey {
  std::string_view prefix;
  [[nodiscard]] std::string name(int n) const { return std::string(prefix) + std::to_string(n); }
};

namespace keys {
inline constexpr BoolArrayKey checkKontrole{"checkKontrole", false, 20};
/// The speed slider runs 2 to 20 (20 is full speed); 100, the default, reads as full speed too.
inline constexpr FloatKey slider{"slider", 100, 2, 100};
inline constexpr IntKey menu_pozicija{"menu_pozicija", 0};
inline constexpr IntArrayKey vr_Oruzja{"vr_Oruzja", 1, 20};
inline constexpr IntKey br_dostupnih_o{"br_dostupnih_o", 10};
inline constexpr StringKey PrviPut{"PrviPut", "yes"};
inline constexpr IntKey setting_set{"setting_set", 0};
/// Read default: the current year times 365; the reader supplies it through read(world, key, fallback).
inline constexpr IntKey danzadnjegpokretanja{"danzadnjegpokretanja", 0};
/// Days the app was started on; counted up once a day.
inline constexpr IntKey starost_app{"starost_app", 0, 0, 1'000'000};
inline constexpr IntKey FlashUkljucen{"FlashUkljucen", 0};
/// Rounds fired over the app's life; counted up at every shot.
inline constexpr IntKey ukupno_metaka{"ukupno_metaka", 0, 0, 1'000'000'000};
/// Written "da" on every start of the app-wide component; nothing reads it.
inline constexpr StringKey PauzaZaPrviINT{"PauzaZaPrviINT", ""};
/// Per menu position p: unlocked by a rewarded video when the value equals p.
inline constexpr NumberedIntKey Index_unlock_{"Index_unlock_", 0};
/// Per menu position p: the chosen paint colour, 0 for none, 1 to 15.
inline constexpr NumberedIntKey IndexColor_{"IndexColor_", 0, 0, 15};
/// Per gun index g: the user's own name for the gun.
inline constexpr NumberedStringKey VirPozAr{"VirPozAr"};
/// How often the player has done each loading step; its hint is not given again once it is done a few times.
inline constexpr IntKey hint_done_magazine{"hint_done_magazine", 0};
inline constexpr IntKey hint_done_lid{"hint_done_lid", 0};
inline constexpr IntKey hint_done_handle{"hint_done_handle", 0};
inline constexpr IntKey hint_done_safety{"hint_done_safety", 0};
// The cross-promotion banner cache.
inline constexpr StringKey Links{"Links", ""};
inline constexpr IntKey Last{"Last", 0};
/// How many banner pictures are cached (the sequence has four); each is loaded from the data folder at start.
inline constexpr IntKey maxNu{"maxNu", 0, 0, 100};
}  // namespace keys

// Reads: a key holding another type reads its default and writes a warning naming the key. An array stored
// shorter than its key's length is padded with the default element, so every element the game tests exists.
[[nodiscard]] int read(eng::World& world, const IntKey& key);
[[nodiscard]] int read(eng::World& world, const IntKey& key, int fallback);
[[nodiscard]] float read(eng::World& world, const FloatKey& key);
[[nodiscard]] std::string read(eng::World& world, const StringKey& key);
[[nodiscard]] std::vector<bool> read(eng::World& world, const BoolArrayKey& key);
[[nodiscard]] std::vector<int> read(eng::World& world, const IntArrayKey& key);
[[nodiscard]] int read(eng::World& world, const NumberedIntKey& key, int n);
[[nodiscard]] std::string read(eng::World& world, const NumberedStringKey& key, int n, std::string_view fallback);

void write(eng::World& world, const IntKey& key, int value);
void write(eng::World& world, const FloatKey& key, float value);
void write(eng::World& world, const StringKey& key, std::string_view value);
void write(eng::World& world, const BoolArrayKey& key, const std::vector<bool>& value);
void write(eng::World& world, const IntArrayKey& key, const std::vector<int>& value);
void write(eng::World& world, const NumberedIntKey& key, int n, int value);
void write(eng::World& world, const NumberedStringKey& key, int n, std::string_view value);

/// Element i of a settings-flag array; one the array does not have counts as clear.
[[nodiscard]] inline bool flag(const std::vector<bool>& flags, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)];
}

}  // namespace game
