/*
 * Init publishes the instance in g and must run before the static calls, which otherwise only log
 * an error. Add_RenderObj collects objects, Play_Prc moves them under the second camera, starts
 * the clip and leaves a routine waiting for its length, and End_Play moves them back, hides the
 * view and calls the receiver. The flag play keeps a second play out in between, and the collected
 * list serves one play only.
 */
#include "ui/QV_Widget_RenderTarget.h"

#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"

QV_Handle<QV_Widget_RenderTarget> QV_Widget_RenderTarget::g;

const QV_CallTable& QV_Widget_RenderTarget::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("Init", &QV_Widget_RenderTarget::Init);
  return t;
}

void QV_Widget_RenderTarget::Init() {
  g = this;
  // These sizes serve only while there is no UI root; a root's manual size replaces them.
  int w = static_cast<int>(QV_Widget::UIRoot_qv_width);
  int h = static_cast<int>(QV_Widget::UIRoot_qv_height);
  if (const QV_UIRoot* root = QV_Widget::uiRoot.Get()) {
    w = root->manualWidth;
    h = root->manualHeight;
  }
  // Init can be called by name and so more than once; the texture of the earlier run goes first,
  // or each run would leave one behind.
  QV_RenderTexture::Destroy(made_.h.Get());
  QV_RenderTexture* tex = QV_RenderTexture::Create(w, h, 16, QV_RenderTextureFormat::ARGB32);
  // Freeing goes by made_ and not by tex_RT, which does not tell whether this instance made the
  // texture.
  made_.h = tex;
  tex_RT = tex;
  if (QV_Widget_Texture* view = tex_View.Get()) view->mainTexture = tex;
  if (QV_GameObject* mesh = go_Mesh.Get()) {
    // A size of 1280 x 720 with size_Mesh 10 gives the scale 128 x 72 x 1.
    if (size_Mesh > 0)
      mesh->GetTransform()->SetLocalScale({static_cast<float>(w) / size_Mesh, static_cast<float>(h) / size_Mesh, 1});
    else
      QV_Log::Error("QV_Widget_RenderTarget : Init : size_Mesh <= 0");
  }
  list_renderObj.clear();
  ActiveObj(cam_Self.Get(), false);
  if (QV_UICamera* cs = cam_Self.Get())
    if (QV_Camera* cam = cs->Camera()) cam->targetTexture = tex;
  ActiveObj(tex_View.Get(), false);
}

void QV_Widget_RenderTarget::Add_RenderObj(QV_GameObject* go) {
  QV_Widget_RenderTarget* s = g.Get();
  if (!s) {
    QV_Log::Error("QV_Widget_RenderTarget : Add_RenderObj : g == null");
    return;
  }
  s->list_renderObj.emplace_back(go);
}

void QV_Widget_RenderTarget::Play(int ani_Idx, QV_GameObject* recv_go, const std::string& func) {
  QV_Widget_RenderTarget* s = g.Get();
  if (!s) {
    QV_Log::Error("QV_Widget_RenderTarget : Play : g == null");
    return;
  }
  s->Play_Prc(ani_Idx, recv_go, func);
}

void QV_Widget_RenderTarget::Play_Prc(int ani_Idx, QV_GameObject* recv_go, const std::string& func) {
  if (play) return;
  if (ani_Idx < 0 || ani_Idx >= static_cast<int>(aniMesh_list.size())) {
    QV_Log::Error("QV_Widget_RenderTarget : Play : ani_Idx out of aniMesh_list : " + std::to_string(ani_Idx));
    return;
  }
  // Set only after the index check, so a rejected call does not block later plays.
  play = true;
  QV_GameObject* mesh = go_Mesh.Get();
  const float t =
      QV_Engine::AnimationClip_CrossPlay(mesh ? mesh->GetComponent<QV_Animation>() : nullptr,
                                         aniMesh_list[static_cast<size_t>(ani_Idx)], -1, 1, false, true, false);
  qv_recv_func.Set(recv_go, func);
  ReParent(list_renderObj, cam_Self.Get());
  ActiveObj(cam_Self.Get(), true);
  ActiveObj(tex_View.Get(), true);
  // Without a routine (this object inactive) the play would never end: end it now.
  if (!StartRoutine(CO_End(t), "CO_End")) End_Play();
}

QV_Routine QV_Widget_RenderTarget::CO_End(float t) {
  co_await QV_Wait::Seconds(t);
  End_Play();
}

void QV_Widget_RenderTarget::End_Play() {
  ReParent(list_renderObj, cam_Main.Get());
  list_renderObj.clear();
  ActiveObj(cam_Self.Get(), false);
  ActiveObj(tex_View.Get(), false);
  // Dropped before the callback, so a receiver that calls Play from inside it is not turned away
  // by the check in Play_Prc.
  play = false;
  qv_recv_func.Func();
}

void QV_Widget_RenderTarget::ReParent(const std::vector<QV_Handle<QV_GameObject>>& list, QV_UICamera* cam) {
  if (!cam) {
    QV_Log::Error("QV_Widget_RenderTarget : no camera to lend the objects to");
    return;
  }
  // An object destroyed while it was lent leaves an empty handle, which is skipped.
  for (const auto& h : list)
    if (QV_GameObject* o = h.Get()) o->GetTransform()->SetParent(cam->GetTransform());
}

void QV_Widget_RenderTarget::ActiveObj(QV_Component* c, bool b) {
  if (c && c->GetGameObject()) c->GetGameObject()->SetActive(b);
}

void QV_Widget_RenderTarget::OnDestroy() {
  // Another instance may have taken g through its own Init; only the current holder clears it.
  if (g.Get() == this) g = nullptr;
  QV_RenderTexture::Destroy(made_.h.Get());
}
