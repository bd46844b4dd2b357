#pragma once
// How renderers are drawn: float or vector values pushed into material properties (optionally
// fed by value tweens), shader and material swaps, a tweened shader colour, and two per-frame
// colour sequences (hit flashes) on the game's colour shaders.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "engine/QV_Render.h"
#include "engine/QV_Routine.h"
#include "engine/QV_Tween.h"
#include "engine/QV_Widgets.h"

class QV_ShaderValue : public QV_Component {
 public:
  struct _SHADER_VALUE {
    std::vector<QV_Handle<QV_Material>> mats;
    std::string argName;
    bool use_float = false;
    float val_float = 0;
    bool use_vector4 = false;
    QV_Vec4 val_vector4;
  };
  // How a value tween's current value is read. The float reader takes the engine's counted
  // value tween as it is; the layer that defines the widget value tweens installs its readers.
  static std::function<std::optional<float>(QV_Tween*)> read_TweenFloat;
  static std::function<std::optional<QV_Vec4>(QV_Tween*)> read_TweenVec4;

  std::vector<_SHADER_VALUE> sVals;
  bool use_Update = false;
  QV_Handle<QV_Tween> widget_Tweener_float;
  QV_Handle<QV_Tween> widget_Tweener_vec4;
  QV_CLONE(QV_ShaderValue)

  void UpdateShaderVal();
  void Update() override;
};

class QV_ShaderChange : public QV_Component {
 public:
  QV_Handle<QV_GameObject> go;
  std::string name_shader;
  QV_Handle<QV_Material> mat;
  QV_CLONE(QV_ShaderChange)

  // Every material of every renderer under `go` (active ones) gets the shader of that name.
  static void ChangeShader(QV_GameObject* go, const std::string& tar_shader);
  // Every renderer under `go` (active ones) gets a material list of `tar_mat` alone.
  static void ChangeMaterial(QV_GameObject* go, QV_Material* tar_mat);
  void _ChangeShader() { ChangeShader(go.Get(), name_shader); }
  void _ChangeMaterial() { ChangeMaterial(go.Get(), mat.Get()); }
};

class QV_Shader_Color_Tween : public QV_Component {
 public:
  struct _RD_Tween {
    std::string propName;
    QV_Color init_color;
    QV_Handle<QV_TweenColor> tw_color;
    QV_Handle<QV_Renderer> rd;
    // Widgets of this engine draw without a material: a widget's colour is not written.
    QV_Handle<QV_Widget_Base> wd;
    QV_Handle<QV_Material> mat;
  };
  std::vector<_RD_Tween> _rd_tweens;
  bool first_tween_end_stop = false;
  bool play = false;
  QV_CALL_TABLE()
  QV_CLONE(QV_Shader_Color_Tween)

  void Init();
  void Start_Tween();
  void Stop();
  // Every entry's `mat`.
  void SetMaterial(QV_Material* m);
  void OnStartInstQV() {}
  void Update() override;

 private:
  void Write(const _RD_Tween& e, QV_Color c) const;
  QV_Routine CO_StopAfter(float seconds);
};

class QVTexColor : public QV_Component {
 public:
  struct _QVTexColor_Order_Q {
    QV_Color col_add;
    QV_Color col_mul;
  };
  static std::string shader_QVTexColor;

  bool changeShader = false;
  std::vector<QV_Handle<QV_Renderer>> rds;
  std::vector<std::string> list_rds_src_Shader;
  int idx_order = -1;
  std::vector<_QVTexColor_Order_Q> list_order_q;
  QV_Color init_Color_Add = {0, 0, 0, 1};
  QV_Color init_Color_Mul = {1, 1, 1, 1};
  QV_CLONE(QVTexColor)

  // Loads "Custom/QVColAddmul_MoDf" (an error line when the package lacks it).
  static void Init_Load_Shader();
  void Awake() override;
  void Init();
  void Init_Color();
  void Favorites_ColorAni();
  void Start_Color();
  void SetColor_Add(QV_Color c);
  void SetColor_Mul(QV_Color c);
  void Update() override;

 private:
  void Record_Shaders();
};

class QV2XColorMulty : public QV_Component {
 public:
  QV_Handle<QV_Renderer> rd;
  QV_Handle<QV_Material> mat_src;
  QV_Handle<QV_Material> mat_qvcm;
  std::vector<QV_Color> list_color_q;
  int frame = 0;
  QV_CLONE(QV2XColorMulty)

  void Awake() override;
  void OnDestroy() override;
  void Start_ColorQ();
  void Update() override;
};
