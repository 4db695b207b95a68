/*
 * Turns entries of the settings store into typed values and writes them back. A read first probes
 * for a value of another type, then fetches the entry and checks a number's range or an array's
 * length; a wrong type or a number out of range gives the default with a warning. Reads leave the
 * store unchanged, so a damaged entry warns again at each read until the key is rewritten. The
 * numbered families build their key name, then use the single-key reads.
 */
#include "game/core/settings_keys.hpp"

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace game {

namespace {

void report_other_type(eng::World& world, std::string_view key, std::string_view wanted) {
  world.log().warning("settings key \"" + std::string(key) + "\" does not hold " + std::string(wanted) +
                      "; its default is used");
}

void report_out_of_range(eng::World& world, std::string_view key, const std::string& value, const std::string& lo,
                        const std::string& hi) {
  world.log().warning("settings key \"" + std::string(key) + "\" holds " + value + ", outside " + lo + " to " + hi +
                      "; its default is used");
}

// Grows a short array in place and leaves a longer one uncut. With 12 flags stored for
// checkKontrole, eight clear ones are appended to make 20 and the stored 12 keep their places.
template <class T>
void pad(eng::World& world, std::string_view key, std::vector<T>& values, T fallback, int length) {
  if (static_cast<int>(values.size()) >= length) return;
  world.log().warning("settings key \"" + std::string(key) + "\" holds " + std::to_string(values.size()) +
                      " elements; the missing ones read as the default");
  values.resize(static_cast<std::size_t>(length), fallback);
}

}  // namespace

// A value of another type makes the store answer with the fallback whatever it is, so two different fallbacks
// that both come back show that the key holds something else.

int read(eng::World& world, const IntKey& key, int fallback) {
  const auto& store = world.store();
  // A missing key would also give back both fallbacks, so has_key keeps that ordinary case from
  // being reported. A stored 0 answers 0 to both probes and a stored 1 fails the first, so both
  // count as real values.
  if (store.has_key(key.name) && store.get_int(key.name, 0) == 0 && store.get_int(key.name, 1) == 1) {
    report_other_type(world, key.name, "a whole number");
    return fallback;
  }
  const int value = store.get_int(key.name, fallback);
  // Only a stored value is range-checked: a fallback handed in by the caller comes back as given,
  // even outside lo..hi.
  if (store.has_key(key.name) && (value < key.lo || value > key.hi)) {
    report_out_of_range(world, key.name, std::to_string(value), std::to_string(key.lo), std::to_string(key.hi));
    return fallback;
  }
  return value;
}

int read(eng::World& world, const IntKey& key) { return read(world, key, key.fallback); }

float read(eng::World& world, const FloatKey& key) {
  const auto& store = world.store();
  if (store.has_key(key.name) && store.get_float(key.name, 0) == 0 && store.get_float(key.name, 1) == 1) {
    report_other_type(world, key.name, "a number");
    return key.fallback;
  }
  const float value = store.get_float(key.name, key.fallback);
  // The negated test also refuses NaN, for which both comparisons are false.
  if (!(value >= key.lo && value <= key.hi)) {
    report_out_of_range(world, key.name, eng::format_number(value), eng::format_number(key.lo),
                        eng::format_number(key.hi));
    return key.fallback;
  }
  return value;
}

std::string read(eng::World& world, const StringKey& key) {
  const auto& store = world.store();
  if (store.has_key(key.name) && store.get_string(key.name, "").empty() && store.get_string(key.name, "x") == "x") {
    report_other_type(world, key.name, "a text");
    return std::string(key.fallback);
  }
  return store.get_string(key.name, key.fallback);
}

std::vector<bool> read(eng::World& world, const BoolArrayKey& key) {
  const auto& store = world.store();
  // For arrays the two fallbacks differ in length, 0 and 1. A stored array, even an empty one, has
  // the same length both times and goes on to pad.
  if (store.has_key(key.name) && store.get_bool_array(key.name, false, 0).empty() &&
      store.get_bool_array(key.name, false, 1).size() == 1) {
    report_other_type(world, key.name, "an array of flags");
    return std::vector<bool>(static_cast<std::size_t>(key.length), key.fallback);
  }
  auto values = store.get_bool_array(key.name, key.fallback, key.length);
  pad(world, key.name, values, key.fallback, key.length);
  return values;
}

std::vector<int> read(eng::World& world, const IntArrayKey& key) {
  const auto& store = world.store();
  if (store.has_key(key.name) && store.get_int_array(key.name, 0, 0).empty() &&
      store.get_int_array(key.name, 0, 1).size() == 1) {
    report_other_type(world, key.name, "an array of whole numbers");
    return std::vector<int>(static_cast<std::size_t>(key.length), key.fallback);
  }
  auto values = store.get_int_array(key.name, key.fallback, key.length);
  pad(world, key.name, values, key.fallback, key.length);
  return values;
}

int read(eng::World& world, const NumberedIntKey& key, int n) {
  // IntKey holds only a view of its name, so the built text needs a local that outlives the call.
  // For IndexColor_ and n = 3 the key is "IndexColor_3", where a stored 16 lies outside 0 to 15
  // and reads as 0.
  std::string name = key.name(n);
  return read(world, IntKey{name, key.fallback, key.lo, key.hi});
}

std::string read(eng::World& world, const NumberedStringKey& key, int n, std::string_view fallback) {
  std::string name = key.name(n);
  return read(world, StringKey{name, fallback});
}

// Stores the value without a range check; one outside lo..hi gives the default at the next read.
void write(eng::World& world, const IntKey& key, int value) { world.store().set_int(key.name, value); }
void write(eng::World& world, const FloatKey& key, float value) { world.store().set_float(key.name, value); }
void write(eng::World& world, const StringKey& key, std::string_view value) {
  world.store().set_string(key.name, value);
}
void write(eng::World& world, const BoolArrayKey& key, const std::vector<bool>& value) {
  world.store().set_bool_array(key.name, value);
}
void write(eng::World& world, const IntArrayKey& key, const std::vector<int>& value) {
  world.store().set_int_array(key.name, value);
}

void write(eng::World& world, const NumberedIntKey& key, int n, int value) {
  world.store().set_int(key.name(n), value);
}
void write(eng::World& world, const NumberedStringKey& key, int n, std::string_view value) {
  world.store().set_string(key.name(n), value);
}

}  // namespace game
