// The promotion banners against a real server on loopback: the start menu's strip (fetched afresh, rotated,
// tapped to the store page) and the gun menu's day cache (refreshed, capped, reset, reused on the same day).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <set>

#include "engine/desktop/curl_web_fetcher.hpp"
#include "game/host/_banner.hpp"
#include "game/host/promo_server.hpp"
#include "tests/game/promo_server_fixture.hpp"
#include "tests/game/sim_fixture.hpp"

namespace {

using game_test::PromoServer;
using game_test::Sim;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Plays the whole game against a local web server and checks what it shows, stores, logs and
// downloads. The Banners fixture owns the server and one data folder per test. A test first puts
// lists and pictures into a server folder, then calls start, which plays kStart and returns once
// the downloads are over, with the gun menu open. Files must therefore be in place before start,
// and a test that needs a second run ends the first one before it, because both use the same data
// folder. The last test runs the built program instead of a Sim.
constexpr const char* kGoodList = "https://play.google.com/store/apps/details?id=com.zentrova.other\n";

/// Starts the game as a user does, with the given promotion server, and waits for the downloads; then opens the
/// gun menu, where the cached banners show.
constexpr const char* kStart = R"(boot
frames 100
answer _loader nastaviContinueIzAS
seconds 1.5
wait-downloads
tap btn_play
seconds 0.5
wait-downloads
seconds 0.1
)";

class Banners : public ::testing::Test {
 protected:
  // Clearing the folder first matters because process ids are reused: a cache left by a crashed
  // run would otherwise pass for one made by this test.
  Banners() {
    data_ = std::filesystem::temp_directory_path() / ("paintball-banners-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_);
  }
  ~Banners() override { std::filesystem::remove_all(data_); }

  /// A run of the game on the server's folder, sharing one data folder with the other runs of the test.
  std::unique_ptr<Sim> start(const std::string& folder, const std::string& date = "") {
    auto sim = std::make_unique<Sim>(1920, 1080, game_test::ExtraContent{}, data_);
    // The fetcher and the server address are provided before the script plays, since the downloads
    // start while it runs.
    sim->world().provide<eng::WebFetcher>(std::make_shared<eng::CurlWebFetcher>());
    // Two types share this name: game::PromoServer tells the game which base address to use, while
    // the PromoServer of the fixture is the server that answers there.
    sim->world().provide<game::PromoServer>(std::make_shared<game::PromoServer>(server_.base(folder)));
    // The date has to be set before kStart, during which the cache decides whether it is still of
    // the same day.
    if (!date.empty()) sim->run("date " + date);
    sim->run(kStart);
    return sim;
  }

  /// The strip's list and pictures n in `pictures`; the cache's list and its pictures.
  void serve_strip(const std::string& folder, std::initializer_list<int> pictures, const std::string& list = kGoodList) {
    server_.put(folder, std::string(PromoServer::kDownloaderStem) + ".txt", list);
    for (int n : pictures)
      server_.put(folder, std::string(PromoServer::kDownloaderStem) + "_" + std::to_string(n) + ".png",
                  PromoServer::banner(static_cast<unsigned>(n)));
  }
  void serve_cache(const std::string& folder, const std::string& list, std::initializer_list<int> pictures) {
    server_.put(folder, std::string(PromoServer::kCacheStem) + ".txt", list);
    // Cache pictures are generated from 10 + n and strip pictures from n, so picture 1 of the
    // cache comes from 11 and that of the strip from 1.
    for (int n : pictures) serve_cache_picture(folder, n, PromoServer::banner(static_cast<unsigned>(10 + n)));
  }
  // Takes raw bytes, so that a test can choose the exact file size.
  void serve_cache_picture(const std::string& folder, int n, const std::string& bytes) {
    server_.put(folder, std::string(PromoServer::kCacheStem) + "_" + std::to_string(n) + ".png", bytes);
  }

  // Looks at the file on disk and not at maxNu in the store; the tests check the two separately.
  [[nodiscard]] bool cached(int n) const { return std::filesystem::exists(data_ / ("Com" + std::to_string(n) + ".png")); }

  // The closing quote is left off, so the text needs to be only the start of the logged message.
  static std::vector<std::string> logged(Sim& sim, const std::string& text) {
    return sim.traced("log normal \"" + text);
  }

  PromoServer server_;
  std::filesystem::path data_;
};

// [SECTION] the start menu's strip

TEST_F(Banners, AFullSetRotatesThreePicturesAndATapOpensTheStorePageAndReportsIt) {
  serve_strip("full", {1, 2, 3});
  auto sim = start("full");
  sim->run("back\nseconds 0.5");  // back to the start menu, where the strip is
  EXPECT_TRUE(sim->object("promo_banner")["active_in_hierarchy"]);
  std::set<std::string> shown;
  // Four looks, 5 seconds apart, are one more than there are pictures. The set ends at 3 only if
  // all of them came up and the fourth look repeated one.
  for (int i = 0; i < 4; ++i) {
    shown.insert(sim->object("promo_banner")["picture"].get<std::string>());
    sim->run("seconds 5");
  }
  EXPECT_EQ(shown.size(), 3u);
  for (const auto& picture : shown) EXPECT_THAT(picture, HasSubstr("_"));

  sim->clear_trace();
  sim->run("tap promo_banner");
  EXPECT_THAT(sim->traced("url"),
              Contains("url \"https://play.google.com/store/apps/details?id=com.zentrova.other\""));
  EXPECT_THAT(sim->traced("host callFlurry_single"),
              Contains("host callFlurry_single \"[ Baner0: com.zentrova.other ] \""));
}

// A gap does not end the strip's set: picture 2 is missing and picture 3 still shows. The day
// cache differs and stops at the first missing picture.
TEST_F(Banners, OnlyPicturesOneAndThreeRotateTwo) {
  serve_strip("some", {1, 3});
  auto sim = start("some");
  sim->run("back\nseconds 0.5");
  std::set<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    shown.insert(sim->object("promo_banner")["picture"].get<std::string>());
    sim->run("seconds 5");
  }
  EXPECT_EQ(shown.size(), 2u);
}

// The name has three uses: server folder, printed value and test name suffix. It must be unique
// and hold only letters, digits and underscores, as GoogleTest demands of such suffixes.
struct StripCase {
  const char* name;
  const char* list;
  bool picture_too_large;
  bool shown;
  bool opens;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StripCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

class StripCases : public Banners, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripCases, ShowAndOpenOnlyWhatIsSafe) {
  const StripCase& c = GetParam();
  serve_strip(c.name, {1}, c.list);
  // Replaces the good picture 1 that serve_strip has just put there. 5u << 20 is 5242880 bytes,
  // above the limit of 4 MiB, which is 4194304.
  if (c.picture_too_large)
    server_.put(c.name, std::string(PromoServer::kDownloaderStem) + "_1.png", std::string(5u << 20, 'x'));
  auto sim = start(c.name);
  sim->run("back\nseconds 0.5");
  EXPECT_EQ(sim->object("promo_banner")["active_in_hierarchy"].get<bool>(), c.shown);
  sim->clear_trace();
  sim->run("tap promo_banner");
  EXPECT_EQ(sim->traced("url").empty(), !c.opens) << ::testing::PrintToString(sim->traced("url"));
  // The report to the host goes with the opened page: a tap that opens nothing must not be counted
  // either.
  if (!c.opens) {
    EXPECT_THAT(sim->traced("host callFlurry_single"), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StripCases,
    ::testing::Values(
        StripCase{"good", kGoodList, false, true, true},
        // No "=": no app named, nothing shown.
        StripCase{"noeq", "https://play.google.com/store/apps/details", false, false, false},
        // An id that would change the address: the pictures show, but a tap opens nothing.
        StripCase{"badid", "x?id=com.other&redirect=https://evil.example/", false, true, false},
        StripCase{"badid2", "x?id=../../evil", false, true, false},
        StripCase{"badid3", "x?id=com.x javascript:alert(1)", false, true, false},
        // A picture past 4 MiB is refused: nothing to show.
        StripCase{"huge", kGoodList, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Banners, ASlowServerIsGivenUpAfterTheTimeLimitAndShowsNothing) {
  serve_strip("slow", {1, 2, 3});
  serve_cache("slow", "links", {1});
  auto sim = start("slow");
  // The failed downloads still let start return, so the game goes on without pictures instead of
  // hanging on them.
  EXPECT_THAT(sim->traced("download-failed"), Contains(HasSubstr("timed out")));
  sim->run("back\nseconds 0.5");
  EXPECT_FALSE(sim->object("promo_banner")["active_in_hierarchy"]);
  EXPECT_FALSE(cached(1));
}

// [SECTION] the gun menu's day cache

TEST_F(Banners, AFullSetIsCachedAsThreePngFilesAndShownInTheGunMenu) {
  serve_cache("full", "one|two", {1, 2, 3});
  auto sim = start("full", "2026-03-14");
  EXPECT_TRUE(cached(1) && cached(2) && cached(3));
  EXPECT_FALSE(cached(4));
  EXPECT_TRUE(eng::is_png(*sim->world().data_folder().read("Com1.png")));
  EXPECT_EQ(sim->world().store().get_int("maxNu"), 3);
  // Last keeps only the day of the month: 14 for 2026-03-14.
  EXPECT_EQ(sim->world().store().get_int("Last"), 14);
  EXPECT_EQ(sim->world().store().get_string("Links"), "one|two");
  EXPECT_TRUE(sim->object("baner_1")["active_in_hierarchy"]);
  EXPECT_EQ(sim->object("baner_1")["picture"], "Com1.png");
  sim->run("seconds 5");
  EXPECT_EQ(sim->object("baner_1")["picture"], "Com2.png");
  // The fourth picture is asked for and missing: the sequence ends there.
  EXPECT_THAT(logged(*sim, "WWW Error: "), Contains(HasSubstr("404")));
}

// The cache asks for its pictures in order and ends at the first one missing. Picture 3 is on the
// server, yet the run stops at 2 and maxNu stays 1.
TEST_F(Banners, OnlyPictureOneIsCachedWhenPictureTwoIsMissing) {
  serve_cache("some", "links", {1, 3});
  auto sim = start("some");
  EXPECT_TRUE(cached(1));
  EXPECT_FALSE(cached(2) || cached(3));
  EXPECT_EQ(sim->world().store().get_int("maxNu"), 1);
  EXPECT_EQ(sim->object("baner_1")["picture"], "Com1.png");
}

// The size must be strictly greater than 50000 bytes: 50000 is dropped and 50001 is kept.
TEST_F(Banners, APictureOfExactly50000BytesCountsAsNoneAndOneByteMoreIsCached) {
  serve_cache("small", "links", {});
  serve_cache_picture("small", 1, PromoServer::png_of_size(50000, 1));
  auto small = start("small");
  EXPECT_FALSE(cached(1));
  EXPECT_FALSE(small->object("baner_1")["active_in_hierarchy"]);
  // Ends the first run before the second one opens the same data folder.
  small.reset();

  serve_cache("enough", "links", {});
  serve_cache_picture("enough", 1, PromoServer::png_of_size(50001, 1));
  auto enough = start("enough", "2026-01-02");
  EXPECT_TRUE(cached(1));
}

// Unlike a set of three, which ends with a 404, here picture 4 does exist; it is turned away with
// one log line and the first three stay usable.
TEST_F(Banners, AFourthPictureIsOverTheLimitAndTheThreeCachedOnesShow) {
  serve_cache("four", "links", {1, 2, 3, 4});
  auto sim = start("four");
  EXPECT_THAT(logged(*sim, "Max image limit error"), testing::SizeIs(1));
  EXPECT_FALSE(cached(4));
  EXPECT_EQ(sim->object("baner_1")["picture"], "Com1.png");
}

TEST_F(Banners, TheListDeleteEmptiesTheCacheKeysAndShowsNothing) {
  serve_cache("full", "links", {1, 2, 3});
  // The Sim is destroyed as soon as it has started; only the filled data folder is wanted, so that
  // the next run has something to delete.
  start("full").reset();
  serve_cache("delete", "DELETE", {1});
  auto sim = start("delete", "2026-01-02");
  // An emptied list is stored as a single space, not as an empty string, so code that tests for
  // "no links" has to compare with that.
  EXPECT_EQ(sim->world().store().get_string("Links"), " ");
  EXPECT_EQ(sim->world().store().get_int("Last"), 0);
  EXPECT_EQ(sim->world().store().get_int("maxNu"), 0);
  EXPECT_THAT(logged(*sim, "DELLETEDALL"), testing::SizeIs(2));  // before the list, and for it
  EXPECT_FALSE(sim->object("baner_1")["active_in_hierarchy"]);
}

TEST_F(Banners, TheCacheServesASecondRunOfTheSameDayAndIsRefreshedTheNextDay) {
  serve_cache("day1", "links", {1, 2});
  start("day1", "2026-03-14").reset();
  ASSERT_TRUE(cached(1) && cached(2));

  // The same day: nothing is asked of the server, the cached pictures show.
  auto same_day = start("day1", "2026-03-14");
  EXPECT_THAT(logged(*same_day, "IS UPDATED"), testing::SizeIs(1));
  // The strip keeps no day cache and is fetched again in each run, so its downloads are the only
  // ones allowed here.
  EXPECT_THAT(same_day->traced("download \"http"), testing::Each(HasSubstr(PromoServer::kDownloaderStem)));
  EXPECT_EQ(same_day->object("baner_1")["picture"], "Com1.png");
  same_day.reset();

  // The next day: the cache is reset and refilled from the server's new set.
  serve_cache("day2", "links", {1});
  auto next_day = start("day2", "2026-03-15");
  EXPECT_THAT(logged(*next_day, "IS UPDATED"), IsEmpty());
  EXPECT_THAT(next_day->traced("download \"http"), Contains(HasSubstr(std::string(PromoServer::kCacheStem) + ".txt")));
  EXPECT_EQ(next_day->world().store().get_int("Last"), 15);
  // The first day left 2 here; 1 shows that the count was started anew and not added to.
  EXPECT_EQ(next_day->world().store().get_int("maxNu"), 1);
}

TEST_F(Banners, ACachedFileThatIsNoPngIsTreatedAsAbsentAndRemoved) {
  serve_cache("full", "links", {1, 2});
  start("full", "2026-03-14").reset();
  // The run that follows has the same date, so the cache is not refilled: the bad file is removed,
  // Com1.png stays away and the display begins with Com2.png.
  std::ofstream(data_ / "Com1.png", std::ios::trunc) << "<html>not a picture</html>";
  auto sim = start("full", "2026-03-14");
  EXPECT_FALSE(cached(1));
  EXPECT_EQ(sim->object("baner_1")["picture"], "Com2.png");
}

TEST_F(Banners, ASecondCacheBannerFindsNoPicturesOfItsOwnAndShowsNothing) {
  serve_cache("full", "links", {1});
  auto sim = start("full");
  eng::World& world = sim->world();
  eng::Object* second = world.create_object("second_banner");
  eng::Object* picture = world.create_object("second_picture");
  auto* banner = world.add_component<game::_banner>(*second);
  banner->banners = {eng::Ref<>(picture)};
  // Six seconds is longer than the 5 second step between pictures, so the second banner has had
  // its chance to show something by then.
  sim->run("seconds 6");
  EXPECT_FALSE(picture->active_self());
  EXPECT_TRUE(sim->object("baner_1")["active_in_hierarchy"]);
}

// [SECTION] the program itself

TEST_F(Banners, PaintballSimTakesThePromotionServerAndRefusesABadOne) {
  serve_strip("full", {1, 2, 3});
  std::filesystem::create_directories(data_);
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the program reads it.
  std::ofstream(data_ / "run.script") << kStart << "back\nseconds 0.5\ntap promo_banner\n";
  auto run = [&](const std::string& options) {
    std::string command = std::string(PAINTBALL_SIM) + " --data-dir " + data_.string() + " " + options + " " +
                          (data_ / "run.script").string() + " >" + (data_ / "out").string() + " 2>&1";
    // std::system returns a wait status, not the exit code. A program ended by a signal is
    // reported as -1, which matches neither of the expected codes 0 and 2.
    int raw = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(data_ / "out").rdbuf();
    return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str());
  };
  // With --trace the program prints its trace lines, and the url line is looked for among them.
  auto [status, out] = run("--trace --promo-server " + server_.base("full"));
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, HasSubstr("url \"https://play.google.com/store/apps/details?id=com.zentrova.other\""));
  // A bare --promo-server or --camera is followed directly by the script path, which then stands
  // where the value should be; that has to end with status 2 just like a wrong value.
  for (const char* bad : {"--promo-server", "--promo-server ftp://127.0.0.1/x", "--promo-server promo",
                          "--camera", "--camera usb", "--camera FAKE"})
    EXPECT_EQ(run(bad).first, 2) << bad;
}

}  // namespace
