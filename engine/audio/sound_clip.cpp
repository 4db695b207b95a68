#include "engine/audio/sound_clip.hpp"

namespace eng {

double SoundClip::seconds() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0; }

}  // namespace eng
