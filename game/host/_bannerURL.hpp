// The tap target of the gun menu's cached banners: opens the advertised app's store page. On each banner object
// of _banner, bound to its button; tags its object "banner".
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _bannerURL : public eng::Component {
 public:
  static void describe(eng::ClassTable<_bannerURL>& t);
  void on_first_frame() override;
  void openHere();
};

}  // namespace game
