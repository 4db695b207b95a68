// The desktop's games services: there is no account, so nobody is ever signed in; the leaderboard is the
// player's own best total, kept in the settings store under "leaderboard_" + the leaderboard id.
#pragma once

#include "game/services/games_services.hpp"

namespace eng {
class Log;
class SettingsStore;
}  // namespace eng

namespace game {

class LocalGamesServices final : public GamesServices {
 public:
  LocalGamesServices(eng::SettingsStore& store, eng::Log& log) : store_(store), log_(log) {}

  void activate() override {}
  void sign_in(std::function<void(bool)> done) override;
  [[nodiscard]] bool signed_in() const override { return false; }
  void sign_out() override {}
  [[nodiscard]] std::string user_name() const override { return {}; }
  [[nodiscard]] eng::SpritePtr user_picture() const override { return nullptr; }
  /// Keeps the higher of the stored and the reported score.
  void report_score(std::string_view leaderboard, long long score, std::function<void(bool)> done) override;
  /// Writes the player's total to the log: the desktop has no leaderboard screen of its own.
  void show_leaderboard(std::string_view leaderboard) override;

 private:
  eng::SettingsStore& store_;
  eng::Log& log_;
};

}  // namespace game
