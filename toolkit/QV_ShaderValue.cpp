/*
 * Changes how renderers are drawn by writing floats, vectors, colours, shaders or whole materials
 * to them. The value pusher and the colour tween copy a tween's current value into material
 * properties on update. The two flash components play a colour list one entry per update: a start
 * call resets the index, Update writes and advances, and running past the end brings back the
 * resting look. Targets sit in handles that are looked up at each use, and a missing one is
 * skipped.
 */
#include "toolkit/QV_ShaderValue.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Shader.h"
#include "toolkit/QV_Widget.h"

// ---- QV_ShaderValue

std::function<std::optional<float>(QV_Tween*)> QV_ShaderValue::read_TweenFloat = [](QV_Tween* tw) -> std::optional<float> {
  if (auto* v = dynamic_cast<QV_TweenValue*>(tw)) return v->Value();
  return std::nullopt;
};
std::function<std::optional<QV_Vec4>(QV_Tween*)> QV_ShaderValue::read_TweenVec4;

// One tween reading goes to every entry and replaces its stored value; without a reading the
// stored values are pushed as they stand. The reader is tested as well as the tween, because
// calling an empty std::function throws, and read_TweenVec4 starts empty.
void QV_ShaderValue::UpdateShaderVal() {
  std::optional<float> f;
  std::optional<QV_Vec4> v;
  if (QV_Tween* tw = widget_Tweener_float.Get(); tw && read_TweenFloat) f = read_TweenFloat(tw);
  if (QV_Tween* tw = widget_Tweener_vec4.Get(); tw && read_TweenVec4) v = read_TweenVec4(tw);
  for (_SHADER_VALUE& e : sVals) {
    if (f) e.val_float = *f;
    if (v) e.val_vector4 = *v;
    for (const auto& h : e.mats) {
      QV_Material* m = h.Get();
      if (!m) continue;
      if (e.use_float)
        m->SetFloat(e.argName, e.val_float);
      else if (e.use_vector4)
        m->SetVector(e.argName, e.val_vector4);
    }
  }
}

void QV_ShaderValue::Update() {
  if (use_Update) UpdateShaderVal();
}

// ---- QV_ShaderChange

void QV_ShaderChange::ChangeShader(QV_GameObject* go, const std::string& tar_shader) {
  if (!go) {
    QV_Log::Error("Error!! ChangeShader : go == null ");
    return;
  }
  const std::string shd = QV_Shader::Find(tar_shader);
  // Checked before any material is touched, so an unknown name leaves the current shaders in
  // place.
  if (shd.empty()) {
    QV_Log::Error("Error!! ChangeShader : shd == null : " + tar_shader);
    return;
  }
  for (QV_Renderer* rd : go->GetComponentsInChildren<QV_Renderer>())
    for (QV_Material* m : rd->sharedMaterials())
      if (m) m->shader = shd;
}

void QV_ShaderChange::ChangeMaterial(QV_GameObject* go, QV_Material* tar_mat) {
  if (!go) {
    QV_Log::Error("Error!! ChangeShader : go == null ");
    return;
  }
  if (!tar_mat) {
    QV_Log::Error("Error!! ChangeShader : go == tar_mat ");
    return;
  }
  for (QV_Renderer* rd : go->GetComponentsInChildren<QV_Renderer>()) rd->SetSharedMaterials({tar_mat});
}

// ---- QV_Shader_Color_Tween

const QV_CallTable& QV_Shader_Color_Tween::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnStartInstQV", &QV_Shader_Color_Tween::OnStartInstQV);
  return t;
}

void QV_Shader_Color_Tween::Write(const _RD_Tween& e, QV_Color c) const {
  if (QV_Renderer* rd = e.rd.Get())
    if (QV_Material* m = rd->material()) m->SetColor(e.propName, c);
  if (QV_Material* m = e.mat.Get()) m->SetColor(e.propName, c);
}

void QV_Shader_Color_Tween::Init() {
  // A pending CO_StopAfter is cancelled here; left running, it would stop a tween started after
  // this reset.
  StopAllRoutines();
  play = false;
  for (const _RD_Tween& e : _rd_tweens) {
    Write(e, e.init_color);
    if (QV_TweenColor* tw = e.tw_color.Get()) tw->SetEnabled(false);
  }
}

void QV_Shader_Color_Tween::Start_Tween() {
  play = true;
  for (const _RD_Tween& e : _rd_tweens) QV_Widget::Tween_Start(e.tw_color.Get());
  // Only the first entry's duration counts: with durations of 2 and 5 seconds, all entries stop
  // after 2. A first entry without a tween gives a wait of 0.
  if (first_tween_end_stop && !_rd_tweens.empty()) {
    QV_TweenColor* first = _rd_tweens.front().tw_color.Get();
    StartRoutine(CO_StopAfter(first ? first->duration : 0), "CO_StopAfter");
  }
}

QV_Routine QV_Shader_Color_Tween::CO_StopAfter(float seconds) {
  co_await QV_Wait::Seconds(seconds);
  Stop();
}

void QV_Shader_Color_Tween::Stop() {
  play = false;
  for (const _RD_Tween& e : _rd_tweens)
    if (QV_TweenColor* tw = e.tw_color.Get()) tw->SetEnabled(false);
}

void QV_Shader_Color_Tween::SetMaterial(QV_Material* m) {
  for (_RD_Tween& e : _rd_tweens) e.mat = m;
}

void QV_Shader_Color_Tween::Update() {
  if (!play) return;
  for (const _RD_Tween& e : _rd_tweens)
    if (QV_TweenColor* tw = e.tw_color.Get()) Write(e, tw->Value());
}

// ---- QVTexColor

std::string QVTexColor::shader_QVTexColor;

void QVTexColor::Init_Load_Shader() {
  shader_QVTexColor = QV_Shader::Find("Custom/QVColAddmul_MoDf");
  if (shader_QVTexColor.empty()) QV_Log::Error("Error! : QVTexColor : shader not found : Custom/QVColAddmul_MoDf");
}

void QVTexColor::Awake() { Record_Shaders(); }

// Keeps one slot per renderer, an empty string where there is no material, because Init_Color
// matches the two lists by index.
void QVTexColor::Record_Shaders() {
  if (!changeShader) return;
  list_rds_src_Shader.clear();
  for (const auto& h : rds) {
    QV_Material* m = h ? h->sharedMaterial() : nullptr;
    list_rds_src_Shader.push_back(m ? m->shader : std::string());
  }
}

void QVTexColor::Init() {
  idx_order = -1;
  Init_Color();
}

// Restores either shaders or colours: with changeShader the recorded shaders go back by index, up
// to the shorter of the two lists, and the colour properties are not written.
void QVTexColor::Init_Color() {
  if (changeShader) {
    for (size_t i = 0; i < rds.size() && i < list_rds_src_Shader.size(); ++i)
      if (QV_Renderer* rd = rds[i].Get())
        if (QV_Material* m = rd->material()) m->shader = list_rds_src_Shader[i];
    return;
  }
  for (size_t n = 0; n < list_order_q.size(); ++n) {
    SetColor_Add(init_Color_Add);
    SetColor_Mul(init_Color_Mul);
  }
}

void QVTexColor::Favorites_ColorAni() {
  list_order_q = {{{1, 1, 1, 1}, {1, 1, 1, 1}}, {{0, 0, 0, 1}, {0, 0, 0, 1}}};
}

void QVTexColor::Start_Color() {
  idx_order = 0;
  if (!changeShader) return;
  // Renderers set after the component woke are recorded before their first change.
  if (list_rds_src_Shader.size() != rds.size()) Record_Shaders();
  // The name is shared by all instances, so one successful lookup serves them all; after a failed
  // one it is still empty and the next start tries again.
  if (shader_QVTexColor.empty()) Init_Load_Shader();
  for (const auto& h : rds)
    if (QV_Renderer* rd = h.Get())
      if (QV_Material* m = rd->material()) m->shader = shader_QVTexColor;
}

void QVTexColor::SetColor_Add(QV_Color c) {
  for (const auto& h : rds)
    if (QV_Renderer* rd = h.Get())
      if (QV_Material* m = rd->material()) m->SetColor("_AColor", c);
}

void QVTexColor::SetColor_Mul(QV_Color c) {
  for (const auto& h : rds)
    if (QV_Renderer* rd = h.Get())
      if (QV_Material* m = rd->material()) m->SetColor("_MColor", c);
}

// With two entries, the first two updates after Start_Color write them, leaving idx_order at 2,
// and each later update finds it out of range and calls Init_Color. The same happens at -1, the
// value set by Init.
void QVTexColor::Update() {
  if (list_order_q.empty()) return;
  if (idx_order < 0 || idx_order >= static_cast<int>(list_order_q.size())) {
    Init_Color();
    return;
  }
  const _QVTexColor_Order_Q& q = list_order_q[static_cast<size_t>(idx_order)];
  SetColor_Add(q.col_add);
  SetColor_Mul(q.col_mul);
  idx_order += 1;
}

// ---- QV2XColorMulty

void QV2XColorMulty::Awake() {
  if (!rd) rd = GetComponent<QV_Renderer>();
  if (QV_Renderer* r = rd.Get()) mat_src = r->sharedMaterial();
  // This material belongs to the component and is destroyed in OnDestroy; mat_src is only
  // borrowed.
  mat_qvcm = QV_Material::Create("QV2XColorMulty", "Custom/QV2XColorMulty");
  SetEnabled(false);
}

void QV2XColorMulty::OnDestroy() { QV_Material::Destroy(mat_qvcm.Get()); }

// Calling this during a flash restarts it at frame 0; the test against mat_qvcm keeps the flash
// material from being recorded as the original.
void QV2XColorMulty::Start_ColorQ() {
  if (QV_Renderer* r = rd.Get()) {
    // A renderer set after the component woke: its own material is taken now.
    if (!mat_src && r->sharedMaterial() != mat_qvcm.Get()) mat_src = r->sharedMaterial();
    r->SetSharedMaterial(mat_qvcm.Get());
  }
  frame = 0;
  SetEnabled(true);
}

void QV2XColorMulty::Update() {
  QV_Renderer* r = rd.Get();
  // Past the last colour the source material goes back and the component turns itself off: three
  // colours are written at frames 0 to 2 and the fourth update restores.
  if (frame < 0 || frame >= static_cast<int>(list_color_q.size())) {
    if (r) r->SetSharedMaterial(mat_src.Get());
    SetEnabled(false);
    return;
  }
  if (r)
    if (QV_Material* m = r->sharedMaterial()) m->SetColor("_Color", list_color_q[static_cast<size_t>(frame)]);
  frame += 1;
}
