/*
 * Ties each component type of the game to a text name in the registry it is handed, one add call a
 * class, in a single pass from top to bottom. In every entry the text repeats the C++ name
 * exactly, with its capitals and leading underscores. The compiler checks the type but not the
 * text, so a misspelt name still builds and shows only when something looks the class up. Each
 * type used in an add needs its header in the list above.
 */
#include "register_components.hpp"

#include "engine/class_table.hpp"
#include "game/controls/_swipe.hpp"
#include "game/controls/Accelerometer.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/controls/bulletSS.hpp"
#include "game/controls/clip_insert.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/gizmoShotgun.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/pozoviSarzer.hpp"
#include "game/controls/SlideRelease.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/controls/swipe_detection.hpp"
#include "game/controls/swipeLockShotgun.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/main_init.hpp"
#include "game/core/mguntrigger.hpp"
#include "game/host/AD_tools.hpp"
#include "game/host/AD_tools_tarnel.hpp"
#include "game/host/BannerDownloader.hpp"
#include "game/host/_banner.hpp"
#include "game/host/_bannerURL.hpp"
#include "game/host/banerUrl.hpp"
#include "game/host/openUrl.hpp"
#include "game/mechanisms/btn_Zoom.hpp"
#include "game/mechanisms/bullet_des_script.hpp"
#include "game/mechanisms/CaureRif.hpp"
#include "game/mechanisms/gatlingtrigger.hpp"
#include "game/mechanisms/hammerScript.hpp"
#include "game/mechanisms/kalasLock.hpp"
#include "game/mechanisms/kundak.hpp"
#include "game/mechanisms/lock_script_kriss_2.hpp"
#include "game/mechanisms/MeciRif.hpp"
#include "game/mechanisms/mirror.hpp"
#include "game/mechanisms/okreniSvetlo.hpp"
#include "game/mechanisms/orozS.hpp"
#include "game/mechanisms/orozFlint.hpp"
#include "game/mechanisms/orozShotgun.hpp"
#include "game/mechanisms/setTrigger.hpp"
#include "game/mechanisms/particleSize.hpp"
#include "game/mechanisms/shakeAnimScr.hpp"
#include "game/mechanisms/ShakeObj.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/mechanisms/shotguntrigger.hpp"
#include "game/mechanisms/smoothdump.hpp"
#include "game/mechanisms/swingRing.hpp"
#include "game/mechanisms/Trzaj.hpp"
#include "game/mechanisms/Unisti.hpp"
#include "game/mechanisms/zoomsmooth.hpp"
#include "game/models/ak47_bullets.hpp"
#include "game/models/ak_clip_button.hpp"
#include "game/models/ak_lock.hpp"
#include "game/models/ak_reload_script.hpp"
#include "game/models/ak_trigger.hpp"
#include "game/models/clip_toggle.hpp"
#include "game/models/de_back_trigger.hpp"
#include "game/models/de_bullets.hpp"
#include "game/models/de_clip_script.hpp"
#include "game/models/de_lock_script.hpp"
#include "game/models/de_reload_script.hpp"
#include "game/models/de_trigger_script.hpp"
#include "game/models/lock_script.hpp"
#include "game/models/M4A1_bullets.hpp"
#include "game/models/M4A1_clip_script.hpp"
#include "game/models/M4A1_lock.hpp"
#include "game/models/M4A1_panel_open_closed.hpp"
#include "game/models/M4A1_reload_script.hpp"
#include "game/models/M4A1_trigger.hpp"
#include "game/models/p250_back_trigger.hpp"
#include "game/models/p250_bullets.hpp"
#include "game/models/p250_clip_script.hpp"
#include "game/models/p250_lock_script.hpp"
#include "game/models/p250_reload_script.hpp"
#include "game/models/p250_trigger.hpp"
#include "game/models/reload_script.hpp"
#include "game/models/st_back_trigger.hpp"
#include "game/models/st_clip_button.hpp"
#include "game/models/st_lock.hpp"
#include "game/models/st_reload_script.hpp"
#include "game/models/st_trigger.hpp"
#include "game/models/stechkin_bullets.hpp"
#include "game/models/trigger_script.hpp"
#include "game/services/DeviceCamera.hpp"
#include "game/services/orient.hpp"
#include "game/services/PianoSnd.hpp"
#include "game/services/test.hpp"
#include "game/services/testEff.hpp"
#include "game/services/TextManager.hpp"
#include "game/services/tx_LOC.hpp"
#include "game/shell/help.hpp"
#include "game/shell/loading_hints.hpp"
#include "game/shell/LevelAsyncLoading.hpp"
#include "game/shell/main_panel_gun_menu.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "game/shell/polica_oruzja.hpp"
#include "game/shell/media_panel.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "game/shell/showTips.hpp"
#include "game/shell/sli_slow_tools.hpp"
#include "game/shell/start_init.hpp"
#include "game/shell/thegame.hpp"
#include "game/toolbar/_drag.hpp"
#include "game/toolbar/_reposition.hpp"
#include "game/toolbar/_ResizeSprite.hpp"
#include "game/toolbar/_rotate.hpp"
#include "game/toolbar/_toolScript.hpp"
#include "game/toolbar/_toolScript_ButtonsReflection.hpp"
#include "game/toolbar/_toolScript_ButtonsReflection_gun.hpp"
#include "game/toolbar/_toolScript_gun.hpp"
#include "game/toolbar/ChangeColorsScripts.hpp"

namespace game {

// Every class is registered, also those whose behaviour comes later, so that their class-wide fields exist in
// every world and show in the state dump from the start.
void register_components(eng::Registry& r) {
  // The entries run folder by folder: controls first, then core, host, mechanisms, models,
  // services, shell and toolbar. A new class put into its folder's run is easy to compare with the
  // include list.
  r.add<_swipe>("_swipe");
  r.add<Accelerometer>("Accelerometer");
  r.add<swipe_detection>("swipe_detection");
  r.add<bulletsNo>("bulletsNo");
  // The counter of the generic carbine: trigger_script counts with this class, which is why the
  // models further down have a counter for each named gun but none for the generic one.
  r.add<bulletSS>("bulletSS");
  r.add<clip_insert>("clip_insert");
  r.add<clip_script>("clip_script");
  r.add<gizmo>("gizmo");
  r.add<gizmoShotgun>("gizmoShotgun");
  r.add<PanelUp>("PanelUp");
  r.add<pozoviSarzer>("pozoviSarzer");
  r.add<SlideRelease>("SlideRelease");
  r.add<swipeHoriz>("swipeHoriz");
  r.add<swipeLockShotgun>("swipeLockShotgun");
  // If a class is renamed in C++, its text here has to stay as it is, because content that refers
  // to the old name would no longer find it.
  r.add<_initScript_globalVar>("_initScript_globalVar");
  r.add<main_init>("main_init");
  r.add<mguntrigger>("mguntrigger");
  r.add<AD_tools>("AD_tools");
  r.add<AD_tools_tarnel>("AD_tools_tarnel");
  r.add<BannerDownloader>("BannerDownloader");
  // _banner, banerUrl and _bannerURL are three separate classes whose names differ by an
  // underscore, one n and the case of the last letters. Swapped texts would still compile and give
  // an object the wrong component.
  r.add<_banner>("_banner");
  r.add<banerUrl>("banerUrl");
  r.add<_bannerURL>("_bannerURL");
  r.add<openUrl>("openUrl");
  r.add<btn_Zoom>("btn_Zoom");
  r.add<gatlingtrigger>("gatlingtrigger");
  r.add<hammerScript>("hammerScript");
  r.add<kalasLock>("kalasLock");
  r.add<kundak>("kundak");
  r.add<lock_script_kriss_2>("lock_script_kriss_2");
  r.add<mirror>("mirror");
  r.add<okreniSvetlo>("okreniSvetlo");
  r.add<orozS>("orozS");
  r.add<orozFlint>("orozFlint");
  r.add<orozShotgun>("orozShotgun");
  r.add<setTrigger>("setTrigger");
  r.add<shakeRotate>("shakeRotate");
  r.add<Trzaj>("Trzaj");
  r.add<swingRing>("swingRing");
  r.add<ShakeObj>("ShakeObj");
  r.add<shakeAnimScr>("shakeAnimScr");
  r.add<smoothdump>("smoothdump");
  r.add<particleSize>("particleSize");
  r.add<MeciRif>("MeciRif");
  r.add<CaureRif>("CaureRif");
  r.add<bullet_des_script>("bullet_des_script");
  r.add<Unisti>("Unisti");
  r.add<shotguntrigger>("shotguntrigger");
  r.add<zoomsmooth>("zoomsmooth");
  // From here to trigger_script come the parts of the gun family. The same roles return for each
  // model, such as counter, magazine, selector, slide and trigger, so a new model needs an entry
  // for each part it has, besides its row in trigger_row's table.
  r.add<ak47_bullets>("ak47_bullets");
  r.add<ak_clip_button>("ak_clip_button");
  r.add<ak_lock>("ak_lock");
  r.add<ak_reload_script>("ak_reload_script");
  r.add<ak_trigger>("ak_trigger");
  r.add<clip_toggle>("clip_toggle");
  r.add<de_back_trigger>("de_back_trigger");
  r.add<de_bullets>("de_bullets");
  r.add<de_clip_script>("de_clip_script");
  r.add<de_lock_script>("de_lock_script");
  r.add<de_reload_script>("de_reload_script");
  r.add<de_trigger_script>("de_trigger_script");
  r.add<lock_script>("lock_script");
  r.add<M4A1_bullets>("M4A1_bullets");
  r.add<M4A1_clip_script>("M4A1_clip_script");
  r.add<M4A1_lock>("M4A1_lock");
  r.add<M4A1_panel_open_closed>("M4A1_panel_open_closed");
  r.add<M4A1_reload_script>("M4A1_reload_script");
  r.add<M4A1_trigger>("M4A1_trigger");
  r.add<p250_back_trigger>("p250_back_trigger");
  r.add<p250_bullets>("p250_bullets");
  r.add<p250_clip_script>("p250_clip_script");
  r.add<p250_lock_script>("p250_lock_script");
  r.add<p250_reload_script>("p250_reload_script");
  r.add<p250_trigger>("p250_trigger");
  r.add<reload_script>("reload_script");
  r.add<st_back_trigger>("st_back_trigger");
  // The machine pistol's magazine, selector, slide, trigger and counter are aliases of template
  // instances, not classes of their own. The alias name does not exist in the type itself, so the
  // text given here is the one place that ties the instance to it.
  r.add<st_clip_button>("st_clip_button");
  r.add<st_lock>("st_lock");
  // The trigger row of this gun sends its slide the messages rel_part_backX4, rel_part_fwd and
  // zvuk_repetira by text, so those names have to match on both sides just as the class name does.
  r.add<st_reload_script>("st_reload_script");
  r.add<st_trigger>("st_trigger");
  r.add<stechkin_bullets>("stechkin_bullets");
  // An alias of ModelTrigger for the generic model, so it shares its code with st_trigger and
  // differs by its row. Each alias must stand for a different instance; two names for one instance
  // would register the same type twice.
  r.add<trigger_script>("trigger_script");
  r.add<orient>("orient");
  // Its describe offers the field controls and the messages turnOnFrontCamera, turnOnRearCamera
  // and turnOFF, the names by which buttons reach it.
  r.add<DeviceCamera>("DeviceCamera");
  r.add<PianoSnd>("PianoSnd");
  r.add<test>("test");
  r.add<testEff>("testEff");
  // Its class-wide state holds the current text table and the one instance. LoadLanguage and
  // GetText work on that state through the world, and GetInstance adds the component itself when
  // there is none yet.
  r.add<TextManager>("TextManager");
  // TextManager looks these components up by type after a language change and reactivates their
  // parents, so that the texts are read again.
  r.add<tx_LOC>("tx_LOC");
  r.add<Panel_Main_Menu2>("Panel_Main_Menu2");
  r.add<polica_oruzja>("polica_oruzja");
  r.add<main_panel_gun_menu>("main_panel_gun_menu");
  r.add<save_load_GlobalSettings>("save_load_GlobalSettings");
  r.add<sli_slow_tools>("sli_slow_tools");
  r.add<media_panel>("media_panel");
  r.add<start_init>("start_init");
  r.add<help>("help");
  r.add<loading_hints>("loading_hints");
  r.add<LevelAsyncLoading>("LevelAsyncLoading");
  r.add<showTips>("showTips");
  r.add<thegame>("thegame");
  r.add<_drag>("_drag");
  // The two _gun classes are registered beside their namesakes as separate types; neither name
  // stands in for the other.
  r.add<_toolScript>("_toolScript");
  r.add<_toolScript_ButtonsReflection>("_toolScript_ButtonsReflection");
  r.add<_toolScript_gun>("_toolScript_gun");
  r.add<_toolScript_ButtonsReflection_gun>("_toolScript_ButtonsReflection_gun");
  r.add<_ResizeSprite>("_ResizeSprite");
  r.add<_rotate>("_rotate");
  r.add<_reposition>("_reposition");
  // A class added after this one needs both its include above and its own line here; the include
  // alone registers nothing.
  r.add<ChangeColorsScripts>("ChangeColorsScripts");
}

}  // namespace game
