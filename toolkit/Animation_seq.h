#pragma once
// A flip-book: swaps the main texture of the renderer's shared material through its frames at
// a fixed rate, looping, so every renderer sharing that material shows the same frame.
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Render.h"

class Animation_seq : public QV_Component {
 public:
  float fps = 24;
  std::vector<QV_Texture> frames;
  int frameIndex = 0;
  QV_Handle<QV_MeshRenderer> rendererMy;
  QV_CALL_TABLE()
  QV_CLONE(Animation_seq)

  // Takes the renderer, shows the first frame, then repeats every 1 / fps seconds. Without
  // frames or a positive rate it logs an error and stays still.
  void Start() override;
  void NextFrame();
};
