// The games services: the local user's sign-in, name and picture, and the leaderboard of rounds fired.
// Provided by the program as a world service; the shot feedback and the start menu use it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/sprite.hpp"

namespace game {

class GamesServices {
 public:
  virtual ~GamesServices() = default;
  /// Makes the platform ready; called before any other operation.
  virtual void activate() = 0;
  /// Signs the local user in; `done` runs on the main thread with the outcome.
  virtual void sign_in(std::function<void(bool signed_in)> done) = 0;
  [[nodiscard]] virtual bool signed_in() const = 0;
  virtual void sign_out() = 0;
  /// The signed-in user's name; empty when nobody is signed in.
  [[nodiscard]] virtual std::string user_name() const = 0;
  /// The signed-in user's picture; null while it is not (yet) available.
  [[nodiscard]] virtual eng::SpritePtr user_picture() const = 0;
  /// Reports a score to a leaderboard; `done` runs with the outcome.
  virtual void report_score(std::string_view leaderboard, long long score, std::function<void(bool)> done) = 0;
  virtual void show_leaderboard(std::string_view leaderboard) = 0;
};

}  // namespace game
