// The language file's rules, where files drop or merge text, and what a load does to the table in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/TextManager.hpp"
#include "game/services/language_file.hpp"
#include "sim_fixture.hpp"

namespace {

// One text the parser must accept, with the whole table it must give; `what` labels the row for
// the reader.
struct ParseCase {
  const char* what;
  const char* text;
  game::TextTable table;
};

class LanguageFileRules : public testing::TestWithParam<ParseCase> {};

// Compares whole tables, so a key too many fails a row just as a wrong text does. A refusal stops
// at the ASSERT and prints the parser's problem instead of a table difference.
TEST_P(LanguageFileRules, ReadsAsTheFormatSays) {
  auto result = game::parse_language_file(GetParam().text);
  ASSERT_TRUE(result.ok) << result.problem;
  EXPECT_EQ(result.table, GetParam().table);
}

// Several rows follow one rule: a blank line stores the entry, the next line replaces its text,
// and each line after that is appended behind a line feed. Blank lines count as empty text, so
// after "a" is stored one more blank gives "", and another gives "" + "\n" + "", a single line
// feed. The last character of a quoted value is cut whatever it is, so the "!" is lost where a
// closing quote belongs.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageFileRules,
    testing::Values(
        ParseCase{"blocks", "msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n\n", {{"A", "a"}, {"B", "b"}}},
        ParseCase{"any line ending", "msgid \"A\"\r\nmsgstr \"a\"\r\rmsgid \"B\"\rmsgstr \"b\"\r\n\r\n", {{"A", "a"}, {"B", "b"}}},
        ParseCase{"no blank line at the end loses the last entry", "msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n",
                  {{"A", "a"}}},
        ParseCase{"two entries without a line between lose the first",
                  "msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\"\nmsgstr \"b\"\n\n", {{"B", "b"}}},
        ParseCase{"a second blank line empties, a third adds a line feed", "msgid \"A\"\nmsgstr \"a\"\n\n\n", {{"A", ""}}},
        ParseCase{"third blank", "msgid \"A\"\nmsgstr \"a\"\n\n\n\n", {{"A", "\n"}}},
        ParseCase{"further lines replace and then extend the text",
                  "msgid \"A\"\nmsgstr \"a\"\n\nfirst\nsecond\n", {{"A", "first\nsecond"}}},
        ParseCase{"the closing quote is not tested; backslashes stay", "msgid \"K\\n\"\nmsgstr \"x\\ty!\n\n",
                  {{"K\\n", "x\\ty"}}},
        ParseCase{"an empty text is stored", "msgid \"A\"\nmsgstr \"\"\n\n", {{"A", ""}}},
        ParseCase{"a text line after a stored entry is extended into the last key",
                  "msgid \"A\"\nmsgstr \"a\"\n\nmsgstr \"b\"\nmore\nlines\n", {{"A", "b\nmore\nlines"}}}));

// Each further line is added once: a text of a million lines (11 MB) reads in linear time, not a copy per line.
TEST(LanguageFileSize, AMillionFurtherLinesAreEachReadOnce) {
  constexpr int kLines = 1'000'000;
  std::string text = "msgid \"A\"\nmsgstr \"a\"\n\n";
  // Room for 10 digits and a line feed per line, so building the input does not reallocate on the
  // way.
  text.reserve(text.size() + 11 * kLines);
  for (int i = 0; i < kLines; ++i) text += "0123456789\n";
  const auto result = game::parse_language_file(text);
  ASSERT_TRUE(result.ok) << result.problem;
  // The first line replaces "a" with 10 characters and the other 999,999 add a line feed and 10
  // more: 10 + 999,999 * 11 = 10,999,999, one short of the input's 11 bytes a line.
  ASSERT_EQ(result.table.at("A").size(), 11u * kLines - 1);
  // 22 characters span two lines and both their line feeds, so a missing or doubled separator
  // shows here.
  EXPECT_EQ(result.table.at("A").substr(0, 22), "0123456789\n0123456789\n");
}

// A text the parser must refuse, with the line it must blame, counted from 1.
struct RefusedCase {
  const char* text;
  int line;
};

class LanguageFileRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(LanguageFileRefused, NamesTheLineThatBreaksTheRules) {
  auto result = game::parse_language_file(GetParam().text);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.line, GetParam().line) << result.problem;
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFileRefused,
                         testing::Values(RefusedCase{"", 1}, RefusedCase{"\nmsgid \"A\"\nmsgstr \"a\"\n\n", 1},
                                         RefusedCase{"msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"A\"\nmsgstr \"b\"\n\n", 4},
                                         RefusedCase{"msgid \"\nmsgstr \"a\"\n\n", 1},
                                         RefusedCase{"msgid \"A\"\nmsgstr \"\n\n", 2}));

/// Content with the real scenes plus language files of the test's own.
class TextManagerLoads : public testing::Test {
 protected:
  // The process id in the directory name keeps test processes that run at the same time out of
  // each other's files.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("paintball-lang-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Languages");
    write("local_en", "msgid \"SIGN IN\"\nmsgstr \"SIGN IN\"\n\n");
    // EMPTY is stored with an empty text, to be told apart from a key that is not in the file at
    // all.
    write("de", "msgid \"SIGN IN\"\nmsgstr \"ANMELDEN\"\n\nmsgid \"EMPTY\"\nmsgstr \"\"\n\n");
    write("broken", "msgid \"SIGN IN\"\nmsgstr \"X\"\n\nmsgid \"SIGN IN\"\nmsgstr \"Y\"\n\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The unnamed stream closes at the end of the statement, so the file is complete before a
  // runtime reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "Languages" / name) << text; }

  std::filesystem::path dir_;
};

TEST_F(TextManagerLoads, AFailedLoadKeepsTheTableInForce) {
  app::RuntimeOptions options;
  options.content_dir = dir_;
  app::Runtime runtime(options);
  eng::World& world = runtime.world();
  using game::TextManager;

  EXPECT_EQ(TextManager::GetText(world, "SIGN IN"), "SIGN IN");
  ASSERT_TRUE(TextManager::LoadLanguage(world, "de"));
  EXPECT_EQ(TextManager::GetText(world, "SIGN IN"), "ANMELDEN");
  // An empty text and an absent key both come back as the key itself.
  EXPECT_EQ(TextManager::GetText(world, "EMPTY"), "EMPTY");
  EXPECT_EQ(TextManager::GetText(world, "NOT THERE"), "NOT THERE");

  std::vector<std::string> errors;
  // Takes lines of every level and copies each one, since a string_view does not own its text.
  world.log().add_sink([&](eng::LogLevel, std::string_view text) { errors.emplace_back(text); });
  // An absent file, a file that breaks the rules, and a name that leads out of the Languages
  // directory: none may disturb the German table.
  for (const char* name : {"missing", "broken", "../scenes/main"}) {
    EXPECT_FALSE(TextManager::LoadLanguage(world, name)) << name;
    EXPECT_EQ(TextManager::GetText(world, "SIGN IN"), "ANMELDEN") << name;
  }
  // Three names fail but two lines are logged. "missing" is tried first, yet the first line is
  // about "broken", so an absent file is refused silently.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Languages/broken: line 4: the key \"SIGN IN\" occurs twice; the language stays as it was");

  // Unlike a failed LoadLanguage, SetLanguage with an absent name does not stay with German.
  TextManager::GetInstance(world).SetLanguage("missing");
  EXPECT_EQ(TextManager::GetText(world, "SIGN IN"), "SIGN IN");
  // Here false does not mean that nothing changed: loading no language drops the table in force.
  EXPECT_FALSE(TextManager::LoadLanguage(world, std::nullopt));
  EXPECT_FALSE(world.state<TextManager>().textTable.has_value());
}

TEST(TextManagerScene, TextElementsShowTheLoadedLanguageAndSurviveNothingElse) {
  game_test::Sim sim;
  sim.run("scene main\nframes 1");
  EXPECT_EQ(sim.object("txt_play")["text"], "PLAY");
  EXPECT_EQ(sim.object("txt_flash")["text"], "FLASH ON EVERY SHOT");
  EXPECT_EQ(sim.object("_LNG")["active"], true);
  // The scene change replaces the elements of "main", while _LNG must still be there and active in
  // the next scene.
  sim.run("scene loader\nframes 1");
  EXPECT_EQ(sim.object("_LNG")["active"], true);
}

}  // namespace
