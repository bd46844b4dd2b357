// Renderers, materials and animation clips of the engine helpers.
#include <algorithm>
#include <cmath>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Media.h"
#include "engine/QV_Render.h"
#include "toolkit/QV_Engine.h"

namespace {

// The skinned-mesh renderers of the object and its active descendants, then the mesh renderers.
std::vector<QV_Renderer*> MeshRenderers(QV_GameObject* go) {
  std::vector<QV_Renderer*> out;
  // Gives an empty list for no object, so the callers can loop over the result without a null
  // check of their own.
  if (!go) return out;
  for (QV_SkinnedMeshRenderer* r : go->GetComponentsInChildren<QV_SkinnedMeshRenderer>()) out.push_back(r);
  for (QV_MeshRenderer* r : go->GetComponentsInChildren<QV_MeshRenderer>()) out.push_back(r);
  return out;
}

void SetMainTex(QV_Renderer* rd, const QV_Texture& tex) {
  if (QV_Material* m = rd ? rd->material() : nullptr) m->SetTexture("_MainTex", tex);
}

// The combined case is tested first, because either single-flag branch would otherwise catch it
// and drop the other flag.
void PlayState(QV_Animation& ani, std::string_view name, bool cross, bool queue) {
  if (queue && cross)
    ani.CrossFadeQueued(name);
  else if (queue)
    ani.PlayQueued(name);
  else if (cross)
    ani.CrossFade(name);
  else
    ani.Play(name);
}

}  // namespace

bool QV_Engine::SetAnit_LayerName(QV_Animator* anit, std::string_view layer, float weight) {
  if (!anit) return false;
  const int i = anit->GetLayerIndex(layer);
  if (i < 0) return false;
  anit->SetLayerWeight(i, weight);
  return true;
}

void QV_Engine::ObjRenderShowHide(QV_GameObject* go, bool bFlag) {
  for (QV_Renderer* rd : MeshRenderers(go)) rd->SetEnabled(bFlag);
}

void QV_Engine::ObjTextureChange(QV_GameObject* go, const QV_Texture& tex, std::string_view meshName) {
  for (QV_Renderer* rd : MeshRenderers(go))
    if (meshName.empty() || rd->GetGameObject()->name == meshName) SetMainTex(rd, tex);
}

void QV_Engine::ObjTextureChange(const std::vector<QV_Renderer*>& rd_list, const QV_Texture& tex) {
  for (QV_Renderer* rd : rd_list) SetMainTex(rd, tex);
}

void QV_Engine::SetColor_Shader(QV_Material* mat, QV_Color col, std::string_view param_name) {
  if (!mat) return;
  mat->SetColor(param_name.empty() ? std::string_view("_MainColor") : param_name, col);
}

void QV_Engine::SetRender_RenderQ(QV_GameObject* go, int rdq) {
  if (!go) return;
  // Searching by the base class also reaches renderers that MeshRenderers leaves out, which is why
  // that helper is not used here.
  for (QV_Renderer* rd : go->GetComponentsInChildren<QV_Renderer>())
    if (QV_Material* m = rd->material()) m->renderQueue = rdq;
}

float QV_Engine::ObjColorLerpTime(QV_GameObject* go, float cur, float total, QV_Color col) {
  // Ends the countdown: once a step has returned a negative value, passing it back stops here and
  // leaves the colours alone. NaN needs its own test, since NaN < 0 is false.
  if (cur < 0 || std::isnan(cur)) return -1;
  cur -= static_cast<float>(QV_Time::DeltaTime());
  float k = 1;
  // A flash with no length is over at once; its colour never divides by it.
  if (cur >= 0 && total > 0) k = std::clamp(1 - cur / total, 0.0f, 1.0f);
  // An infinite cur over an infinite total gives NaN, which clamp lets through; it becomes the
  // finished colour instead of reaching the materials.
  if (!std::isfinite(k)) k = 1;
  // With total 2 and cur 0.5 after the step, k is 0.75, and a channel of 0.2 becomes 0.2 + 0.8 x
  // 0.75 = 0.8. Alpha moves towards 1 in the same way.
  const QV_Color c(col.r + (1 - col.r) * k, col.g + (1 - col.g) * k, col.b + (1 - col.b) * k, col.a + (1 - col.a) * k);
  // Without an object the list is empty, but the countdown still runs and is returned.
  for (QV_Renderer* rd : MeshRenderers(go))
    if (QV_Material* m = rd->material()) m->SetColor("_Color", c);
  return cur;
}

float QV_Engine::AnimationClip_CrossPlay(QV_Animation* ani, std::string_view ani_name, float speed, float play_range,
                                         bool no_play, bool cross, bool queue) {
  if (!ani || ani_name.empty()) return -1;
  QV_AnimState* st = ani->FindState(ani_name);
  if (!st) return -1;
  // The new speed stays in the state after this call, and the result below reads it back. The sign
  // is kept: length 2, speed -1 and play_range 1 return -2.
  if (speed > -999 && std::isfinite(speed)) st->speed = speed;
  if (!no_play) PlayState(*ani, ani_name, cross, queue);
  return st->length() * st->speed * play_range;
}

float QV_Engine::AnimationClip_CrossPlay(QV_Animation* ani, const QV_AnimationClip& clip, float speed,
                                         float play_range, bool no_play, bool cross, bool queue) {
  if (!ani || !clip.IsSet()) return -1;
  if (QV_AnimState* st = ani->FindState(clip.name)) {
    // Here 0 and negative speeds mean "use the state's own". Passing 0 with a state speed of -2,
    // clip length 3 and play_range 0.5 returns |-2 x 3 x 0.5| = 3. Without a state, the speed
    // passed in goes into the result unchanged.
    if (speed > 0 && std::isfinite(speed))
      st->speed = speed;
    else
      speed = st->speed;
  }
  if (!no_play) PlayState(*ani, clip.name, cross, queue);
  return std::fabs(speed * clip.length * play_range);
}

void QV_Engine::AnimatorPlay_TotalTimeSpeed(QV_Animator* anit, const QV_AnimationClip& clip,
                                            std::string_view state_name, std::string_view para_name, float playTime) {
  if (!anit || !clip.IsSet()) return;
  // A clip length of 3 and a playTime of 1.5 give 2. If the rate is not finite, the parameter
  // keeps its former value and the state still plays.
  const float rate = clip.length / playTime;
  if (std::isfinite(rate)) anit->SetFloat(para_name, rate);
  anit->Play(state_name);
}

float QV_Engine::GetTime_AniClip(QV_Animation* ani, const QV_AnimationClip& clip) {
  if (!ani || !clip.IsSet()) return -1;
  const QV_AnimState* st = ani->FindState(clip.name);
  if (!st) {
    QV_Log::Error("Error!! : GetTime_AniClip : st == null : clip.name : " + clip.name);
    return 0;
  }
  // Only reads the state; a negative state speed gives a negative result, unlike the clip form of
  // AnimationClip_CrossPlay.
  return clip.length * st->speed;
}

void QV_Engine::AnimationClip_Play_Time_Ratio(QV_Animation* ani, const QV_AnimationClip& clip, float time,
                                              float normalize_time, bool cross) {
  if (!ani || !clip.IsSet()) return;
  QV_AnimState* st = ani->FindState(clip.name);
  if (!st) return;
  // A state length of 4, normalize_time 0.5 and time 1 give speed 2: at that rate the first half
  // of the clip, 2 long, lasts 1.
  const float speed = st->length() * normalize_time / time;
  // Written before the play call so that the clip starts at the new speed; when the old speed is
  // kept, the clip still plays.
  if (std::isfinite(speed)) st->speed = speed;
  if (cross)
    ani->CrossFade(clip.name);
  else
    ani->Play(clip.name);
}
