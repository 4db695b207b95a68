// The count text "txt_bullets_num" that every round counter writes: rounds, a slash and the capacity.
// Shared by the generic counters and the per-model ones.
#pragma once

namespace eng {
class World;
}

namespace game {

/// Writes the error line the counters write at start when the scene has no count text.
void report_missing_count_text(eng::World& world);
/// Sets the count text to "ROUNDS/CAPACITY" when the scene has one.
void show_count(eng::World& world, int rounds, int capacity);

}  // namespace game
