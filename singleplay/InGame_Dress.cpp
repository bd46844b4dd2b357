/*
 * Builds the whole battle scene in code from JSON descriptions. ReadScene and ReadPanels first
 * turn the text into plain records, so a faulty scene description is refused before any object
 * exists. Build_InGameScene then creates the objects under one inactive root and hands the records
 * to the Dress_ helpers, each of which makes one piece and links its components. Pieces that point
 * to each other are made in order: the stage, then the grounds with their players, then the
 * panels, waves and manager that refer to them. Activating the root at the end sets it all going.
 */
#include "singleplay/InGame_Dress.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/SF_CSV_Enums.h"
#include "data/client/MD_TemplateInit.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"
#include "singleplay/Ani_BossIntro.h"
#include "singleplay/Area_SlotSet.h"
#include "singleplay/Area_StageGround.h"
#include "singleplay/EffSkill_Objs.h"
#include "singleplay/Global_MD.h"
#include "singleplay/InGame_DressEffects.h"
#include "singleplay/MD_InGameStage.h"
#include "singleplay/Panel_InGame.h"
#include "singleplay/PlayerStage.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "singleplay/WaveInfo.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QVSound.h"
#include "ui/PanelPopup_Lobby_Dress.h"
#include "ui/QV_BattleWidgets.h"
#include "ui/QV_UI_Dress.h"
#include "ui/QV_UI_Small.h"
#include "view/DamageAni.h"
#include "view/QVGoPoolName.h"
#include "view/QV_PathUnit.h"

namespace {

// ---- the scene resource, read once into typed records

using Pts = std::vector<std::array<float, 2>>;

struct MapDesc {
  std::string name;
  Pts path_1, path_2;
};

// The initial values here are what a ground has before ReadGround fills it; that function repeats
// the same defaults for keys the description leaves out, so change both together.
struct GroundDesc {
  std::array<float, 2> position{};
  bool local_Self = false;
  int Life = 3;
  int cost_Fusion = 0;
  int fusion_Per_OtherChange = 0;
  PlayerStage::_DUMMY_PLAY dummy;
};

// Carries a complete table row built from the scene description, so an enemy template has its
// values without an enemy table having been loaded.
struct EnemyDesc {
  std::string name;
  CSV_ENEMY_OBJ csv;
  float radius = 0;
};

struct SceneDesc {
  std::string tables;
  float time_ShowResult = 0;
  std::vector<MapDesc> maps;
  // Board values for a description with no "board" entry: 4 by 4 slots, 100 apart.
  int columns = 4, rows = 4;
  float slot_size = 100;
  GroundDesc player, other;
  std::vector<EnemyDesc> enemies;
};

Pts ReadPts(const nlohmann::json& j) {
  Pts out;
  // at() throws when a point has fewer than two numbers; ReadScene catches it and gives up the
  // whole description.
  for (const auto& p : j) out.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
  return out;
}

GroundDesc ReadGround(const nlohmann::json& j) {
  GroundDesc g;
  const auto pos = j.value("position", std::vector<float>{0, 0});
  // A position with fewer than two numbers is passed over and the ground stays at 0, 0.
  if (pos.size() >= 2) g.position = {pos[0], pos[1]};
  g.local_Self = j.value("local_Self", false);
  g.Life = j.value("Life", 3);
  g.cost_Fusion = j.value("cost_Fusion", 0);
  g.fusion_Per_OtherChange = j.value("fusion_Per_OtherChange", 0);
  if (j.contains("dummy")) {
    const auto& d = j["dummy"];
    g.dummy.play = d.value("play", false);
    g.dummy.Click_Cmd_Timer = d.value("Click_Cmd_Timer", 0.f);
    g.dummy.LevelFusion_Timer = d.value("LevelFusion_Timer", 0.f);
  }
  return g;
}

std::optional<SceneDesc> ReadScene(const std::string& res) {
  const std::optional<std::string> text = QV_Resources::LoadText(res);
  // No message here: the caller logs the missing description.
  if (!text) return std::nullopt;
  try {
    const nlohmann::json j = nlohmann::json::parse(*text);
    SceneDesc d;
    d.tables = j.value("tables", std::string());
    d.time_ShowResult = j.value("time_ShowResult", 0.f);
    // A missing "maps" list means no maps, but a map listed without its name or either path
    // throws.
    for (const auto& m : j.value("maps", nlohmann::json::array()))
      d.maps.push_back({m.at("name").get<std::string>(), ReadPts(m.at("path_1")), ReadPts(m.at("path_2"))});
    if (j.contains("board")) {
      d.columns = j["board"].value("columns", 4);
      d.rows = j["board"].value("rows", 4);
      d.slot_size = j["board"].value("slot_size", 100.f);
    }
    // "grounds" with both "Player" and "Other" is required, since the stage and the wave object
    // are linked to both.
    const auto& grounds = j.at("grounds");
    d.player = ReadGround(grounds.at("Player"));
    d.other = ReadGround(grounds.at("Other"));
    for (const auto& e : j.value("enemies", nlohmann::json::array())) {
      EnemyDesc ed;
      ed.name = e.at("name").get<std::string>();
      // The shown Name falls back to the object name, while Template is always the object name. An
      // entry with just "name": "slime" gets "slime" for both.
      ed.csv.Name = e.value("Name", ed.name);
      ed.csv.Template = ed.name;
      ed.csv.HP = e.value("HP", 0);
      ed.csv.type = SF_ParseEnum<_ENEMY_UNIT_TYPE>(e.value("type", std::string()));
      ed.csv.MOVE_SPEED = e.value("MOVE_SPEED", 0.f);
      ed.csv.Reward_Cost = e.value("Reward_Cost", 0);
      ed.csv.orb_prop_type = SF_ParseEnum<_ORB_PROP_TYPE>(e.value("orb_prop_type", std::string()));
      ed.radius = e.value("radius", 0.f);
      d.enemies.push_back(std::move(ed));
    }
    return d;
  } catch (const std::exception& e) {
    // Covers broken JSON, missing required keys and values of the wrong type alike. The
    // half-filled record is dropped, so a caller gets a full description or none.
    QV_Log::Error("Build_InGameScene : " + res + " : " + e.what());
    return std::nullopt;
  }
}

// ---- pieces

QV_GameObject* Template(QV_Scene& scene, const std::string& path, int count) {
  // Templates outlive one build of the scene: one made earlier is returned as it is and `count` is
  // ignored for it. Callers therefore check for its components before adding them.
  if (QV_GameObject* t = scene.FindTemplate(path)) return t;
  QV_GameObject* t = scene.CreateTemplate(path);
  t->AddComponent<QVGoPoolObj>()->m_InstCount = count;
  return t;
}

QV_PathUnit* Dress_Path(QV_Scene& scene, const std::string& name, QV_GameObject* parent, const Pts& pts) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  // The points are created before anything else is put under the path object, because the second
  // loop fetches them by child index.
  for (size_t i = 0; i < pts.size(); ++i)
    scene.CreateObject("Point_" + std::to_string(i), o)->GetTransform()->SetLocalPosition(QV_Vec3(pts[i][0], pts[i][1], 0));
  auto* p = o->AddComponent<QV_PathUnit>();
  // Point i of the path is child i, in the order of the description; an extra child made earlier
  // would shift them all.
  for (size_t i = 0; i < pts.size(); ++i) p->lt_POINT.push_back({o->GetTransform()->GetChild(i), 0, 0});
  return p;
}

QV_Widget_Label* Label(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  return scene.CreateObject(name, parent)->AddComponent<QV_Widget_Label>();
}

// Makes one side of the field: the ground, its player and the player's board, linked in both
// directions. `inf` is only pointed to, so it must outlive the scene.
Area_StageGround* Dress_Ground(QV_Scene& scene, const std::string& name, QV_GameObject* parent, const GroundDesc& d,
                               const SceneDesc& s, MD_InGameStage* stage, _PLAYER_INF* inf) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  o->GetTransform()->SetLocalPosition(QV_Vec3(d.position[0], d.position[1], 0));
  auto* ground = o->AddComponent<Area_StageGround>();
  ground->inGameStage = stage;
  ground->lb_EnemyRemainCount = Label(scene, "lb_EnemyRemainCount", o);

  QV_GameObject* po = scene.CreateObject("PlayerStage", o);
  auto* p = po->AddComponent<PlayerStage>();
  p->local_Self = d.local_Self;
  p->Life = d.Life;
  p->cost_Fusion = d.cost_Fusion;
  p->fusion_Per_OtherChange = d.fusion_Per_OtherChange;
  p->dummy_play = d.dummy;
  p->playerInf = inf;
  p->stageGround = ground;
  p->lb_PlayerCost = Label(scene, "lb_PlayerCost", po);
  p->lb_TotalHave_Cost = Label(scene, "lb_TotalHave_Cost", po);
  QV_GameObject* lives = scene.CreateObject("LifeGroup", po);
  // One child for each life, so the group always matches the Life value given to the player.
  for (int i = 0; i < d.Life; ++i) scene.CreateObject("Life_" + std::to_string(i), lives);
  p->tr_LifeGroup = lives->GetTransform();
  // The opponent's side gets no summon button. InGame_AutoPlay looks the button up by the name
  // "BT_Summon", so the name must stay the same in both places.
  if (d.local_Self) Dress_Button(scene, "BT_Summon", po, p, "Click_Add_Random_Guard_UI");

  QV_GameObject* bo = scene.CreateObject("SlotSet", po);
  auto* board = bo->AddComponent<Area_SlotSet>();
  board->slot_Size_X = s.columns;
  board->slot_Size_Y = s.rows;
  // Centres the grid on the board. With 4 columns of size 100, x0 is -150 and the columns stand at
  // -150, -50, 50 and 150.
  const float x0 = -(s.columns - 1) * s.slot_size / 2, y0 = -(s.rows - 1) * s.slot_size / 2;
  for (int y = 0; y < s.rows; ++y)
    for (int x = 0; x < s.columns; ++x) {
      // Slots are numbered row by row: x 1, y 2 on a board of 4 columns is slot 9. The loops push
      // them in that same order, so the number is also the index in lt_SLOT.
      QV_GameObject* img = scene.CreateObject("Slot_" + std::to_string(x + y * s.columns), bo);
      img->GetTransform()->SetLocalPosition(QV_Vec3(x0 + x * s.slot_size, y0 + y * s.slot_size, 0));
      Area_SlotSet::_SLOT slot;
      slot.go_chr_img = img;
      board->lt_SLOT.push_back(slot);
    }
  p->slotSet = board;
  ground->player = p;
  return ground;
}

void Dress_Templates(QV_Scene& scene, Global_MD* gmd, const SceneDesc& s) {
  // The orb every summon is cloned from: its drag item, touch area, level label and tween.
  QV_GameObject* orb = Template(scene, "SinglePlay/Unit_Guard", 16);
  // A template kept from an earlier build already has its parts; adding them again would give it
  // two of each.
  if (!orb->GetComponent<Unit_Guard>()) {
    auto* u = orb->AddComponent<Unit_Guard>();
    auto* drag = orb->AddComponent<Drag_GuardSlot>();
    drag->guard = u;
    // Orb and drag item refer to each other, and both sides are set here on the template.
    u->drag_GuardSlot = drag;
    u->coll_drag = orb->AddComponent<QV_BoxCollider>();
    u->tw_Create = orb->AddComponent<QV_TweenScale>();
    u->lb_level = Label(scene, "lb_level", orb);
  }
  gmd->prf_Unit_Guard = orb->GetComponent<Unit_Guard>();

  for (const EnemyDesc& e : s.enemies) {
    QV_GameObject* t = Template(scene, "SinglePlay/" + e.name, 8);
    auto* u = t->GetComponent<Unit_Enemy>();
    if (!u) {
      u = t->AddComponent<Unit_Enemy>();
      u->sph_coll = t->AddComponent<QV_SphereCollider>();
      u->lb_state = Label(scene, "lb_state", t);
    }
    // Written on each build, also for a reused template, so changed values in the description take
    // effect. Both the base row and the working copy start equal.
    u->csv = e.csv;
    u->csv_inst = e.csv;
    u->sph_coll->radius = e.radius;
    // The manager is new in each build and its list starts empty, so a reused template has to be
    // entered again.
    gmd->lt_prf_Unit_Enemy.emplace_back(u);
  }

  // World colliders that follow an enemy or a skill effect.
  for (const char* name : {"noLink_Enemy", "noLink_effobj"}) {
    QV_GameObject* link = Template(scene, std::string("SinglePlay/") + name, 8);
    if (!link->GetComponent<QV_LinkWorld_Coll>()) {
      auto* l = link->AddComponent<QV_LinkWorld_Coll>();
      // The link names its sphere here, which is the one Global_MD resizes when it takes a clone.
      l->sph = link->AddComponent<QV_SphereCollider>();
    }
    (std::string(name) == "noLink_Enemy" ? gmd->prf_noLink_Enemy : gmd->prf_noLink_effobj) = link;
  }

  // A damage number: a label that fades, its DamageAni kept on the template.
  QV_GameObject* dmg = Template(scene, "SinglePlay/DamageObj", 8);
  if (!dmg->GetComponent<DamageAni>()) {
    dmg->AddComponent<DamageAni>();
    // The label sits on a child object, where Inst_DamageObj looks for it and plays its tween:
    // from full to invisible in 0.8 seconds.
    auto* fade = Label(scene, "Label", dmg)->GetGameObject()->AddComponent<QV_TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->duration = 0.8f;
  }
  gmd->prf_DamageObj = dmg;
  gmd->prf_Add_Marble = Template(scene, "SinglePlay/Add_Marble", 4);
}

// ---- the panels: banner, back-to-lobby confirmation and result, from their own resource

struct PanelsDesc {
  float banner_timer = 0.3f;
  int max_comma = 3;
  float wait_page_2 = 1;
  float time_ani_num_add = 0.5f;
  std::vector<Panel_PlayResult::_NUM_ANI_INF> animations;
};

// Unlike the scene description, this one is optional: if it cannot be read an error is logged and
// the panels are built with the default values.
PanelsDesc ReadPanels(const std::string& res) {
  PanelsDesc d;
  const std::optional<std::string> text = QV_Resources::LoadText(res);
  if (!text) {
    QV_Log::Error("Build_InGameScene : no panel description : " + res);
    return d;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(*text);
    if (j.contains("banner")) {
      // The record's own default is passed as the fallback, so a missing key leaves the field
      // unchanged.
      d.banner_timer = j["banner"].value("timer", d.banner_timer);
      d.max_comma = j["banner"].value("max_comma", d.max_comma);
    }
    if (j.contains("result")) {
      const auto& r = j["result"];
      d.wait_page_2 = r.value("wait_page_2", d.wait_page_2);
      d.time_ani_num_add = r.value("time_ani_num_add", d.time_ani_num_add);
      for (const auto& a : r.value("animations", nlohmann::json::array())) {
        Panel_PlayResult::_NUM_ANI_INF n;
        n.Name = a.value("Name", std::string());
        n.start_num = a.value("start_num", 0);
        n.end_num = a.value("end_num", 0);
        n.func_update = a.value("func_update", std::string());
        n.time = a.value("time", 0.f);
        d.animations.push_back(std::move(n));
      }
    }
  } catch (const std::exception& e) {
    QV_Log::Error("Build_InGameScene : " + res + " : " + e.what());
    // Returns a fresh record, not `d`, so values read before the error are not mixed with
    // defaults.
    return PanelsDesc();
  }
  return d;
}

// Both win and lose objects are made here; showing the right one is left to the panel.
Panel_PlayResult::_PLAYER_INF_PART Dress_ResultPart(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  QV_GameObject* o = scene.CreateObject(name, parent);
  Panel_PlayResult::_PLAYER_INF_PART part;
  part.spr_bg = Dress_Widget<QV_Widget_Sprite>(scene, "spr_bg", o);
  part.obj_win = scene.CreateObject("Win", o);
  part.obj_lose = scene.CreateObject("Lose", o);
  part.uIUserProfileInf = Dress_UIUserProfileInf(scene, o);
  return part;
}

QV_GameObject* Dress_Banner(QV_Scene& scene, QV_GameObject* parent, const PanelsDesc& d) {
  QV_GameObject* o = scene.CreateObject("Panel_InGameSinglePlay", parent);
  // The banner starts hidden and stays so when the root is activated, until it is switched on
  // itself.
  o->SetActive(false);
  auto* b = o->AddComponent<Panel_InGameSinglePlay>();
  b->timer = d.banner_timer;
  b->max_comma = d.max_comma;
  b->lb_msg = Dress_LocalizedLabel(scene, "lb_msg", o);
  return o;
}

Panel_Ingame* Dress_BackLobby(QV_Scene& scene, QV_GameObject* parent, PlayerStage* player) {
  QV_GameObject* o = scene.CreateObject("Panel_Ingame", parent);
  auto* p = o->AddComponent<Panel_Ingame>();
  p->player = player;
  // Handlers are given by name as text, so renaming a method means changing the text here as well;
  // the compiler does not check it.
  Dress_Button(scene, "BT_Lobby", o, p, "OnClick_Lobby");
  QV_GameObject* ask = scene.CreateObject("Panel_BackLobby", o);
  // The question starts hidden. Its two buttons answer to the same panel component as the lobby
  // button, which holds the object in go_panel_BackLobby.
  ask->SetActive(false);
  Dress_Button(scene, "BT_OK", ask, p, "OnClick_Lobby_OK");
  Dress_Button(scene, "BT_Cancel", ask, p, "OnClick_Lobby_Cancel");
  p->go_panel_BackLobby = ask;
  return p;
}

Panel_PlayResult* Dress_Result(QV_Scene& scene, QV_GameObject* parent, const PanelsDesc& d) {
  QV_GameObject* o = scene.CreateObject("Panel_PlayResult", parent);
  o->SetActive(false);
  auto* r = o->AddComponent<Panel_PlayResult>();
  auto* tw = o->AddComponent<QV_TweenValue>();
  // Disabled so that the number tween does not run by itself when the panel appears; the panel
  // holds it in tw_num.
  tw->SetEnabled(false);
  r->tw_num = tw;
  r->wait_page_2 = d.wait_page_2;
  r->time_ani_num_add = d.time_ani_num_add;
  r->lt_NUM_ANI_INF = d.animations;
  r->snd_Result = {"snd_Result", 1};

  QV_GameObject* p1 = scene.CreateObject("Page_1", o);
  r->player_part_1_page_1 = Dress_ResultPart(scene, "Part_1", p1);
  r->player_part_2_page_1 = Dress_ResultPart(scene, "Part_2", p1);
  // The first page comes in two forms: Page_1 with two player parts and this one with a single
  // part. InGame_AutoPlay tells them apart by whether Page_1 is active.
  QV_GameObject* p1s = scene.CreateObject("Page_1_Single", o);
  r->player_part_1_page_1_Single = Dress_ResultPart(scene, "Part_1", p1s);
  QV_GameObject* p2 = scene.CreateObject("Page_2", o);
  r->player_part_1_page_2 = Dress_ResultPart(scene, "Part_1", p2);
  for (QV_GameObject* page : {p1, p1s, p2}) {
    // No page is showing at first. Each has its own stage label, all gathered in one list in the
    // order Page_1, Page_1_Single, Page_2.
    page->SetActive(false);
    r->lt_lb_StageWaveNum.emplace_back(Dress_Widget<QV_Widget_Label>(scene, "lb_StageWaveNum", page));
  }
  r->go_Page_1 = p1;
  r->go_Page_1_Single = p1s;
  r->go_Page_2 = p2;
  r->Label_level_add_point = Dress_Widget<QV_Widget_Label>(scene, "Label_level_add_point", p2);
  r->Label_orb_point = Dress_Widget<QV_Widget_Label>(scene, "Label_orb_point", p2);
  r->Label_orb_add_point = Dress_Widget<QV_Widget_Label>(scene, "Label_orb_add_point", p2);
  r->Label_get_weight_value = Dress_Widget<QV_Widget_Label>(scene, "Label_get_weight_value", p2);
  r->Label_total_weight_value = Dress_Widget<QV_Widget_Label>(scene, "Label_total_weight_value", p2);
  r->Label_my_weighted_ratio = Dress_Widget<QV_Widget_Label>(scene, "Label_my_weighted_ratio", p2);
  r->Label_expectedTqp = Dress_Widget<QV_Widget_Label>(scene, "Label_expectedTqp", p2);
  QV_Widget_Button* check = Dress_Button(scene, "BT_Check", o, r, "OnClick_Check");
  // The collider must be on the button's own object: InGame_AutoPlay gets to the button through
  // coll_bt's object.
  r->coll_bt = check->GetGameObject()->AddComponent<QV_BoxCollider>();
  return r;
}

}  // namespace

// Fills in the address base and file names only; nothing is read until Global_MD::CSV_Load calls
// the loader.
void Fill_TableLoader(MD_TemplateInit& loader, const std::string& base) {
  loader.BASE_url = base;
  loader.url_config = "CSV_CONFIG_PAGE.csv";
  loader.URL_CSV_TICKET_CONFIG_PAGE = "CSV_TICKET_CONFIG_PAGE.csv";
  loader.url_BeadsObj_a = "CSV_BEADS_OBJ_PAGE.csv";
  loader.url_BeadsSkill_a = "CSV_BEADS_SKILL_PAGE.csv";
  loader.url_EMBLEM = "CSV_EMBLEM_PAGE.csv";
  loader.url_EMBLEM_exp = "CSV_EMBLEM_REQ_EXP_PAGE.csv";
  loader.url_EMBLEM_Skill = "CSV_EMBLEM_SKILL_PAGE.csv";
  loader.URL_CSV_BEADS_MATTER_EXP_PAGE = "CSV_BEADS_MATTER_EXP_PAGE.csv";
  loader.URL_CSV_BEADS_REQ_EXP_PAGE = "CSV_BEADS_REQ_EXP_PAGE.csv";
  loader.url_OBJ_RANDOM_VALUE_PAGE = "CSV_OBJ_RANDOM_VALUE_PAGE.csv";
  loader.URL_CSV_RES_MAP_INF_PAGE = "CSV_RES_MAP_INF_PAGE.csv";
  loader.url_RES_PROPTYPE_PAGE = "CSV_RES_PROPTYPE_PAGE.csv";
  loader.URL_CSV_RES_GRADE_PAGE = "CSV_RES_GRADE_PAGE.csv";
  loader.url_RES_EFFSKILLIMG_PAGE = "CSV_RES_EFFSKILLIMG_PAGE.csv";
  loader.url_EnemyObj = "CSV_ENEMY_OBJ_PAGE.csv";
  loader.url_EnemySkill = "CSV_ENEMY_SKILL_PAGE.csv";
}

MD_InGameStage* Build_InGameScene(QV_Scene& scene, const std::string& res) {
  const std::optional<SceneDesc> desc = ReadScene(res);
  // Leaves before the first object is created, so a failed build adds nothing to the scene and the
  // caller gets null.
  if (!desc) {
    QV_Log::Error("Build_InGameScene : no scene description : " + res);
    return nullptr;
  }
  const SceneDesc& s = *desc;
  // Built inactive, woken at the end, so every component wakes with its fields set.
  QV_GameObject* root = scene.CreateObject("InGame");
  root->SetActive(false);

  // Made ahead of the stage, which is given the pool component below.
  auto* pools = scene.CreateObject("_QVPoolGlobal", root)->AddComponent<QVGoPoolName>();
  scene.CreateObject("_QVSoundMng", root)->AddComponent<QVSoundMng>();

  QV_GameObject* stage_o = scene.CreateObject("MD_InGameStage", root);
  auto* stage = stage_o->AddComponent<MD_InGameStage>();
  stage->time_ShowResult = s.time_ShowResult;
  stage->poolName = pools;
  stage->bgm_Game = {"bgm_Game", 60};
  stage->snd_Orb_Attack = {"snd_Orb_Attack", 0.2f};
  stage->snd_Damage_Player = {"snd_Damage_Player", 0.4f};
  stage->snd_RoundStart = {"snd_RoundStart", 1};
  stage->snd_BossIntro = {"snd_BossIntro", 1};
  const PanelsDesc panels = ReadPanels(INGAME_PANELS_RESOURCE);
  // The stage keeps the hidden banner object itself, so it can be reached while inactive.
  stage->panel_InGameSinglePlay = Dress_Banner(scene, root, panels);
  Dress_Button(scene, "BT_Lose", stage_o, stage, "OnClick_Lose");
  Dress_Button(scene, "BT_Retry", stage_o, stage, "OnClick_Retry");
  Dress_Button(scene, "BT_Lobby", stage_o, stage, "OnClick_Lobby");

  QV_GameObject* maps = scene.CreateObject("Maps", root);
  for (const MapDesc& m : s.maps) {
    QV_GameObject* mo = scene.CreateObject(m.name, maps);
    auto* bg = mo->AddComponent<StageBG_Inf>();
    bg->path_1 = Dress_Path(scene, "Path_1", mo, m.path_1);
    bg->path_2 = Dress_Path(scene, "Path_2", mo, m.path_2);
    // Maps enter the list in the order of the description, which is therefore the order of their
    // indexes.
    stage->lt_StageBG_Inf.emplace_back(bg);
  }

  // Both sides go through the same helper; they differ in their description and in the account
  // record they point to. Those records are owned by Account_MD, not by the scene.
  Area_StageGround* pg = Dress_Ground(scene, "StageGround_Player", root, s.player, s, stage, &Account_MD::Player_inf);
  Area_StageGround* og = Dress_Ground(scene, "StageGround_Other", root, s.other, s, stage, &Account_MD::Player_inf_other);
  stage->stageGround_Player = pg;
  stage->stageGround_Other = og;
  // Needs the player made with the ground above, so it cannot move before that call.
  Dress_BackLobby(scene, root, pg->player.Get());
  stage->panel_PlayResult = Dress_Result(scene, root, panels);

  auto* wave = scene.CreateObject("WaveInfo", root)->AddComponent<WaveInfo>();
  wave->md_InGameStage = stage;
  // The player's own ground comes first and the opponent's second.
  wave->lt_Area_StageGround = {pg, og};
  stage->waveInfo = wave;

  QV_GameObject* gmd_o = scene.CreateObject("Global_MD", root);
  auto* loader = gmd_o->AddComponent<MD_TemplateInit>();
  Fill_TableLoader(*loader, s.tables);
  auto* gmd = gmd_o->AddComponent<Global_MD>();
  // Set while the root is still inactive, because Global_MD::Awake loads the tables through these
  // two handles and skips whichever is empty.
  gmd->tableLoader = loader;
  gmd->inGameStage = stage;
  // Clones are parented under these objects at run time: effects under Par_EffObj, and world
  // objects and damage numbers first under Inst_Common_Par.
  gmd->tr_Par_Enemy = scene.CreateObject("Par_Enemy", root)->GetTransform();
  gmd->tr_Par_EffObj = scene.CreateObject("Par_EffObj", root)->GetTransform();
  gmd->tr_Inst_Common_Par = scene.CreateObject("Inst_Common_Par", root)->GetTransform();
  gmd->go_Par_DamageObj = scene.CreateObject("Par_DamageObj", root);
  // Comes after the manager exists, since the templates are entered in its fields and lists.
  Dress_Templates(scene, gmd, s);
  Dress_Bullets(scene, root);
  Dress_Skills(scene, root);
  Dress_WavesAndBoss(scene, root, res);

  root->SetActive(true);
  return stage;
}
