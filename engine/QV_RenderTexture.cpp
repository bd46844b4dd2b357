/*
 * Creates render textures and keeps them in one process-wide list that owns them until Destroy
 * erases their entry.
 */
#include "engine/QV_RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Never destroyed: engine objects in statics may outlive any ordinary static.
std::vector<std::unique_ptr<QV_RenderTexture>>& store() {
  static auto* s = new std::vector<std::unique_ptr<QV_RenderTexture>>;
  return *s;
}

}  // namespace

// Negative sizes become 0, so -5 by 64 is stored as 0 by 64; depth_bits is kept as given.
QV_RenderTexture::QV_RenderTexture(int w, int h, int depth_bits, QV_RenderTextureFormat f)
    : width(std::max(w, 0)), height(std::max(h, 0)), depth(depth_bits), format(f) {}

QV_RenderTexture* QV_RenderTexture::Create(int w, int h, int depth_bits, QV_RenderTextureFormat f) {
  store().push_back(std::make_unique<QV_RenderTexture>(w, h, depth_bits, f));
  return store().back().get();
}

void QV_RenderTexture::Destroy(QV_RenderTexture* t) {
  if (!t) return;
  // A texture that is not in the list matches nothing and is left alone.
  std::erase_if(store(), [t](const std::unique_ptr<QV_RenderTexture>& p) { return p.get() == t; });
}
