// A particle system: smoke puffs, muzzle flashes, ejected shells and rounds, emitted in bursts or at a rate
// and simulated in world space. Components play it or emit a number; each emission is traced as `particles OBJECT N`.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"

namespace eng {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  ///< degrees
  float spin = 0;      ///< degrees per second
  float start_size = 1;
};

class ParticleSystem : public Component {
 public:
  int burst = 10;           ///< particles emitted by play()
  float rate = 0;           ///< particles per second while playing
  float duration = 0.5f;    ///< seconds a play lasts (rate emission)
  bool loop = false;
  bool play_on_awake = false;
  float lifetime = 0.6f;
  float speed = 2;          ///< world units per second
  float direction = 90;     ///< degrees, 0 along +x, in the object's frame
  float spread = 30;        ///< degrees either side of the direction
  float size = 0.3f;        ///< start size, world units
  float end_size = 1;       ///< size at the end of a particle's life, times its start size
  Color color{1, 1, 1, 0.8f};
  Color end_color{1, 1, 1, 0};
  float gravity = 0;        ///< world units per second squared, downwards
  float spin = 0;           ///< degrees per second, either way at random
  int max_particles = 200;
  SpritePtr sprite;         ///< drawn for each particle; null draws a soft disc
  std::string layer = "Default";
  int order = 0;

  static void describe(ClassTable<ParticleSystem>& t);

  void play();
  void stop() { playing_ = false; }
  void emit(int count);
  [[nodiscard]] bool is_playing() const { return playing_ || !particles_.empty(); }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
  [[nodiscard]] int layer_index() const { return layer_index_; }

  void on_create() override;
  void on_activate() override;
  void on_late_frame() override;

 private:
  void spawn(int count);
  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool playing_ = false;
  float play_time_ = 0;
  float rate_carry_ = 0;
  int layer_index_ = 0;
};

}  // namespace eng
