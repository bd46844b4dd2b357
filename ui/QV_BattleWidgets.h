#pragma once
// The small screen widgets the lobby and battle views use: the user profile panel, the orb
// picture and a sprite animation that can hand its object back when it ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Web_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

// The logged-in user as the profile shows it. The account state sits in a layer above this
// folder, so it installs the reader (UIUserProfile_Link::user).
struct UIUserProfile_User {
  std::string email;
  int32_t win = 0;
  int32_t lose = 0;
  int32_t mmr = 0;
  std::string wallet;
  std::string tqp;
  std::string qelt;
  std::shared_ptr<const Item_have_dragon_tbl> dragon;  // the selected deck's; none without one
};

struct UIUserProfile_Link {
  static inline std::function<UIUserProfile_User()> user;
};

class UIEmblemInf;
class _PLAYER_INF;

// The user's profile: e-mail, wins, losses, win rate, rating, wallet and the two currencies,
// with the selected deck's dragon. Used by the lobby, the profile popup and the result screen;
// every part is optional.
class UIUserProfileInf : public QV_Component {
 public:
  QV_Handle<UIEmblemInf> uiEmblemInf;
  QV_Handle<QV_Widget_Label> lb_userID;
  QV_Handle<QV_Widget_Label> lb_userWinNum;
  QV_Handle<QV_Widget_Label> lb_userLoseNum;
  QV_Handle<QV_Widget_Label> lb_userWinRate;
  QV_Handle<QV_Widget_Label> lb_userMMR;
  QV_Handle<QV_Widget_Label> lb_userWallet;
  QV_Handle<QV_Widget_Label> lb_userTqp;
  QV_Handle<QV_Widget_Label> lb_userQelt;
  QV_CLONE(UIUserProfileInf)

  // Every part it has from the logged-in user; nothing (logged) before the reader is installed.
  void Update_UserProfile();
  void Update_UserProfile(const UIUserProfile_User& u);
  // The older local player record shows nothing.
  void Update_UserProfile(const _PLAYER_INF& inf) { (void)inf; }
  void Set_UserID(const std::string& id);
  void Hide() {}

  // win * 100 / (win + lose) cut toward zero, then "%"; "0%" without games.
  static std::string WinRate_Text(int32_t win, int32_t lose);
  // A text of more than 7 characters (not bytes) as its first 7 and "...".
  static std::string Currency_Text(const std::string& s);
};

// One orb drawn from its record: a body sprite by grade and element, the skill picture, and an
// outline for the top grade. The sprite names are those of the UI atlas.
class SpriteOrb_Widget : public QV_Component {
 public:
  QV_Handle<QV_Widget_Sprite> spr_Grade;      // the body
  QV_Handle<QV_Widget_Sprite> spr_Overlay;    // drawn over the body as the scene sets it
  QV_Handle<QV_Widget_Sprite> spr_BorderEff;  // off whenever an orb is drawn
  QV_Handle<QV_Widget_Sprite> spr_LastEff;    // the outline of grade S
  QV_Handle<QV_Widget_Sprite> spr_SkillImg;   // optional
  std::optional<Item_have_orb_tbl> csv_inst;  // the orb shown
  QV_CLONE(SpriteOrb_Widget)

  // Shows the widget drawing `o`.
  void Update_CSV(const Item_have_orb_tbl& o);
  // The body's grade number: grade + 1, at most 5; "" (logged) before an orb was drawn.
  std::string GradeTo_ImgName() const;
  // Body at d, border effect at d + 1, outline at d + 2.
  void SetDepth(int d);
  // Every orb widget under parent (inactive ones too, in hierarchy order): widget i draws
  // record i while there are records; the others are hidden. An empty record hides its widget
  // (logged).
  static void SetChild_SprOrbList(QV_GameObject* parent, const std::vector<user_deck_tbl::Orb>& list);
};

// A sprite animation played once from its first frame, whose object (return_go) goes back to
// its pool when the last frame is over: the hit and skill effects.
class QV_UISprAni : public QV_Component {
 public:
  QV_Handle<QV_Widget_Sprite> spr;
  QV_Handle<QV_Widget_SpriteAnimation> spr_ani;  // optional: without one nothing ends the play
  QV_Handle<QV_GameObject> return_go;            // optional
  bool play = false;
  QV_CALL_TABLE()
  QV_CLONE(QV_UISprAni)

  // The animation from its first frame, reporting its end here; the object is switched off and
  // on, which restarts everything else on it too.
  void Start_Ani();
  // The play is over: return_go back to its pool, or destroyed when it came from none.
  void OnEnd_SprAni();
  void OnStartInstQV() {}
};
