#pragma once
// Render textures (an image of a set size that a camera draws into instead of the screen) and
// the UI widget that shows one. Like materials, render textures are engine objects kept by the
// engine from Create to Destroy and referred to by checked handles. Nothing is drawn: tests read
// which camera targets which texture and which widget shows it.
#include <string>

#include "engine/QV_Handle.h"
#include "engine/QV_Render.h"
#include "engine/QV_Widgets.h"

enum class QV_RenderTextureFormat { ARGB32, ARGBHalf, Depth };

class QV_RenderTexture final : public QV_EngineObject {
 public:
  int width = 0, height = 0;  // pixels
  int depth = 0;              // bits of the depth buffer: 0, 16 or 24
  QV_RenderTextureFormat format = QV_RenderTextureFormat::ARGB32;

  QV_RenderTexture() = default;
  QV_RenderTexture(int w, int h, int depth_bits, QV_RenderTextureFormat f);

  // A texture kept until Destroy; sizes below 0 count as 0.
  static QV_RenderTexture* Create(int w, int h, int depth_bits,
                                  QV_RenderTextureFormat f = QV_RenderTextureFormat::ARGB32);
  // Frees a texture made by Create (handles to it then read nullptr); nothing for others.
  static void Destroy(QV_RenderTexture* t);
};

// A drawn widget showing a texture: a render texture when one is set, else the texture resource.
class QV_Widget_Texture : public QV_Widget_Base {
 public:
  QV_Handle<QV_RenderTexture> mainTexture;
  QV_Texture texture;
  QV_CLONE(QV_Widget_Texture)
};
