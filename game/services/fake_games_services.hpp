// Games services for tests: a user that can sign in with a name and a picture, scores kept in memory, and a
// record of every operation in the order the game made it.
#pragma once

#include <map>
#include <vector>

#include "game/services/games_services.hpp"

namespace game {

class FakeGamesServices final : public GamesServices {
 public:
  /// Later sign-ins succeed as this user; the picture may be null (none yet) and set later.
  void allow_sign_in(std::string name, eng::SpritePtr picture = nullptr);
  void set_picture(eng::SpritePtr picture) { picture_ = std::move(picture); }

  void activate() override { calls.push_back("activate"); }
  void sign_in(std::function<void(bool)> done) override;
  [[nodiscard]] bool signed_in() const override { return signed_in_; }
  void sign_out() override;
  [[nodiscard]] std::string user_name() const override { return signed_in_ ? name_ : std::string(); }
  [[nodiscard]] eng::SpritePtr user_picture() const override { return signed_in_ ? picture_ : nullptr; }
  void report_score(std::string_view leaderboard, long long score, std::function<void(bool)> done) override;
  void show_leaderboard(std::string_view leaderboard) override;

  std::vector<std::string> calls;
  std::map<std::string, long long, std::less<>> scores;

 private:
  bool can_sign_in_ = false;
  bool signed_in_ = false;
  std::string name_;
  eng::SpritePtr picture_;
};

}  // namespace game
