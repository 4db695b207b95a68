/*
 * Emits particles in bursts or at a steady rate and moves them in world space until they expire.
 * play() starts the clock and spawns the burst, emit() adds particles without touching that state,
 * and on_late_frame() adds the rate's share before it ages and moves what is alive. All three go
 * through spawn(), which holds the limit on live particles.
 */
#include "particle_system.hpp"

#include <cmath>
#include <numbers>

#include "engine/world.hpp"

namespace eng {

void ParticleSystem::describe(ClassTable<ParticleSystem>& t) {
  t.field("burst", &ParticleSystem::burst)
      .field("rate", &ParticleSystem::rate)
      .field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("play_on_awake", &ParticleSystem::play_on_awake)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("direction", &ParticleSystem::direction)
      .field("spread", &ParticleSystem::spread)
      .field("size", &ParticleSystem::size)
      .field("end_size", &ParticleSystem::end_size)
      .field("color", &ParticleSystem::color)
      .field("end_color", &ParticleSystem::end_color)
      .field("gravity", &ParticleSystem::gravity)
      .field("spin", &ParticleSystem::spin)
      .field("max_particles", &ParticleSystem::max_particles)
      .field("sprite", &ParticleSystem::sprite)
      .field("layer", &ParticleSystem::layer)
      .field("order", &ParticleSystem::order);
}

void ParticleSystem::on_create() {
  // Its own generator, seeded once from the world's, so that drawing particles never shifts the game's draws.
  rng_.seed(static_cast<unsigned>(world().rng()()));
  layer_index_ = world().resources().sorting_layer(layer);
}

void ParticleSystem::on_activate() {
  if (play_on_awake) play();
}

// Restarts the clock and the rate remainder, but particles from an earlier play live on and still
// count towards max_particles.
void ParticleSystem::play() {
  playing_ = true;
  play_time_ = 0;
  rate_carry_ = 0;
  if (world().tracing()) world().trace("particles", object().name() + " " + std::to_string(burst));
  spawn(burst);
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  if (world().tracing()) world().trace("particles", object().name() + " " + std::to_string(count));
  spawn(count);
}

void ParticleSystem::spawn(int count) {
  Mat4 m = object().world_matrix();
  Vec3 origin = m.translation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) {
    // With direction 90 and spread 30, a draw of 0 gives 60 degrees, 0.5 gives 90 and 1 would give
    // 120.
    float angle = (direction + (random_unit(rng_) * 2 - 1) * spread) * std::numbers::pi_v<float> / 180.f;
    Vec3 dir = m.transform_vector({std::cos(angle), std::sin(angle), 0});
    // Normalising after the matrix keeps the object's scale out of the speed; a zero-length
    // direction stays zero instead of being divided by.
    float len = dir.length();
    if (len > 0) dir = dir * (1.f / len);
    Particle p;
    p.position = origin;
    p.velocity = dir * (speed * (0.6f + 0.4f * random_unit(rng_)));
    p.lifetime = lifetime * (0.8f + 0.4f * random_unit(rng_));
    p.rotation = random_unit(rng_) * 360.f;
    p.spin = spin * (random_unit(rng_) < 0.5f ? -1.f : 1.f);
    p.start_size = size * (0.8f + 0.4f * random_unit(rng_));
    particles_.push_back(p);
  }
}

void ParticleSystem::on_late_frame() {
  float dt = world().time().delta;
  if (playing_) {
    play_time_ += dt;
    if (rate > 0) {
      // The fraction is carried to the next frame: at rate 10 and a delta of 0.25, 2.5 emits 2 and
      // keeps 0.5, then 3.0 emits 3.
      rate_carry_ += rate * dt;
      int n = static_cast<int>(rate_carry_);
      rate_carry_ -= static_cast<float>(n);
      spawn(n);
    }
    if (!loop && play_time_ >= duration) playing_ = false;
  }
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace eng
