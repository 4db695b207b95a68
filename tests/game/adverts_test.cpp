// Adverts and rewarded videos: the host's answers about a ready video, the unlock of the selected gun by a watched
// one (kept across runs, answers twice, late or to a gone object), and the second advert component.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "game/host/AD_tools.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "sim_fixture.hpp"

namespace {

using game::AD_tools;
using game_test::Sim;

// Drives the app with script lines, host answers and direct calls, then checks the world's state,
// the store and the traced lines. AppRun serves the test that needs two runs over one data folder;
// Sim serves the tests that need a single run. The unlock tests follow one path: an
// IzAS_OdgledaoVideo answer reaches AD_tools, the menu's pozicija picks the gun, and the result
// lands in the store under Index_unlock_ plus that position. The later tests cover the ready flag
// behind that path, the single AD_tools object, and which messages reach the host.
constexpr const char* kMenuReady = "scene main\nseconds 1.2";

/// One run of the app over a data folder that outlives it, so that a second run finds what the first stored.
/// Nothing saves the store at the end of a run here: what the second run finds was written when it happened.
class AppRun {
 public:
  // The trace and step callbacks capture this, so an AppRun has to stay at the address where it
  // was built. The runner is made after the runtime because it holds a reference to it.
  explicit AppRun(const std::filesystem::path& data_dir) {
    app::RuntimeOptions options;
    options.data_dir = data_dir;
    options.trace = [this](std::string_view line) { trace_.emplace_back(line); };
    runtime_ = std::make_unique<app::Runtime>(options);
    runner_ = std::make_unique<app::ScriptRunner>(*runtime_, 60, out_, [this](eng::PlatformInput in) {
      runtime_->world().step(1.f / 60.f, std::move(in));
    });
  }
  void run(const std::string& script) {
    std::istringstream in(script);
    runner_->run(in, "test");
  }
  eng::World& world() { return runtime_->world(); }
  // An object that is not found counts as not showing, the same as one that is inactive or sits
  // under an inactive parent.
  [[nodiscard]] bool showing(std::string_view name) const {
    eng::Object* o = runtime_->world().find_any(name);
    return o && o->active_in_hierarchy();
  }
  // The text up to the first space of a trace line is skipped before the prefix is compared. In a
  // line without a space, find gives npos, npos + 1 wraps to 0, and the whole line is compared.
  [[nodiscard]] std::size_t count(std::string_view prefix) const {
    std::size_t n = 0;
    for (const auto& line : trace_)
      if (line.substr(line.find(' ') + 1).starts_with(prefix)) ++n;
    return n;
  }

 private:
  // Members are destroyed in reverse order: the runner goes first, then the runtime it uses, and
  // last the stream and the trace they write to. Moving trace_ or out_ below them would let a late
  // line reach a dead object.
  std::vector<std::string> trace_;
  std::ostringstream out_;
  std::unique_ptr<app::Runtime> runtime_;
  std::unique_ptr<app::ScriptRunner> runner_;
};

TEST(RewardedUnlock, AWatchedVideoOpensTheSeventhGunForGood) {
  // The process id keeps test processes that run at the same time out of each other's folder; ids
  // are reused, hence the removal before the first run.
  auto data = std::filesystem::temp_directory_path() / ("paintball-adverts-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  {
    AppRun first(data);
    first.run("store-int menu_pozicija 7");
    first.run(kMenuReady);
    first.run("tap btn_play\nseconds 0.5");
    ASSERT_TRUE(first.showing("btn_unlock"));
    first.run("answer AD_tools IzAS_statusRewardVideo ima\nframes 1\ntap btn_unlock");
    EXPECT_EQ(first.count("host ShowRewardVide0"), 1u);
    // Asking for the video uses up the ready flag, so another one needs a new "ima" from the host.
    EXPECT_FALSE(first.world().state<AD_tools>().imaRewardVideo);

    first.run("answer AD_tools IzAS_OdgledaoVideo 1\nframes 2");
    // The stored value is the gun's own position, 7 under Index_unlock_7, and not a plain 1; the
    // default 0 means still locked.
    EXPECT_EQ(first.world().store().get_int("Index_unlock_7", 0), 7);
    EXPECT_EQ(first.count("log normal \"SETOVANA_UNLOCK7je------> 7\""), 1u);
    EXPECT_FALSE(first.showing("btn_unlock"));
  }
  {
    AppRun next(data);
    next.run(kMenuReady);
    next.run("tap btn_play\nseconds 0.5");
    // This run never sets the position: 7 can only come from the data folder the first run left
    // behind.
    EXPECT_EQ(next.world().state<game::Panel_Main_Menu2>().pozicija, 7);
    EXPECT_FALSE(next.showing("btn_unlock"));
    next.run("open-gun 7\nseconds 0.5");
    EXPECT_TRUE(next.showing("InitMain"));
  }
  std::filesystem::remove_all(data);
}

TEST(RewardedUnlock, WithoutAReadyVideoTheButtonSaysSo) {
  Sim sim;
  sim.run("store-int menu_pozicija 8");
  sim.run(kMenuReady);
  sim.run("tap btn_play\nseconds 0.5\ntap btn_unlock");
  EXPECT_EQ(sim.object("TextVideo")["text"], "Video not found");
  EXPECT_TRUE(sim.traced("host ShowRewardVide0").empty());
  EXPECT_EQ(sim.world().store().get_int("Index_unlock_8", 0), 0);
}

TEST(RewardedUnlock, AnAnswerUnlocksTheGunSelectedWhenItArrives) {
  Sim sim;
  sim.run(kMenuReady);
  // The reference is taken once and written again after a gun has been opened, so it relies on the
  // menu's state staying in place while the world lives.
  auto& menu = sim.world().state<game::Panel_Main_Menu2>();

  // The video was started on gun 7, but the user moved on to gun 9 before the answer came.
  menu.pozicija = 9;
  sim.run("answer AD_tools IzAS_OdgledaoVideo x\nframes 1");
  EXPECT_EQ(sim.world().store().get_int("Index_unlock_9", 0), 9);
  EXPECT_FALSE(sim.world().store().has_key("Index_unlock_7"));

  // The same answer twice: nothing new, nothing broken.
  sim.run("answer AD_tools IzAS_OdgledaoVideo x\nframes 1");
  EXPECT_EQ(sim.world().store().get_int("Index_unlock_9", 0), 9);
  // The trace has not been cleared since the start, so both answers are counted: the second one
  // goes through the same path again and stores the same 9.
  EXPECT_EQ(sim.traced("log normal \"SETOVANA_UNLOCK9je------> 9\"").size(), 2u);

  // Late, while a gun is showing: kept, and the menu shows it open when it comes back.
  sim.run("open-gun 0\nseconds 0.5");
  sim.clear_trace();
  menu.pozicija = 11;
  sim.run("answer AD_tools IzAS_OdgledaoVideo x\nframes 1");
  EXPECT_EQ(sim.world().store().get_int("Index_unlock_11", 0), 11);
  EXPECT_EQ(sim.traced("log normal \"NastaviClick: the gun menu is not showing").size(), 1u);
}

TEST(RewardedUnlock, APositionThatIsNoGunUnlocksNothing) {
  Sim sim;
  sim.run(kMenuReady);
  sim.world().state<game::Panel_Main_Menu2>().pozicija = 25;
  sim.run("answer AD_tools IzAS_OdgledaoVideo x\nframes 1");
  EXPECT_FALSE(sim.world().store().has_key("Index_unlock_25"));
  EXPECT_EQ(sim.traced("log warning \"IZ_AS_OdgledanVideo: menu position 25 is no gun").size(), 1u);
}

TEST(RewardedUnlock, AnAnswerForAGoneAdvertObjectIsDroppedWithALogLine) {
  Sim sim;
  sim.run(kMenuReady);
  sim.world().destroy(sim.world().find("AD_tools"));
  sim.run("frames 1\nanswer AD_tools IzAS_OdgledaoVideo x\nframes 1");
  EXPECT_EQ(sim.traced("log warning \"no receiver for IzAS_OdgledaoVideo on AD_tools\"").size(), 1u);
  EXPECT_FALSE(sim.world().store().has_key("Index_unlock_0"));
}

struct ReadyCase {
  const char* answer;
  bool ready;
};

class RewardVideoStatus : public testing::TestWithParam<ReadyCase> {};

TEST_P(RewardVideoStatus, OnlyTheExactWordMeansReady) {
  const ReadyCase c = GetParam();
  Sim sim;
  sim.run("scene main\nframes 1");
  // The flag starts as the opposite of the expected result, so a handler that left it untouched
  // would fail for "ima" as well as for the refused words.
  sim.world().state<AD_tools>().imaRewardVideo = !c.ready;
  sim.world().find("AD_tools")->get<AD_tools>()->IzAS_statusRewardVideo(c.answer);
  EXPECT_EQ(sim.world().state<AD_tools>().imaRewardVideo, c.ready);
  EXPECT_EQ(sim.traced(std::string("log normal \"IZ_AS_DaLiImaVideo u ") + (c.ready ? "da grani imaVideo: True\""
                                                                                     : "ne grani imaVideo: False\""))
                .size(),
            1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, RewardVideoStatus,
                         testing::Values(ReadyCase{"ima", true}, ReadyCase{"IMA", false}, ReadyCase{"Ima", false},
                                         ReadyCase{" ima", false}, ReadyCase{"ima ", false}, ReadyCase{"", false},
                                         ReadyCase{"nema", false}));

TEST(RewardVideoStatus, AfterAWatchedVideoTheAnswerIsNoUntilTheHostReportsAgain) {
  Sim sim;
  sim.run("scene main\nframes 1\nanswer AD_tools IzAS_statusRewardVideo ima\nframes 1");
  EXPECT_TRUE(AD_tools::DaLiImaVideo(sim.world()));
  sim.world().find("AD_tools")->get<AD_tools>()->PrikaziVIDEO();
  // The earlier check may have asked the host too; clearing here makes the count below cover only
  // the question asked after the video.
  sim.clear_trace();
  EXPECT_FALSE(AD_tools::DaLiImaVideo(sim.world()));
  EXPECT_EQ(sim.traced("host ImaLiVideoReward \"\"").size(), 1u);
}

TEST(AdvertObject, SurvivesASceneLoadAndIsNeverDoubled) {
  Sim sim;
  sim.run("scene main\nframes 1");
  eng::Object* kept = sim.world().find("AD_tools");
  sim.run("scene main\nframes 2");
  // Comparing pointers shows that the very same object outlived the second load, not that a new
  // one took its name.
  EXPECT_EQ(sim.world().find("AD_tools"), kept);
  EXPECT_EQ(sim.world().components<AD_tools>().size(), 1u);
  sim.clear_trace();
  sim.run("answer * IzAS_statusRewardVideo ima\nframes 1");
  // The closing quote right after the name keeps out the longer "IZ_AS_DaLiImaVideo u ..." lines.
  // The answer was sent to "*", so a doubled component would log this line twice.
  EXPECT_EQ(sim.traced("log normal \"IZ_AS_DaLiImaVideo\"").size(), 1u);
}

struct RequestCase {
  const char* object;
  const char* message;
  const char* arg;  // nullptr: none
  const char* traced;
};

class AdvertRequests : public testing::TestWithParam<RequestCase> {};

TEST_P(AdvertRequests, GoToTheHostOrOnlyToTheLog) {
  const RequestCase c = GetParam();
  Sim sim;
  sim.run("scene main\nframes 1");
  sim.clear_trace();
  // A null arg becomes an empty eng::Arg instead of an empty string; building a std::string from
  // nullptr is undefined.
  sim.world().send_message(sim.world().find(c.object), c.message,
                           c.arg ? eng::Arg(std::string(c.arg)) : eng::Arg{}, true);
  EXPECT_EQ(sim.traced(c.traced).size(), 1u) << c.traced;
  EXPECT_TRUE(sim.traced("log error").empty());
}

// Message names are case-sensitive: ShowBanner and HideBanner go to the host, while showBanner and
// hideBanner only write a log line.
INSTANTIATE_TEST_SUITE_P(
    Messages, AdvertRequests,
    testing::Values(RequestCase{"AD_tools", "showInterstitial", "menu", "host Zuvovod_Reklame \"menu\""},
                    RequestCase{"AD_tools", "ShowBanner", nullptr, "host ShowBanner \"\""},
                    RequestCase{"AD_tools", "HideBanner", nullptr, "host HideBanner \"\""},
                    RequestCase{"AD_tools", "showBanner", nullptr, "log normal \"showBanner_tarnel\""},
                    RequestCase{"AD_tools", "hideBanner", nullptr, "log normal \"hideBanner_tarnel\""},
                    RequestCase{"AD_tools", "destroyBanner", nullptr, "log normal \"destroyBanner_tarnel\""},
                    RequestCase{"AD_tools", "FlurryReklame", "Promo_klik", "host callFlurry_single \"Promo_klik\""}));

}  // namespace
