/*
 * Answers from memory and at once: each callback runs before its method returns, and a sign-in
 * succeeds only if allow_sign_in was called before it.
 */
#include "game/services/fake_games_services.hpp"

namespace game {

void FakeGamesServices::allow_sign_in(std::string name, eng::SpritePtr picture) {
  can_sign_in_ = true;
  name_ = std::move(name);
  picture_ = std::move(picture);
}

void FakeGamesServices::sign_in(std::function<void(bool)> done) {
  calls.push_back("sign_in");
  signed_in_ = can_sign_in_;
  if (done) done(signed_in_);
}

void FakeGamesServices::sign_out() {
  calls.push_back("sign_out");
  signed_in_ = false;
}

void FakeGamesServices::report_score(std::string_view leaderboard, long long score, std::function<void(bool)> done) {
  calls.push_back("report_score " + std::string(leaderboard) + " " + std::to_string(score));
  // Overwrites the earlier score, so 50 reported after 80 leaves 50, while calls keeps both
  // reports.
  scores[std::string(leaderboard)] = score;
  if (done) done(true);
}

void FakeGamesServices::show_leaderboard(std::string_view leaderboard) {
  calls.push_back("show_leaderboard " + std::string(leaderboard));
}

}  // namespace game
