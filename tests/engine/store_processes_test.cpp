// The settings store across processes: a program killed at random moments of saving never leaves a file that does
// not read back as one whole save, and two programs saving to one folder never show each other a damaged file.
// PAINTBALL_KILLS and PAINTBALL_CONCURRENCY_SECONDS run them longer.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "engine/settings_store.hpp"
#include "tests/engine/store_payload.hpp"

extern char** environ;

namespace eng {
namespace {

namespace fs = std::filesystem;

int from_environment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::atoi(text) : fallback;
}

/// Starts a worker; with `output`, its standard output is read from there.
pid_t start_worker(const std::vector<std::string>& args, int* output = nullptr) {
  std::vector<char*> argv;
  std::string program = STORE_WORKER;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_ends[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output != nullptr) {
    if (::pipe(pipe_ends) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  }
  pid_t pid = 0;
  const int error = posix_spawn(&pid, STORE_WORKER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output != nullptr) {
    ::close(pipe_ends[1]);
    *output = pipe_ends[0];
  }
  return error == 0 ? pid : -1;
}

/// What a fresh start reads: the errors it logs, and the store.
struct Opened {
  std::vector<std::string> errors;
  std::string writer;
  int generation = 0;
  bool whole = true;
};

Opened open_store(const fs::path& file) {
  Opened opened;
  Log log;
  log.add_sink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::error) opened.errors.emplace_back(text);
  });
  SettingsStore store(file, log);
  opened.writer = store.get_string("writer");
  opened.generation = store.get_int("generation");
  if (store.has_key("generation"))
    opened.whole = store.get_string("payload") == test::payload(opened.writer, opened.generation);
  return opened;
}

class StoreProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "store-processes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(StoreProcesses, AKillInTheMiddleOfSavingLeavesTheOldOrTheNewFileAndTheNextStartWorks) {
  const int kills = from_environment("PAINTBALL_KILLS", 300);
  std::mt19937 random(16);
  // Once the worker is saving, at any moment of the saves that follow (each takes some milliseconds).
  std::uniform_int_distribution<int> wait_us(0, 40'000);
  int last_generation = 0;
  int saved_between_kills = 0;
  for (int kill_number = 1; kill_number <= kills; ++kill_number) {
    int output = -1;
    const pid_t pid = start_worker({"forever", folder_.string()}, &output);
    ASSERT_GT(pid, 0);
    char first = 0;
    const bool began = ::read(output, &first, 1) == 1;
    ::close(output);
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(random)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A worker that ended by itself found the store damaged at its start, or could not save.
    ASSERT_TRUE(began && WIFSIGNALED(status)) << "kill " << kill_number << ": the worker exited with "
                                     << WEXITSTATUS(status);

    const Opened opened = open_store(folder_ / "settings.json");
    ASSERT_TRUE(opened.errors.empty()) << "kill " << kill_number << ": " << opened.errors.front();
    ASSERT_TRUE(opened.whole) << "kill " << kill_number << ": generation " << opened.generation;
    ASSERT_GE(opened.generation, last_generation) << "kill " << kill_number << ": an older save came back";
    if (opened.generation > last_generation) ++saved_between_kills;
    last_generation = opened.generation;
  }
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  // The kills fell among the saves: many of them after the worker had saved once more.
  EXPECT_GT(saved_between_kills, kills / 4);
}

TEST_F(StoreProcesses, TwoProgramsSavingToOneFolderNeverShowADamagedFile) {
  const int seconds = from_environment("PAINTBALL_CONCURRENCY_SECONDS", 3);
  const std::string duration = std::to_string(seconds);
  const pid_t first = start_worker({"for", duration, folder_.string(), "first"});
  const pid_t second = start_worker({"for", duration, folder_.string(), "second"});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);

  // A third reader, as a program starting meanwhile would read.
  int reads = 0;
  int status = 0;
  int done = 0;
  std::vector<int> statuses;
  while (done < 2) {
    const Opened opened = open_store(folder_ / "settings.json");
    ASSERT_TRUE(opened.errors.empty()) << "read " << reads << ": " << opened.errors.front();
    ASSERT_TRUE(opened.whole) << "read " << reads;
    ++reads;
    for (const pid_t pid : {first, second}) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ++done;
        statuses.push_back(status);
      }
    }
  }
  for (const int s : statuses) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "a worker saw damage or could not save";
  EXPECT_GT(reads, 10);
  const Opened last = open_store(folder_ / "settings.json");
  EXPECT_TRUE(last.writer == "first" || last.writer == "second");
  EXPECT_GT(last.generation, 1);
}

}  // namespace
}  // namespace eng
