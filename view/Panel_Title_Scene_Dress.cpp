// The title scene built by code: what the controller and the login popup show and what tests
// and the headless app touch.
#include <string>

#include "data/client/MD_TemplateInit.h"
#include "engine/QV_Camera.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QVSound.h"
#include "ui/QV_UI_Dress.h"
#include "view/PanelPopup_Login_SF.h"
#include "view/Panel_Title_Scene.h"
#include "view/QVGoPoolName.h"

namespace {

// A button with its touch area and label.
QV_Widget_Button* Button(QV_Scene& scene, const std::string& name, QV_GameObject* parent, QV_Component* target,
                         const std::string& method) {
  auto* b = Dress_Widget<QV_Widget_Button>(scene, name, parent);
  b->GetGameObject()->AddComponent<QV_Collider>();
  // The click stores its method as text, so the compiler does not check it: renaming OnClick_Start
  // or Req_Login means changing the string passed in here too.
  b->onClick.push_back(QV_CallTarget::Of(target, method));
  Dress_Widget<QV_Widget_Label>(scene, "Label", b->GetGameObject());
  return b;
}

// The game table files below the loader's base address.
void TableFiles(MD_TemplateInit& md) {
  md.url_config = "CSV_CONFIG_PAGE.csv";
  md.URL_CSV_TICKET_CONFIG_PAGE = "CSV_TICKET_CONFIG_PAGE.csv";
  md.url_BeadsObj_a = "CSV_BEADS_OBJ_PAGE.csv";
  md.url_BeadsSkill_a = "CSV_BEADS_SKILL_PAGE.csv";
  md.url_EMBLEM = "CSV_EMBLEM_PAGE.csv";
  md.url_EMBLEM_exp = "CSV_EMBLEM_REQ_EXP_PAGE.csv";
  md.url_EMBLEM_Skill = "CSV_EMBLEM_SKILL_PAGE.csv";
  md.URL_CSV_BEADS_MATTER_EXP_PAGE = "CSV_BEADS_MATTER_EXP_PAGE.csv";
  md.URL_CSV_BEADS_REQ_EXP_PAGE = "CSV_BEADS_REQ_EXP_PAGE.csv";
  md.url_OBJ_RANDOM_VALUE_PAGE = "CSV_OBJ_RANDOM_VALUE_PAGE.csv";
  md.URL_CSV_RES_MAP_INF_PAGE = "CSV_RES_MAP_INF_PAGE.csv";
  md.url_RES_PROPTYPE_PAGE = "CSV_RES_PROPTYPE_PAGE.csv";
  md.URL_CSV_RES_GRADE_PAGE = "CSV_RES_GRADE_PAGE.csv";
  md.url_RES_EFFSKILLIMG_PAGE = "CSV_RES_EFFSKILLIMG_PAGE.csv";
  md.url_EnemyObj = "CSV_ENEMY_OBJ_PAGE.csv";
  md.url_EnemySkill = "CSV_ENEMY_SKILL_PAGE.csv";
}

// The popup is the click target of its own three buttons, so their method names must belong to
// PanelPopup_Login_SF. Both `sys` and `ls` must exist already: the popup is built on the one and
// keeps the other.
PanelPopup_Login_SF* LoginPopup(QV_Scene& scene, QV_PopupSys* sys, QV_Widget_LoadScene* ls) {
  auto* p = Dress_Popup<PanelPopup_Login_SF>(sys, "PanelPopup_Login");
  QV_GameObject* o = p->GetGameObject();
  p->lb_userID = Dress_Input(scene, "Input_UserID", o);
  p->lb_pass = Dress_Input(scene, "Input_Pass", o);
  p->lb_error_msg = Dress_LocalizedLabel(scene, "Label_Error", o);
  p->loadScene = ls;
  p->bt_login = Button(scene, "BT_Login", o, p, "Req_Login");
  Button(scene, "BT_Signup", o, p, "OnClick_Popup_Signup");
  Button(scene, "BT_Close", o, p, "Close_Self");
  return p;
}

}  // namespace

// Builds in order of need, because later objects take pointers to earlier ones: the table loader
// and the loading panel must exist before the controller, the popup system before the login popup.
Panel_Title_Scene* Build_TitleScene(QV_Scene& scene) {
  // What the controller readies when it wakes: the pools and the sound.
  scene.CreateObject("_QVPoolGlobal")->AddComponent<QVGoPoolName>();
  scene.CreateObject("_QVSoundMng")->AddComponent<QVSoundMng>();
  // The tables' base address is left to the configuration (Panel_Title_Scene::Start).
  auto* md = scene.CreateObject("MD_TemplateInit")->AddComponent<MD_TemplateInit>();
  TableFiles(*md);

  QV_GameObject* ui = scene.CreateObject("UI Root");
  ui->AddComponent<QV_UIRoot>();
  QV_GameObject* cam = scene.CreateObject("Camera", ui);
  cam->AddComponent<QV_Camera>();
  cam->AddComponent<QV_UICamera>();

  QV_PopupSys* sys = Dress_PopupSys(scene, ui);
  QV_GameObject* waiting = Dress_Panel_Waiting(scene, ui);
  QV_Widget_LoadScene* ls = Dress_LoadScene(scene, ui);
  LoginPopup(scene, sys, ls);

  // The controller's fields are the scene's values before it wakes.
  QV_GameObject* panel = scene.CreateObject("Panel_Title", ui);
  // AddComponent on an active object would wake the controller at once, with its handles still
  // empty. Awake passes the waiting overlay on and searches the children for the start button, so
  // both must be in place first.
  panel->SetActive(false);
  auto* t = panel->AddComponent<Panel_Title_Scene>();
  t->md_PrefabInit = md;
  t->loadScene = ls;
  t->sound_PopupClick = {"snd_popup_click", 0.2f};
  t->go_Panel_Waiting = waiting;
  // BT_Start has to be created before the other two buttons: the controller takes the first button
  // among its children as startButton, so with BT_Touch above it the wrong one would be picked.
  Button(scene, "BT_Start", panel, t, "OnClick_Start");
  // Keeps the collider that Button added, so that the controller can switch this touch area off by
  // itself.
  t->coll_bt = Button(scene, "BT_Touch", panel, t, "RefreshAuthInfo")->GetComponent<QV_Collider>();
  Button(scene, "BT_Config", panel, t, "OnClick_Config");
  t->lb_version = Dress_Widget<QV_Widget_Label>(scene, "Label_Version", panel);
  t->lb_version->text = TITLE_APP_VERSION;
  t->lb_state = Dress_LocalizedLabel(scene, "Label_State", panel);
  // Waking comes last; a field assigned below this line would still be empty when Awake runs.
  panel->SetActive(true);
  return t;
}
