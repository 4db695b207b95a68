// The start menu on "_init_menu": first-start and once-a-day bookkeeping, the menu music, adverts on showing,
// the rounds total for the leaderboard, the flash option, the piano timing, the menu's actions and its back key.
// The menu's controls (named "btn_play", "btn_exit", ...) are connected to its actions by name when it is created.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"

namespace eng {
class SoundSource;
}

namespace game {

class start_init : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    eng::Ref<start_init> Instance;
    bool hasCameraPremission = false;  ///< the app holds the camera permission (needed for the flash)
  };

  // Panels. Unset ones are found by their names when first needed: "PanelEXIT", "PanelINFO", "PanelPiano",
  // "PanelMediaMenu", "GlobalSetting", "Panel_main-menu2", "btn_GPlogin", "PanelChangeColor".
  eng::Ref<> PanelEXIT;
  eng::Ref<> PanelINFO;
  eng::Ref<> PanelPiano;
  eng::Ref<> PanelMediaMenu;
  eng::Ref<> PanelSettings;
  eng::Ref<> PanelMenu2;
  eng::Ref<> loginButton;  ///< the sign-in button; its first child carries the caption
  eng::Ref<> PanelChangeColor;
  eng::SoundRef btn_Short;
  eng::SoundRef btn_Long;
  int P = 0;          ///< showings of the menu since the last interstitial
  int Counter = 0;    ///< piano visits since the last piano advert
  int pianoSecs = 0;  ///< seconds of the current piano visit
  int FlashTurnedOn = 0;  ///< 1 when a flash on each shot is wanted
  eng::Ref<> check1;  ///< the two check marks of the flash option
  eng::Ref<> check2;
  bool isPlaying = false;  ///< a piano visit is running
  /// The games-services leaderboard of rounds fired.
  std::string leaderboard_id = "CgkIzentrovaEAIQAQ";
  /// Where the privacy-policy page lives; its path "/privacy-policy/" is added.
  std::string privacy_policy_host = "https://www.zentrova.com";

  static void describe(eng::ClassTable<start_init>& t);

  // [SECTION] engine steps
  void on_create() override;
  void on_first_frame() override;
  void on_activate() override;
  void on_frame() override;

  // [SECTION] operations
  /// Starts the menu music when the settings want it (or on the first start), stops it otherwise.
  void init_obj_after_settings();
  /// Brings the flash option in step with the stored choice and the camera permission.
  void provereZaFlash();
  /// The flash option was tapped: toggles the flash, or asks for the camera permission.
  void AskForCameraPremission();
  /// The piano panel opened: one more visit, its seconds counted.
  void Brojac();
  /// The piano panel closed: every second visit asks for an advert; the visit's seconds go to analytics.
  void PozReklamu();

  // [SECTION] menu actions
  void gps_showLeaderboard();
  void rate_Adroid();
  void more_Adroid();
  void share_Adroid();
  void reklame_test_Adroid();
  /// Opens an http or https address in the browser; anything else is refused.
  void Otvori_URL(std::string url);
  void OpenPrivacyPolicy();
  void exitApp();
  void buttonChangeColor();
  void playShort();
  void playLong();
  void ShowBanner();
  void HideBanner();

  // The controls of the menu's own panels.
  void OpenGunMenu();
  void OpenInfo();
  void CloseInfo();
  void OpenPiano();
  void ClosePiano();
  void OpenExit();
  void CloseExit();
  void SignInOrOut();

 private:
  eng::Routine PianoTimer();
  /// Hooks the menu's controls to its actions.
  void connect_controls();
  /// The panel a field names, or the object of that name (kept in the field once found).
  eng::Object* panel(eng::Ref<>& field, std::string_view name);
  [[nodiscard]] eng::SoundSource* player() const;
  /// The sign-in caption: the user's name and "SIGN OUT", or "SIGN IN".
  void draw_sign_in_caption();
  /// The host's exit dialog; where there is no host, the menu's own exit panel.
  void ask_to_exit();
};

}  // namespace game
