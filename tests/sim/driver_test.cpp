// The headless driver: scripts run through the runtime as paintball-sim runs them, and the program itself.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "engine/ui_text.hpp"
#include "engine/engine_fixture.hpp"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

/// Speaks to the host: a click asks it to show a toast, "Ask" asks it a yes-or-no question and logs the answer.
class HostProbe : public eng::Component {
 public:
  // The count sits in the world's state for this class, not in the component. describe publishes
  // it as "taps", which puts HostProbe.taps on the STATE line.
  struct Shared {
    int taps = 0;
  };
  static void describe(eng::ClassTable<HostProbe>& t) { t.message("Ask", &HostProbe::Ask).shared("taps", &Shared::taps); }

  // The host is called before the text changes, and the tests compare the trace in that order,
  // both lines at the click's time. Without a Count object the tap is still counted and the toast
  // still asked for.
  void on_pointer_click() override {
    int taps = ++state<HostProbe>().taps;
    world().host().call("ShowToast", "tapped");
    if (eng::Object* count = find("Count")) count->get<eng::UiText>()->set_text(std::to_string(taps));
  }
  // The argument is the name of the host method to ask, so one script line picks the question. The
  // logged line joins that name with the answer, as in "Anything false".
  void Ask(std::string method) {
    bool yes = world().host().call_bool(method);
    world().log().normal(method + (yes ? " true" : " false"));
  }
};

// Engine components only, so that the program itself can run it too.
constexpr std::string_view kMain = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Ball", "position": [2, 0, 0], "components": [
    {"type": "BoxCollider"}, {"type": "Animation", "clips": ["demo/bounce"], "play_on_awake": true},
    {"type": "ParticleSystem", "play_on_awake": true, "burst": 4}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Broken", "rect": {"pos": [-600, 0], "size": [200, 100]},
     "components": [{"type": "Button", "on_click": [{"target": "Canvas", "message": "Nope"}]}]},
    {"name": "Title", "components": [{"type": "Text", "text": "menu"}]}
  ]}
]})";

// Pad needs HostProbe, which only run() registers, so this scene is for scripts run in-process and
// not for sim().
constexpr std::string_view kProbe = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Pad", "components": [{"type": "BoxCollider"}, {"type": "HostProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Count", "rect": {"pos": [0, 400]}, "components": [{"type": "Text", "text": "0"}]}
  ]}
]})";

/// The samples of a 16-bit mono file, after its 44-byte header.
std::vector<std::int16_t> samples_of(const std::filesystem::path& wav) {
  std::ifstream file(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  // Samples are little-endian. The low byte goes through unsigned char so that its top bit does
  // not spread over the high byte: FE FF gives 254 | -256 = -2. An odd last byte is dropped, and a
  // missing or header-only file gives no samples.
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8)));
  return samples;
}

// Each test gets its own content folder with both scenes and the clip. run() drives the runtime
// inside the test process and can use HostProbe; sim() starts the built program and sees its exit
// status, its output and its files.
class Driver : public ::testing::Test {
 protected:
  Driver() {
    content.write("scenes/main.json", kMain);
    content.write("scenes/probe.json", kProbe);
    content.write("clips/demo.json", R"({"bounce": {"length": 1, "loop": true,
      "tracks": [{"position": [[0, 2, 0, 0], [0.5, 2, 1, 0], [1, 2, 0, 0]]}]}})");
  }

  /// Runs a script through the runtime and the script runner as paintball-sim does; the trace and the printed
  /// lines, in the order they came.
  std::string run(const std::string& script, app::HostKind host = app::HostKind::record) {
    // The trace and the runner's printed lines go to this one stream, which is what keeps them in
    // the order they came. A script error leaves as an exception, so the text gathered so far is
    // lost with it.
    std::ostringstream out;
    app::RuntimeOptions options;
    options.content_dir = content.root();
    options.host = host;
    // A fixed clock keeps the output the same whatever the day or hour of the test run.
    options.clock_start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{12};
    options.trace = [&out](std::string_view line) { out << line << '\n'; };
    options.more_components = [](eng::Registry& r) { r.add<HostProbe>("HostProbe"); };
    app::Runtime runtime(options);
    // The step of 1/60 s must match the 60 frames a second given to the runner, or "seconds" in a
    // script would no longer agree with the times in the trace.
    app::ScriptRunner runner(runtime, 60, out, [&](eng::PlatformInput in) {
      runtime.world().step(1.f / 60.f, std::move(in));
    });
    std::istringstream in(script);
    runner.run(in, "test.script");
    return out.str();
  }

  // A status of -1 means the program did not exit by itself, for example because a signal ended
  // it.
  struct Result {
    int status = -1;
    std::string out, err;
  };
  /// Runs the built paintball-sim on a script over the test content.
  Result sim(const std::string& options, const std::string& script) {
    // Every call in a test reuses the same script, out and err files. The result holds their text,
    // so an earlier Result stays valid after the next call.
    auto dir = content.root() / "run";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "test.script") << script;
    // The options come after the default --content, and the sound tests count on that to point the
    // program at the real game content. The shell splits the line, so one options string can carry
    // several options.
    std::string command = std::string(PAINTBALL_SIM) + " --content " + content.root().string() + " " + options + " " +
                          (dir / "test.script").string() + " >" + (dir / "out").string() + " 2>" +
                          (dir / "err").string();
    int raw = std::system(command.c_str());
    auto read = [](const std::filesystem::path& file) {
      std::stringstream text;
      text << std::ifstream(file).rdbuf();
      return text.str();
    };
    // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only when
    // WIFEXITED holds.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir / "out"), read(dir / "err")};
  }

  eng::test::TempContent content;
};

TEST_F(Driver, HostCallsAnswersAndRepliesAppearInTheTraceAsTheyHappen) {
  // The same question is asked twice: before any host-reply it is answered false, after it true.
  // An answer line is delivered in the next frame, hence the "frames 1" after them.
  std::string out = run("scene probe\n"
                "seconds 0.5\n"
                "tap Pad   # a click asks the host for a toast\n"
                "answer Pad Ask HasCameraaPremission\n"
                "frames 1\n"
                "host-reply HasCameraaPremission true\n"
                "answer * Ask HasCameraaPremission\n"
                "answer Nobody Ask X\n"
                "frames 1\n"
                "print state\n");
  // The game's own classes share the state line; the probe's field is among them.
  auto state = out.rfind("STATE {");
  // This must stop the test, because substr with npos would throw.
  ASSERT_NE(state, std::string::npos) << out;
  EXPECT_THAT(out.substr(state), HasSubstr("\"HostProbe.taps\":1"));
  // Times follow from 60 frames a second: 0.5 s is 30 frames and the tap takes 2, so the click
  // comes at 32/60 = 0.533. The two frames after it give 0.550 and 0.567.
  EXPECT_EQ(out.substr(0, state),
            "0.533 host ShowToast \"tapped\"\n"
            "0.533 text Count \"1\"\n"
            "0.550 host HasCameraaPremission\n"
            "0.550 log normal \"HasCameraaPremission false\"\n"
            "0.567 host HasCameraaPremission\n"
            "0.567 log normal \"HasCameraaPremission true\"\n"
            "0.567 log warning \"no receiver for Ask on Nobody\"\n");
}

TEST_F(Driver, WithoutAHostNoCallIsTracedButAnswersStillArrive) {
  // Here the tap starts at frame 0, so the click is at 2/60 = 0.033 and the answer a frame later.
  // With no host the question reads false and neither call leaves a host line.
  EXPECT_EQ(run("scene probe\ntap Pad\nanswer Pad Ask Anything\nframes 1\n", app::HostKind::none),
            "0.033 text Count \"1\"\n"
            "0.050 log normal \"Anything false\"\n");
}

TEST_F(Driver, AScriptErrorNamesTheScriptAndTheLine) {
  const std::string long_name(5000, 'N');
  // Several cases sit just past a limit: 20 is one beyond the last gun index, 19; 2147483648 is
  // one more than a 32-bit int holds; 1e39 is above the largest float. Others, such as "3x" and
  // "0x10", begin with a valid number and must be refused whole.
  for (const std::string& bad : std::vector<std::string>{"bogus", "frames x", "tap", "open-gun 20", "up", "tap Nowhere", "swipe Ball sideways",
        // numbers read loosely, or beyond what the command can do
        "frames -5", "frames 2.5", "frames 1e12", "frames 3x", "seconds inf", "seconds nan", "seconds -1",
        "seconds 1e30", "seconds 0x10", "hold Ball inf", "wheel 1e39", "wheel nan", "accel 0 -1 inf",
        "store-int k 1e10", "store-int k 2147483648", "store-float k 1e39", "store-float k nan", "move 1e30 0",
        "open-gun 1e9", "open-gun -0.5", "swipe Ball up 1e30", "touch-swipe 0 0 nan 1", "down Ball 1e20 0",
        // the second finger: a gesture it cannot make, one it makes wrongly
        "second", "second boot", "second up", "second move 1 1",
        // long words are quoted cut short
        "tap " + long_name, long_name, "frames " + long_name}) {
    try {
      run(std::string("scene main\n# a comment\n") + bad + "\n");
      ADD_FAILURE() << bad.substr(0, 80) << " ran";
    } catch (const app::ScriptError& e) {
      // The bad line is the third, after a scene and a comment, so comment lines must be counted
      // too.
      EXPECT_THAT(e.what(), ::testing::StartsWith("test.script:3: ")) << bad.substr(0, 80);
      // The limit matters for the words of 5000 letters, which would break it if quoted in full.
      EXPECT_LT(std::string_view(e.what()).size(), 300u) << bad.substr(0, 80);
    }
  }
}

// Every malformed option fails before anything runs, with status 2 and a short message naming the option.
TEST_F(Driver, ABadOptionFailsWithStatusTwo) {
  const std::string folder = content.root().string();
  // sim() puts the script's path after the options, so a bare "--fps" is followed by that path
  // where its number should be.
  for (const std::string& options : std::vector<std::string>{"--fps 60abc", "--fps 1e3", "--fps 0", "--fps -60", "--fps 99999999999", "--fps", "--screen 100x100junk",
        "--screen 100", "--screen x100", "--screen 0x100", "--screen 100x-5", "--screen 99999999x100",
        "--seed -1", "--seed 1x", "--seed 99999999999", "--host other", "--bogus",
        "--screen " + std::string(5000, '9')}) {
    Result r = sim(options, "frames 1\n");
    EXPECT_EQ(r.status, 2) << options.substr(0, 80);
    EXPECT_LT(r.err.size(), 600u) << options.substr(0, 80);
  }
  // A folder, or nothing there, is no script.
  for (const std::string& script : {folder, folder + "/none.script"}) {
    // The command is built by hand because sim() always writes a real script and passes that.
    const std::string command = std::string(PAINTBALL_SIM) + " --content " + folder + " " + script + " 2>/dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << script;
  }
  // The counterpart to the refusals: 4294967295 is the largest 32-bit unsigned value and must
  // still be taken as a seed.
  Result ok = sim("--fps 30 --screen 800x600 --seed 4294967295", "frames 1\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST_F(Driver, ALineThatCannotRunStopsTheProgramWithStatusOne) {
  // The options are good here and the script fails while running, which gives status 1 where a bad
  // option gives 2.
  Result r = sim("", "scene main\nseconds inf\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("test.script:2: "));
}

// What opening the store finds is traced and on the console; a final save that fails fails the run.
TEST_F(Driver, StoreProblemsAreReportedAndAFailedFinalSaveFailsTheRun) {
  const auto data = content.root() / "damaged";
  std::filesystem::create_directories(data);
  // 1e400 is well-formed JSON but too large for a double, so the file counts as damaged. The run
  // still succeeds, and the old file stays beside the new one under the name checked below.
  std::ofstream(data / "settings.json") << R"({"version": 1, "entries": {"a": {"type": "int", "value": 1e400}}})";
  Result damaged = sim("--trace --data-dir " + data.string(), "frames 1\n");
  EXPECT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_THAT(damaged.out, HasSubstr("0.000 log error \"settings: " + (data / "settings.json").string() +
                                     " is damaged"));
  EXPECT_THAT(damaged.err, HasSubstr("kept it as"));
  EXPECT_TRUE(std::filesystem::exists(data / "settings.json.damaged-1"));

  const auto not_a_folder = content.root() / "plain-file";
  // No folder can be made where a plain file stands, so the stored coins have nowhere to go.
  // Status 4 tells this failure from a script error (1) and a bad option (2).
  std::ofstream(not_a_folder) << "a file where the data folder should be";
  Result unsaved = sim("--data-dir " + not_a_folder.string(), "store-int coins 5\n");
  EXPECT_EQ(unsaved.status, 4);
  EXPECT_THAT(unsaved.err, HasSubstr("could not save"));
}

TEST_F(Driver, AnAudioFileThatCannotBeWrittenFailsWithStatusOne) {
  // The folders above the file do not exist, and the program is expected to fail and not to create
  // them.
  Result r = sim("--render-audio " + (content.root() / "no" / "such" / "folder" / "out.wav").string(), "frames 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("cannot write"));
}

TEST_F(Driver, TheSameScriptAndSeedGiveTheSameOutputByteForByte) {
  const std::string script =
      "scene main\nseconds 0.25\ntap Broken\nswipe Ball left 100\ntouch-swipe 10 10 200 300\nshake\nback\n"
      "wheel 2\nprint state\n";
  Result first = sim("--seed 7 --trace --state --store", script);
  Result second = sim("--seed 7 --trace --state --store", script);
  // Two runs that failed alike would also print the same, so success is checked before the outputs
  // are compared.
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_FALSE(first.out.empty());

  // Every trace line is "<seconds with three decimals> <kind> <details>".
  const std::regex line(R"(\d+\.\d{3} (host|sound|anim|particles|sprite|text|url|log|msg) \S.*|(STATE|STORE) \{.*\})");
  std::istringstream lines(first.out);
  for (std::string l; std::getline(lines, l);) EXPECT_TRUE(std::regex_match(l, line)) << l;
  EXPECT_THAT(first.out, HasSubstr("0.000 anim Ball bounce t=0 speed=1\n0.000 particles Ball 4\n"));
  // The Broken button sends Nope to the Canvas, where nothing receives it. 0.25 s is 15 frames and
  // the tap 2 more: 17/60 = 0.283. The error is logged and the run goes on.
  EXPECT_THAT(first.out, HasSubstr("0.283 log error "));
  EXPECT_THAT(first.out, HasSubstr("0.283 msg Canvas Nope\n"));
  EXPECT_THAT(first.out, EndsWith("}\nSTORE {}\n"));
}

TEST_F(Driver, TheStoreIsPrintedAfterWritesAndSurvivesARestartInItsDataFolder) {
  const std::string data = (content.root() / "data").string();
  // A stored string runs to the end of its line, so the double space and "# kept" belong to the
  // value, although # starts a comment after a tap.
  Result written = sim("--store --data-dir " + data,
                       "store-int coins 5\nstore-float rate 0.06\nstore-string name Ann  Lee # kept\nprint store\n");
  ASSERT_EQ(written.status, 0) << written.err;
  // Keys come out sorted, not in the order written: name stands before rate. The line is expected
  // twice, once from "print store" and once from --store.
  const std::string store = R"(STORE {"coins":5,"name":"Ann  Lee # kept","rate":0.06})";
  EXPECT_EQ(written.out, store + "\n" + store + "\n");

  // A new process with no store commands, so the values can only come from the data folder.
  Result again = sim("--data-dir " + data, "print store\n");
  EXPECT_EQ(again.out, store + "\n");
}

TEST_F(Driver, ARenderedSoundStartsWhereTheTraceSaysItWasPlayed) {
  // A dry pull of a real gun: the click is played inside a frame, by the trigger's handler. Past the first start,
  // so that neither the menu music nor the first gun's settings are there.
  const auto wav = content.root() / "dry.wav";
  Result r = sim("--trace --content " + std::string(PAINTBALL_CONTENT) + " --render-audio " + wav.string(),
                 "store-string PrviPut no\nstore-int setting_set 2\nopen-gun 0\nseconds 1\ntap trigger\nframes 20\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(([0-9.]+) sound trigger dry_click)"))) << r.out;
  const double traced = std::stod(m[1]);

  // The scene is silent before the click.
  const std::vector<std::int16_t> samples = samples_of(wav);
  ASSERT_FALSE(samples.empty());
  std::size_t first = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // 300 is about 1% of full scale. If nothing is that loud, first stays 0, and the comparison
    // below fails because the click comes after a second of waiting.
    if (std::abs(samples[i]) > 300) {
      first = i;
      break;
    }
  }
  // 0.002 s is 96 samples, while a frame is 800, so a sound started at a frame's edge instead of
  // its traced time would be caught.
  EXPECT_NEAR(static_cast<double>(first) / 48000.0, traced, 0.002);
}

TEST_F(Driver, TheMenuMusicRisesAndFallsAwayBetweenScreensWithoutAClick) {
  // The first start plays the menu music, and a gun opened from the menu takes it away.
  const auto wav = content.root() / "music.wav";
  Result r = sim("--trace --content " + std::string(PAINTBALL_CONTENT) + " --render-audio " + wav.string(),
                 "scene main\nseconds 2\nstore-int setting_set 2\nopen-gun 1\nseconds 2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::int16_t> samples = samples_of(wav);
  // Level in 50 ms windows, as a fraction of full scale.
  auto level = [&](double from) {
    // Root mean square over 2400 samples, 50 ms at 48000 a second; a steady 16384 gives 0.5. The
    // divisor stays 2400 when the file ends inside the window, so the missing part counts as
    // silence.
    const auto start = static_cast<std::size_t>(from * 48000);
    double sum = 0;
    for (std::size_t i = start; i < start + 2400 && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / 2400) / 32768;
  };
  std::smatch m;
  // The time the gun opened is read from this log line, so the checks on the fall do not depend on
  // how many frames the opening takes.
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(([0-9.]+) log normal "Izabrano oruzje)"))) << r.out;
  const double opened = std::stod(m[1]);
  // The music has finished rising by 1.8 s and the gun opens only after 2 s, so this is the
  // undisturbed level. The bounds below are fractions of it, which is why it must first be clearly
  // above zero.
  const double full = level(1.8);
  ASSERT_GT(full, 0.01);
  EXPECT_LT(level(0), full * 0.1) << "rises from silence";
  // Between a quarter and three quarters of the full level at 0.7 s: the music is still on its way
  // up and did not jump there.
  EXPECT_GT(level(0.7), full * 0.25);
  EXPECT_LT(level(0.7), full * 0.75);
  // The script runs 2 s past the opening, so this window still lies inside the recording.
  EXPECT_LT(level(opened + 1.7), full * 0.02) << "gone once the gun is up";
  // Compares neighbouring 50 ms windows from the start until the music is gone; t + 0.1 is the end
  // of the later one. A sudden cut or start would show as a large difference between two of them.
  for (double t = 0; t + 0.1 < opened + 1.7; t += 0.05)
    EXPECT_LT(std::abs(level(t + 0.05) - level(t)), full * 0.35) << "a step in the level at " << t << " s";
}

TEST_F(Driver, TheProgramReportsAScriptErrorWithItsLineAndFailsWithStatusOne) {
  Result r = sim("--trace", "scene main\nfly away\n");
  EXPECT_EQ(r.status, 1);
  // "fly" is no command, and the message must quote only that word, not the rest of its line.
  EXPECT_THAT(r.err, HasSubstr("test.script:2: unknown command \"fly\""));
}

TEST(DriverGunList, ListsEveryGunWithItsPlaceAndComponentsAndExitsZero) {
  // There is no fixture here, so the process id keeps the output files of test programs running at
  // once apart.
  const auto out = std::filesystem::temp_directory_path() / ("list-guns-" + std::to_string(::getpid()));
  const std::string sim = std::string(PAINTBALL_SIM) + " --content " + PAINTBALL_CONTENT + " --list-guns";
  int raw = std::system((sim + " >" + out.string()).c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::ifstream in(out);
  std::string line;
  int catalogue = 0, shelf = 0;
  // A row needs a name, a position that is a number or "shelf", and at least one component, with
  // commas between components and no spaces.
  const std::regex row(R"(^\S+ position=(\d+|shelf) components=[A-Za-z_0-9]+(,[A-Za-z_0-9]+)*$)");
  while (std::getline(in, line)) {
    EXPECT_TRUE(std::regex_match(line, row)) << line;
    (line.find(" position=shelf ") != std::string::npos ? shelf : catalogue) += 1;
  }
  std::filesystem::remove(out);
  EXPECT_EQ(catalogue, 20);
  // Only a lower bound, so guns can be added to the shelf without touching this test, while the
  // catalogue must hold exactly twenty.
  EXPECT_GE(shelf, 8);
  // A script beside it is a mistake in the options.
  raw = std::system((sim + " some.script >/dev/null 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
}

}  // namespace
