// Adverts and rewarded videos: whether the host last reported a rewarded video as ready.
// The advert calls come with the advert component; the gun menu reads this flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class AD_tools : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool imaRewardVideo = false;
  };

  static void describe(eng::ClassTable<AD_tools>& t) {
    t.shared("imaRewardVideo", &Shared::imaRewardVideo);
  }
};

}  // namespace game
