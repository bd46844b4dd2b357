#pragma once
// A short animated scene shown inside the UI: a second UI camera draws a mesh, and objects lent
// to it, into a render texture of the UI's design size that a UI texture widget shows. When the
// mesh's clip has played, the lent objects go back under the main UI camera and the view hides.
// One instance per scene (the one Init ran on) answers the static operations.
#include <string>
#include <vector>

#include "engine/QV_Camera.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Media.h"
#include "engine/QV_RenderTexture.h"
#include "engine/QV_Routine.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_Widget_RenderTarget : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<QV_Widget_RenderTarget> g;
  float size_Mesh = 0;               // the mesh's design size in UI units
  QV_Handle<QV_GameObject> go_Mesh;  // with its animation
  std::vector<QV_AnimationClip> aniMesh_list;
  QV_Handle<QV_UICamera> cam_Main;
  QV_Handle<QV_UICamera> cam_Self;  // draws into tex_RT
  QV_Handle<QV_RenderTexture> tex_RT;
  QV_Handle<QV_Widget_Texture> tex_View;
  _QV_GO_FUNC qv_recv_func;                              // end callback of the current play
  std::vector<QV_Handle<QV_GameObject>> list_renderObj;  // lent for the next play
  bool play = false;
  QV_CLONE(QV_Widget_RenderTarget)

  // Becomes the instance; makes the texture (UI design size, 16-bit depth, 32-bit colour) for
  // cam_Self and tex_View, scales the mesh to fill it, and hides the view.
  void Init();
  static void Add_RenderObj(QV_GameObject* go);
  // Plays clip ani_Idx on the mesh with the lent objects under cam_Self, then calls func on
  // recv_go. Ignored while a play runs; an index outside aniMesh_list is logged and ignored.
  static void Play(int ani_Idx, QV_GameObject* recv_go, const std::string& func);

  void OnDestroy() override;

 private:
  // Empty in a copy: only the instance that made its texture frees it.
  struct MadeTexture {
    QV_Handle<QV_RenderTexture> h;
    MadeTexture() = default;
    MadeTexture(const MadeTexture&) {}
    MadeTexture& operator=(const MadeTexture&) { return *this; }
  };

  void Play_Prc(int ani_Idx, QV_GameObject* recv_go, const std::string& func);
  QV_Routine CO_End(float t);
  void End_Play();
  static void ReParent(const std::vector<QV_Handle<QV_GameObject>>& list, QV_UICamera* cam);
  static void ActiveObj(QV_Component* c, bool b);

  MadeTexture made_;
};
