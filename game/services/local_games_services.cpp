/*
 * Keeps a best score per leaderboard as an integer setting and answers at once: a sign-in reports
 * failure, a reported score success, and showing a leaderboard logs the stored value.
 */
#include "game/services/local_games_services.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/log.hpp"
#include "engine/settings_store.hpp"

namespace game {

namespace {
std::string leaderboard_key(std::string_view leaderboard) { return "leaderboard_" + std::string(leaderboard); }
}  // namespace

void LocalGamesServices::sign_in(std::function<void(bool)> done) {
  if (done) done(false);
}

void LocalGamesServices::report_score(std::string_view leaderboard, long long score, std::function<void(bool)> done) {
  std::string key = leaderboard_key(leaderboard);
  long long best = std::max<long long>(store_.get_int(key, 0), score);
  // The store takes an int, so the best is limited first: -5 with nothing stored becomes 0, and a
  // score above INT_MAX is stored as INT_MAX.
  store_.set_int(key, static_cast<int>(std::clamp<long long>(best, 0, INT_MAX)));
  if (done) done(true);
}

void LocalGamesServices::show_leaderboard(std::string_view leaderboard) {
  log_.normal("Leaderboard " + std::string(leaderboard) + ": your total " +
              std::to_string(store_.get_int(leaderboard_key(leaderboard), 0)));
}

}  // namespace game
