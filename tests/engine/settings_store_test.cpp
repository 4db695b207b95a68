/*
 * Checks that the settings store gives back exactly what was saved, and that neither damage on
 * disk nor a failed save loses data. The fixture gives each test a temporary folder and a log
 * split into errors and other lines; opening a second store on the same path plays the part of a
 * program restart. Most tests set values, save, reopen and compare, while the damage tests write
 * the file's bytes themselves before opening. Setters change memory only, so save() has to come
 * before a reopen that should see the change. Two parameterized suites run one body over kinds of
 * damage and over places that cannot be written.
 */
#include "engine/settings_store.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream closes on return, so the bytes are in place before a
// store is opened on the path. The parent folder must already exist.
void write_bytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sorted because directory iteration has no fixed order. Names that begin with a dot are listed
// too, which lets the tests notice leftover temporaries.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own folder and a log whose lines it can read.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "settings-store-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the buffer must be writable and
    // folder_ can be set only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The sink holds a pointer to this fixture, and all stores of a test share the log. The error
    // counts therefore add up over every open and save in the test.
    log_.add_sink([this](LogLevel level, std::string_view text) {
      (level == LogLevel::error ? errors_ : others_).emplace_back(text);
    });
  }
  void TearDown() override { fs::remove_all(folder_); }

  [[nodiscard]] fs::path file() const { return folder_ / "settings.json"; }
  // Builds a new store that reads the path afresh and knows nothing of unsaved changes in another
  // store.
  [[nodiscard]] SettingsStore open(const fs::path& path) { return SettingsStore(path, log_); }
  [[nodiscard]] SettingsStore open() { return open(file()); }

  fs::path folder_;
  Log log_;
  std::vector<std::string> errors_;
  std::vector<std::string> others_;
};

TEST_F(SettingsStoreTest, EveryTypeSurvivesARestartExactly) {
  const std::vector<float> floats = {
      0.06f, 1.0f / 3, 100, -2.5f,
      7.038531e-26f,  // the one float that a round trip through a double would turn into its neighbour
      -0.0f, std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity()};
  // The s suffix makes the third literal a std::string with its full length. As a plain C string
  // it would end at the embedded nul, and the text after it would go untested.
  const std::vector<std::string> strings = {"", "yes", "quote \" slash \\ line \n tab \t nul \0 end"s,
                                            "Šećer 弾 🎯"};
  std::vector<bool> twenty_flags(20, false);
  twenty_flags[16] = true;
  const std::vector<std::vector<bool>> bool_arrays = {{}, {true, false, true}, twenty_flags};
  const std::vector<std::vector<int>> int_arrays = {
      {}, {0, 1, 2, 19}, {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}};
  const std::vector<int> ints = {0, -7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

  const auto key = [](const char* kind, std::size_t i) { return kind + std::to_string(i); };
  std::string saved_json;
  {
    // The inner scope ends this store before the next one opens, so the second can learn the
    // values only from the file.
    auto store = open();
    for (std::size_t i = 0; i < ints.size(); ++i) store.set_int(key("int", i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store.set_float(key("float", i), floats[i]);
    // NaN is kept out of the list because the loop below compares bits. For NaN the test asks only
    // that it comes back as some NaN.
    store.set_float("nan", std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < strings.size(); ++i) store.set_string(key("string", i), strings[i]);
    for (std::size_t i = 0; i < bool_arrays.size(); ++i) store.set_bool_array(key("bools", i), bool_arrays[i]);
    for (std::size_t i = 0; i < int_arrays.size(); ++i) store.set_int_array(key("ints", i), int_arrays[i]);
    store.set_string("Šećer key \"quoted\"", "value");
    saved_json = store.to_json();
    ASSERT_TRUE(store.save());
  }

  const auto store = open();
  // The fallback 42 is not among the stored numbers, so a lost key cannot pass for a value that
  // was read.
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.get_int(key("int", i), 42), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float read = store.get_float(key("float", i), 42);
    // Comparing bits tells -0.0 from 0.0, which == would call equal, and catches an error in the
    // last digit.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
  }
  EXPECT_TRUE(std::isnan(store.get_float("nan", 42)));
  for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(store.get_string(key("string", i), "?"), strings[i]);
  for (std::size_t i = 0; i < bool_arrays.size(); ++i)
    EXPECT_EQ(store.get_bool_array(key("bools", i), false, 5), bool_arrays[i]);
  for (std::size_t i = 0; i < int_arrays.size(); ++i)
    EXPECT_EQ(store.get_int_array(key("ints", i), 7, 5), int_arrays[i]);
  EXPECT_EQ(store.get_string("Šećer key \"quoted\""), "value");
  EXPECT_EQ(store.to_json(), saved_json);
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(others_.empty());
}

TEST_F(SettingsStoreTest, DiskChangesOnlyOnSave) {
  auto store = open();
  store.set_int("menu_pozicija", 3);
  store.set_string("PrviPut", "no");
  // Setting values creates no file, and the new store opened next sees none of them.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(open().has_key("menu_pozicija"));

  ASSERT_TRUE(store.save());
  store.set_int("menu_pozicija", 4);
  store.delete_key("PrviPut");
  // The saved 3 and the deleted key are both still on disk, since the change to 4 and the deletion
  // have so far happened only in memory.
  EXPECT_EQ(open().get_int("menu_pozicija"), 3);
  EXPECT_EQ(open().get_string("PrviPut"), "no");

  ASSERT_TRUE(store.save());
  EXPECT_EQ(open().get_int("menu_pozicija"), 4);
  EXPECT_FALSE(open().has_key("PrviPut"));
}

// Each key holds one type; every other getter gives its fallback, before and after a restart.
TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheFallback) {
  {
    auto store = open();
    store.set_int("i", 5);
    store.set_float("f", 1);  // an int 1 and a float 1 are written alike but must stay apart
    store.set_string("s", "x");
    store.set_bool_array("b", {true});
    store.set_int_array("n", {9});
    store.set_int("replaced", 1);
    // Setting a key with another type replaces both value and type, so the integer getter later
    // falls back to -1 instead of finding the old 1.
    store.set_string("replaced", "now a string");
    ASSERT_TRUE(store.save());
  }
  enum Held { int_value, float_value, string_value, bool_array, int_array };
  const std::vector<std::pair<std::string, Held>> keys = {
      {"i", int_value}, {"f", float_value}, {"s", string_value}, {"b", bool_array}, {"n", int_array}};
  for (const bool restarted : {false, true}) {
    auto store = open();
    for (const auto& [key, held] : keys) {
      SCOPED_TRACE(key + (restarted ? " after a restart" : ""));
      EXPECT_TRUE(store.has_key(key));
      // The held type decides the expected result. For key "f" the integer getter must give -1,
      // not 1, although the stored float is a whole number.
      EXPECT_EQ(store.get_int(key, -1), held == int_value ? 5 : -1);
      EXPECT_EQ(store.get_float(key, -1.5f), held == float_value ? 1.0f : -1.5f);
      EXPECT_EQ(store.get_string(key, "fallback"), held == string_value ? "x" : "fallback");
      EXPECT_EQ(store.get_bool_array(key, false, 2),
                (held == bool_array ? std::vector<bool>{true} : std::vector<bool>{false, false}));
      EXPECT_EQ(store.get_int_array(key, 4, 3), (held == int_array ? std::vector<int>{9} : std::vector<int>{4, 4, 4}));
    }
    EXPECT_EQ(store.get_int("replaced", -1), -1);
    EXPECT_EQ(store.get_string("replaced"), "now a string");
  }
}

TEST_F(SettingsStoreTest, MissingArraysAreBuiltFromTheDefaults) {
  auto store = open();
  EXPECT_EQ(store.get_bool_array("checkKontrole", false, 20), std::vector<bool>(20, false));
  EXPECT_EQ(store.get_int_array("vr_Oruzja", 1, 20), std::vector<int>(20, 1));
  EXPECT_EQ(store.get_int_array("none", 1, 0), std::vector<int>{});
  // A negative length is treated like zero and gives an empty array.
  EXPECT_EQ(store.get_int_array("none", 1, -3), std::vector<int>{});

  // A stored array comes back at its own length: an empty one is not "missing", a short one is not padded.
  store.set_bool_array("checkKontrole", {});
  store.set_int_array("vr_Oruzja", {2, 3});
  EXPECT_EQ(store.get_bool_array("checkKontrole", true, 20), std::vector<bool>{});
  EXPECT_EQ(store.get_int_array("vr_Oruzja", 1, 20), (std::vector<int>{2, 3}));
}

TEST_F(SettingsStoreTest, JsonFormIsSortedWithShortestNumbers) {
  auto store = open();
  EXPECT_EQ(store.to_json(), "{}");
  store.set_int("zeta", 3);
  store.set_float("slider", 100);
  store.set_float("alpha", 0.06f);
  store.set_string("Mid", "a\"b");
  store.set_bool_array("bools", {true, false});
  store.set_int_array("ints", {1, -2});
  store.set_int_array("empty", {});
  // Keys are ordered by byte value, so the capital in "Mid" puts it before "alpha". A whole float
  // such as 100 is written without a decimal point, which makes it look like an int. This form
  // carries no types, unlike the saved file.
  EXPECT_EQ(store.to_json(),
            R"({"Mid":"a\"b","alpha":0.06,"bools":[true,false],"empty":[],"ints":[1,-2],"slider":100,"zeta":3})");
}

// One kind of damage: the bytes put in the file, and what opening it must report and recover. The
// name also becomes part of the test's name.
struct Damage {
  const char* name;
  std::string bytes;
  const char* problem;        // part of the error line that says what is wrong
  const char* readable_json;  // what the store starts from
};

// GoogleTest finds this overload through the type's namespace and prints the short name for a
// parameter, not a dump of the struct's bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

// Opening the store does all the work: it reads what it can, logs one error line and renames the
// file. The second half saves and reopens, to show that the recovered values form a good file
// again and that the damaged copy stays as it was.
TEST_P(DamagedFileTest, IsKeptAsideAndTheStoreStartsFromWhatIsReadable) {
  const Damage& damage = GetParam();
  write_bytes(file(), damage.bytes);
  const fs::path kept = folder_ / "settings.json.damaged-1";
  {
    auto store = open();
    EXPECT_EQ(store.to_json(), damage.readable_json);
    // One line is expected however many entries are bad; further ones are only counted in it.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file().string() + " is damaged"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(damage.problem), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(kept.string()), std::string::npos) << errors_[0];
    // What the file holds is quoted at most 200 characters at a time.
    EXPECT_LT(errors_[0].size(), 300 + 2 * kept.string().size()) << errors_[0].substr(0, 400);
    // The file is moved, not copied, so the original name is free for the next save.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(read_bytes(kept), damage.bytes);
    ASSERT_TRUE(store.save());
  }
  const auto store = open();
  EXPECT_EQ(store.to_json(), damage.readable_json);
  // Still one error, so reopening after the save reported nothing new.
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(read_bytes(kept), damage.bytes);
}

// The saved form names each entry's type, and a float's value is written as a string. That is why
// a bare 0.5 counts as damage in one of the cases below.
const std::string good_file = R"({
  "version": 1,
  "entries": {
    "menu_pozicija": {"type": "int", "value": 3},
    "slider": {"type": "float", "value": "0.06"}
  }
}
)";

// Damage to the file as a whole leaves an empty store, while a bad entry costs only itself. In
// "wrong_types_in_entries" the entries b to g are bad: b is described and the other five are
// counted, and a and z survive. There e is above the int maximum of 2147483647 and g is above the
// largest float, about 3.4e38. The two cases with 100000 repeated characters check that huge input
// neither breaks the reader nor floods the log.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileTest,
    ::testing::Values(
        Damage{"truncated", good_file.substr(0, good_file.size() / 2), "unexpected end of input", "{}"},
        Damage{"empty", "", "unexpected end of input", "{}"},
        Damage{"not_json", "\x89PNG\r\n\x1a\n\x00\x01", "syntax error", "{}"},
        Damage{"array_at_top", "[1, 2]", "not a JSON object", "{}"},
        Damage{"no_version", R"({"entries": {}})", "no version number", "{}"},
        Damage{"newer_version", R"({"version": 2, "entries": {}})", "version 2", "{}"},
        Damage{"entries_not_an_object", R"({"version": 1, "entries": [1]})", "\"entries\" is not an object", "{}"},
        Damage{"one_bad_entry", R"({"version": 1, "entries": {"ok": {"type": "int", "value": 3}, "bad": 7}})",
               "entry \"bad\": not an object with \"type\" and \"value\"", R"({"ok":3})"},
        Damage{"wrong_types_in_entries",
               R"({"version": 1, "entries": {
                   "a": {"type": "int", "value": 3},
                   "b": {"type": "int", "value": "3"},
                   "c": {"type": "float", "value": 0.5},
                   "d": {"type": "colour", "value": 1},
                   "e": {"type": "int", "value": 3000000000},
                   "f": {"type": "bool_array", "value": [true, 1]},
                   "g": {"type": "float", "value": "1e39"},
                   "z": {"type": "string", "value": "kept"}}})",
               "entry \"b\": a value of type \"int\" must be a whole number in int range (and 5 more bad entries)",
               R"({"a":3,"z":"kept"})"},
        Damage{"number_beyond_a_double", R"({"version": 1, "entries": {"a": {"type": "int", "value": 1e400}}})",
               "number overflow", "{}"},
        Damage{"deeply_nested_type",
               R"({"version": 1, "entries": {"a": {"type": )" + std::string(100000, '[') + std::string(100000, ']') +
                   R"(, "value": 1}, "b": {"type": "int", "value": 2}}})",
               "entry \"a\": unknown type (an array)", R"({"b":2})"},
        Damage{"long_type_name",
               R"({"version": 1, "entries": {"a": {"type": ")" + std::string(100000, 'x') + R"(", "value": 1}}})",
               "entry \"a\": unknown type \"xxxx", "{}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
  write_bytes(file(), "first damage");
  (void)open();
  // The first open moved its file away, so this write creates a new file at the same path and the
  // next open has to find a free number for it.
  write_bytes(file(), "second damage");
  (void)open();
  EXPECT_EQ(read_bytes(folder_ / "settings.json.damaged-1"), "first damage");
  EXPECT_EQ(read_bytes(folder_ / "settings.json.damaged-2"), "second damage");
  EXPECT_EQ(errors_.size(), 2u);
}

// The file name has 246 + 5 = 251 bytes, which is allowed. With the ten bytes of ".damaged-1" it
// would have 261.
TEST_F(SettingsStoreTest, ADamagedFileThatCannotBeMovedAsideIsNotSavedOver) {
  // The name fits, but with ".damaged-1" appended it passes the 255-byte limit, so the rename fails even for root.
  const fs::path path = folder_ / (std::string(246, 's') + ".json");
  write_bytes(path, "damaged");
  auto store = open(path);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("could not rename it aside"), std::string::npos) << errors_[0];
  store.set_int("x", 1);

  // Saving is refused while the damaged file still holds the path, because writing there would
  // destroy the only copy of it.
  EXPECT_FALSE(store.save());
  EXPECT_EQ(read_bytes(path), "damaged");
  fs::remove(path);  // once the user has taken it away, saving works again
  // The same store object saves now and still has x, so the refusal neither lasts beyond its cause
  // nor drops values.
  EXPECT_TRUE(store.save());
  EXPECT_EQ(open(path).get_int("x"), 1);
}

// Replacing by rename leaves the old file's bytes intact under any other name it has, and no temporary behind.
TEST_F(SettingsStoreTest, SaveReplacesTheFileWholeAndCreatesItsFolder) {
  // Neither of the two folders above the file exists yet, so the save has to create both.
  const fs::path nested = folder_ / "data" / "paintball" / "settings.json";
  auto store = open(nested);
  store.set_int("ukupno_metaka", 1);
  ASSERT_TRUE(store.save());
  const std::string first = read_bytes(nested);
  // The hard link is a second name for the same file on disk. Had the next save written into that
  // file in place, first.json would change with it.
  fs::create_hard_link(nested, folder_ / "first.json");

  store.set_int("ukupno_metaka", 2);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(read_bytes(folder_ / "first.json"), first);
  EXPECT_EQ(open(nested).get_int("ukupno_metaka"), 2);
  EXPECT_EQ(names_in(nested.parent_path()), std::vector<std::string>{"settings.json"});
}

// A save killed between writing its temporary and renaming it leaves the temporary; the next save clears it.
TEST_F(SettingsStoreTest, TemporariesOfAKilledSaveAreClearedByTheNextSave) {
  // The contents break off in the middle of the JSON, as they would after a kill. The file sits
  // beside the settings file, where the store looks for such leftovers.
  write_bytes(folder_ / ".save-99999-3.tmp", "{\n  \"version\": 1,");
  auto store = open();
  store.set_int("ukupno_metaka", 5);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(open().get_int("ukupno_metaka"), 5);
}

TEST_F(SettingsStoreTest, FailedSaveLeavesTheOldFileAndKeepsTheValues) {
  {
    auto store = open();
    store.set_int("FlashUkljucen", 1);
    ASSERT_TRUE(store.save());
  }
  // Taken before the failing save, so that the old file can be compared byte for byte afterwards.
  const std::string old_bytes = read_bytes(file());
  auto store = open();
  store.set_int("FlashUkljucen", 0);
  // Running as root, permissions block nothing; a file size limit fails the write as a full disk would.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again. Sixteen bytes are too few for even one entry with its version header.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  // An EXPECT and not an ASSERT, so a failure here still goes on to restore the limit and the
  // signal handler, which apply to the whole process.
  EXPECT_FALSE(store.save());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("could not save " + file().string()), std::string::npos) << errors_[0];
  EXPECT_EQ(read_bytes(file()), old_bytes);
  // The partly written temporary has been removed again, although the save failed.
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"settings.json"});
  // The fallback is -1 because the value itself is 0, which a fallback of 0 would hide.
  EXPECT_EQ(store.get_int("FlashUkljucen", -1), 0);

  EXPECT_TRUE(store.save());
  EXPECT_EQ(open().get_int("FlashUkljucen", -1), 0);
}

// A place where saving must fail. make builds the obstacle inside the test's own folder, so it
// runs in the test body, when that folder exists.
struct Unwritable {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;  // returns the store's path
};

void PrintTo(const Unwritable& place, std::ostream* out) { *out << place.name; }

class UnwritablePlaceTest : public SettingsStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritablePlaceTest, SaveFailsWithAnErrorLine) {
  const fs::path path = GetParam().make(folder_);
  // Listed after the obstacle is built and before the store opens. The equal listing at the end
  // shows that neither opening nor saving moved the obstacle or left a temporary in the folder.
  const auto before = names_in(folder_);
  auto store = open(path);
  errors_.clear();  // a directory in the file's place is also reported when opening
  store.set_int("setting_set", 1);

  EXPECT_FALSE(store.save());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("could not save " + path.string()), std::string::npos) << errors_[0];
  // The value stays in memory after the failed save.
  EXPECT_EQ(store.get_int("setting_set"), 1);
  EXPECT_EQ(names_in(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnwritablePlaceTest,
    ::testing::Values(Unwritable{"path_is_a_directory",
                                 [](const fs::path& folder) {
                                   fs::create_directory(folder / "settings.json");
                                   // The file inside keeps the directory from being removed as an
                                   // empty one could be.
                                   write_bytes(folder / "settings.json" / "inside", "x");
                                   return folder / "settings.json";
                                 }},
                      Unwritable{"folder_is_a_file",
                                 [](const fs::path& folder) {
                                   // A regular file stands where the parent folder should be, so
                                   // that folder cannot be created.
                                   write_bytes(folder / "data", "a file, not a folder");
                                   return folder / "data" / "settings.json";
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that is not UTF-8 would make the saved file unreadable, so it is refused and the old value stays.
TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsRefused) {
  auto store = open();
  store.set_string("VirPozAr3", "Splat");
  // The bytes ff and fe occur nowhere in UTF-8. The next value ends with c5, which opens a
  // two-byte character and lacks its second byte. The key after that encodes the surrogate U+D800,
  // which UTF-8 does not allow, so keys are checked as well as values.
  store.set_string("VirPozAr3", "\xff\xfe");
  store.set_string("VirPozAr3", "cut \xc5");
  store.set_string("\xed\xa0\x80", "surrogate key");
  EXPECT_EQ(store.get_string("VirPozAr3"), "Splat");
  EXPECT_EQ(store.to_json(), R"({"VirPozAr3":"Splat"})");
  // Each of the three refusals logs one line, and at a level below or other than error, since
  // errors_ stays empty.
  EXPECT_EQ(others_.size(), 3u);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(open().to_json(), R"({"VirPozAr3":"Splat"})");
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace eng
