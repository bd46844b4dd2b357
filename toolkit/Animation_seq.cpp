/*
 * Loops a list of textures on the object's material: Start shows one at once, then has NextFrame
 * called by name every 1/fps seconds.
 */
#include "toolkit/Animation_seq.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"

const QV_CallTable& Animation_seq::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("NextFrame", &Animation_seq::NextFrame);
  return t;
}

void Animation_seq::Start() {
  rendererMy = GetComponent<QV_MeshRenderer>();
  // Written as a negation so that a NaN fps is refused too.
  if (frames.empty() || !(fps > 0)) {
    QV_Log::Error("Error! : Animation_seq : no frames or fps <= 0 : " + GetGameObject()->name);
    return;
  }
  NextFrame();
  InvokeRepeating("NextFrame", 1.0 / fps, 1.0 / fps);
}

void Animation_seq::NextFrame() {
  if (frames.empty()) return;
  if (frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) frameIndex = 0;
  QV_MeshRenderer* rd = rendererMy.Get();
  if (QV_Material* m = rd ? rd->sharedMaterial() : nullptr) m->SetTexture("_MainTex", frames[static_cast<size_t>(frameIndex)]);
  // Wraps at the end: three frames give 0, 1, 2, 0. The index advances even when no material was
  // found.
  frameIndex = (frameIndex + 1) % static_cast<int>(frames.size());
}
