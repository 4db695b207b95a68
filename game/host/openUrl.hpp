// The link to the maker's page in the app store: leaves the gun view for the menu and opens the page. On the
// MORE GAMES button of the gun menu's more-weapons shelf, bound to its tap.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class openUrl : public eng::Component {
 public:
  std::string STORE_HOST = "https://play.google.com";  ///< the app store's web host

  static void describe(eng::ClassTable<openUrl>& t);
  void on_activate() override;
  void Otvori_URL();

 private:
  eng::Ref<> init_;  // "_init", the gun view's bootstrap, when it is up
};

}  // namespace game
