/*
 * Turns one JSON description into pooled object templates: a bullet, one hit effect per listed
 * name, and a mark view. Dress_Bullets drives it all: it finds the Global_MD under the root, reads
 * the description, and creates nothing when either is missing. Templates are looked up by path
 * first, so a later call that finds them leaves their components alone and only sets the
 * references to them again. The results are handed over through Global_MD's fields and the enemy
 * templates it lists.
 */
#include "singleplay/InGame_DressEffects.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_RenderTexture.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Tween.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "singleplay/BulletObj.h"
#include "singleplay/EffMark_View.h"
#include "singleplay/Global_MD.h"
#include "singleplay/Unit_Enemy.h"
#include "singleplay/Unit_Guard.h"
#include "toolkit/QVGoPoolObj.h"
#include "toolkit/QV_ResPoolSys.h"
#include "toolkit/QV_TransUpdate.h"
#include "toolkit/QV_Widget.h"
#include "ui/QV_BattleWidgets.h"
#include "view/DamageAni.h"

namespace {

// The values here are the fallbacks for keys the resource leaves out. The lists fall back to
// empty, and then no hit effects or marks are built.
struct EffectsDesc {
  float time_speed = 0.35f;
  int bullet_w = 24, bullet_h = 24, bullet_pool = 24;
  std::vector<std::string> hit_frames;
  int hit_fps = 20, hit_pool = 8;
  std::vector<std::string> hit_effects;
  float mark_cell = 24, mark_tween = 0.2f;
  std::vector<std::string> marks;
};

// Each number is read with the struct's own value as its default: a "bullet" section holding only
// a width of 32 gives 32 by 24. A missing section reads as an empty object and so takes all its
// defaults. A key that is present with the wrong type, such as a string for a number, throws, and
// the whole description is dropped rather than that one key.
std::optional<EffectsDesc> ReadEffects(const std::string& res) {
  const std::optional<std::string> text = QV_Resources::LoadText(res);
  if (!text) return std::nullopt;
  try {
    const nlohmann::json j = nlohmann::json::parse(*text);
    EffectsDesc d;
    const nlohmann::json b = j.value("bullet", nlohmann::json::object());
    d.time_speed = b.value("time_speed", d.time_speed);
    d.bullet_w = b.value("width", d.bullet_w);
    d.bullet_h = b.value("height", d.bullet_h);
    d.bullet_pool = b.value("pool", d.bullet_pool);
    const nlohmann::json h = j.value("hit_effect", nlohmann::json::object());
    d.hit_frames = h.value("frames", std::vector<std::string>{});
    d.hit_fps = h.value("framesPerSecond", d.hit_fps);
    d.hit_pool = h.value("pool", d.hit_pool);
    d.hit_effects = j.value("hit_effects", std::vector<std::string>{});
    const nlohmann::json m = j.value("mark_view", nlohmann::json::object());
    d.mark_cell = m.value("cell", d.mark_cell);
    d.mark_tween = m.value("tween", d.mark_tween);
    d.marks = j.value("marks", std::vector<std::string>{});
    return d;
  } catch (const std::exception& e) {
    // Only parse and type errors are reported here. A resource that does not load returns above
    // without a message, and the caller's error line covers it.
    QV_Log::Error("Dress_Bullets : " + res + " : " + e.what());
    return std::nullopt;
  }
}

// The template at `path`, made pooled with `count` copies when it is new; `fresh` tells which.
QV_GameObject* PoolTemplate(QV_Scene& scene, const std::string& path, int count, bool& fresh) {
  fresh = false;
  // A template found here keeps the pool size it was made with; `count` has no effect on it.
  if (QV_GameObject* t = scene.FindTemplate(path)) return t;
  fresh = true;
  QV_GameObject* t = scene.CreateTemplate(path);
  t->AddComponent<QVGoPoolObj>()->m_InstCount = count;
  return t;
}

void Dress_Bullet(QV_Scene& scene, Global_MD* gmd, const EffectsDesc& d) {
  bool fresh = false;
  QV_GameObject* t = PoolTemplate(scene, "SinglePlay/BulletObj_Guard", d.bullet_pool, fresh);
  if (fresh) {
    auto* b = t->AddComponent<BulletObj>();
    b->time_speed = d.time_speed;
    auto* pic = t->AddComponent<QV_Widget_Texture>();
    pic->width = d.bullet_w;
    pic->height = d.bullet_h;
    b->uITexture = pic;
  }
  // Set for a reused template as well, since the field belongs to the Global_MD passed in and not
  // to the template.
  gmd->prf_BulletObj_Guard = t;
}

// A sprite animation played once, whose end returns the effect to its pool.
void Dress_HitEffects(QV_Scene& scene, const EffectsDesc& d) {
  for (const std::string& name : d.hit_effects) {
    bool fresh = false;
    QV_GameObject* t = PoolTemplate(scene, "HitEff/" + name, d.hit_pool, fresh);
    // A reused template already carries these components; going on would add a second set.
    if (!fresh) continue;
    auto* spr = t->AddComponent<QV_Widget_Sprite>();
    spr->atlasSprites = d.hit_frames;
    auto* frames = t->AddComponent<QV_Widget_SpriteAnimation>();
    frames->namePrefix = "hit_";
    frames->framesPerSecond = d.hit_fps;
    // The return to the pool hangs on the animation's end, so it must not loop.
    frames->loop = false;
    auto* ani = t->AddComponent<QV_UISprAni>();
    ani->spr = spr;
    ani->spr_ani = frames;
    ani->return_go = t;
  }
}

// One mark per effect name, in a row that closes its gaps; a mark grows in and shrinks out.
QV_GameObject* Dress_MarkView(QV_Scene& scene, const EffectsDesc& d) {
  bool fresh = false;
  QV_GameObject* t = PoolTemplate(scene, "SinglePlay/EffMark_View", 8, fresh);
  if (!fresh) return t;
  auto* view = t->AddComponent<EffMark_View>();
  auto* grid = t->AddComponent<QV_Widget_Grid>();
  grid->cellWidth = d.mark_cell;
  grid->cellHeight = d.mark_cell;
  // Marks start inactive, so the row holds just those switched on: with three marks and only the
  // third active, that one takes the first cell.
  grid->hideInactive = true;
  view->grid = grid;
  for (const std::string& name : d.marks) {
    QV_GameObject* mo = scene.CreateObject(name, t);
    auto* mark = mo->AddComponent<EffMark_View_Obj>();
    auto* icon = mo->AddComponent<QV_Widget_Sprite>();
    icon->spriteName = "mark_" + name;
    mark->lb_count = scene.CreateObject("lb_count", mo)->AddComponent<QV_Widget_Label>();
    auto* tw = mo->AddComponent<QV_TweenScale>();
    tw->from = QV_Vec3::Zero();
    tw->to = QV_Vec3::One();
    tw->duration = d.mark_tween;
    // The tween stays off until a mark is shown or removed; enabled here, it would run without
    // either.
    tw->SetEnabled(false);
    // The method is named by a string, so the compiler does not catch a rename in the mark's
    // class.
    tw->SetOnFinished(QV_CallTarget::Of(mark, "OnEnd_Tween"));
    mark->tw = tw;
    mo->SetActive(false);
  }
  return t;
}

}  // namespace

void Dress_Bullets(QV_Scene& scene, QV_GameObject* root, const std::string& res) {
  Global_MD* gmd = root ? root->GetComponentInChildren<Global_MD>(true) : nullptr;
  const std::optional<EffectsDesc> desc = ReadEffects(res);
  // One message covers both causes. When the JSON was at fault, ReadEffects has already logged the
  // details.
  if (!gmd || !desc) {
    QV_Log::Error("Dress_Bullets : no field manager or no effects description : " + res);
    return;
  }
  // The hit effects are resources by path: the scene needs the resource pool.
  if (!QV_ResPoolSys::g.Get()) scene.CreateObject("_QV_ResPoolSys")->AddComponent<QV_ResPoolSys>();
  Dress_Bullet(scene, gmd, *desc);
  Dress_HitEffects(scene, *desc);
  // The orb flies between slots (a swap skill) with a transform updater.
  if (Unit_Guard* orb = gmd->prf_Unit_Guard.Get(); orb && !orb->qv_TransUpdate.Get()) {
    auto* mover = orb->GetGameObject()->AddComponent<QV_TransUpdate>();
    mover->update_Prc = true;
    // Added switched off, so the orb template does not start out being moved.
    mover->SetEnabled(false);
    orb->qv_TransUpdate = mover;
  }
  // A damage number goes back to its pool when its last tween ends; without that binding every
  // hit would leave one more number behind.
  if (QV_GameObject* dmg = gmd->prf_DamageObj.Get())
    if (DamageAni* ani = dmg->GetComponent<DamageAni>()) {
      QV_Tween* last = QV_Widget::GetLastEnd_Tween(dmg->GetComponentsInChildren<QV_Tween>(true));
      // An end call that is already bound, for example by an earlier run, is left as it is.
      if (last && last->onFinished.empty()) last->SetOnFinished(QV_CallTarget::Of(ani, "Return_Pool"));
    }
  // Returned for a reused template too, so the loop below gives the enemy templates their mark
  // view on each call. They all share this one component, and empty handles in the list are
  // skipped.
  QV_GameObject* marks = Dress_MarkView(scene, *desc);
  for (const auto& h : gmd->lt_prf_Unit_Enemy)
    if (Unit_Enemy* e = h.Get()) e->prf_effMark_View = marks->GetComponent<EffMark_View>();
}
