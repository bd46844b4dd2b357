/*
 * Runs timed material swaps, scrolls texture offsets, gives renderers a private material copy,
 * builds a quad, and places or scales objects by cell or length. A timed run starts in Start_Mat,
 * which makes and installs the copies; Update then writes the curve's value into whatever the
 * renderers hold and puts the recorded materials back when the curve ends. Material copies belong
 * to the component that made them and are destroyed in its OnDestroy. The geometry classes work
 * directly on their own transform, child objects or mesh filter.
 */
#include "toolkit/QV_TimeMaterial.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Mesh.h"
#include "engine/QV_Render.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"

// ---- _RDS_MAT

void _RDS_MAT::NewInst() {
  // Recording happens once: with the copies installed, a second recording would take them for the
  // renderer's own materials and Change(false) could not bring those back.
  if (!list_mat_tar_inst.empty() || !list_mat_src.empty()) return;
  if (QV_Renderer* r = rd.Get())
    for (QV_Material* m : r->sharedMaterials()) list_mat_src.emplace_back(m);
  for (const QV_Handle<QV_Material>& t : list_mat_tar)
    if (const QV_Material* m = t.Get()) list_mat_tar_inst.emplace_back(QV_Material::Create(*m));
}

void _RDS_MAT::Change(bool b) {
  QV_Renderer* r = rd.Get();
  if (!r) return;
  std::vector<QV_Material*> mats;
  for (const QV_Handle<QV_Material>& h : b ? list_mat_tar_inst : list_mat_src) mats.push_back(h.Get());
  r->SetSharedMaterials(mats);
}

void _RDS_MAT::SetFloat(const std::string& name, float f) {
  // Acts on the materials held right now, so Change(true) has to come first for the value to land
  // on the copies.
  if (QV_Renderer* r = rd.Get())
    for (QV_Material* m : r->sharedMaterials())
      if (m) m->SetFloat(name, f);
}

void _RDS_MAT::FreeInst() {
  for (const QV_Handle<QV_Material>& h : list_mat_tar_inst) QV_Material::Destroy(h.Get());
  list_mat_tar_inst.clear();
}

// ---- QV_TimeMaterial

QV_TimeMaterial::QV_TimeMaterial(const QV_TimeMaterial& o)
    : QV_Component(o), qv_cvtime(o.qv_cvtime), change_MatVal(o.change_MatVal), endFunc(o.endFunc) {
  // Copies and recorded materials are not taken over, since two components would then destroy the
  // same copies. play stays false, so the new component starts idle.
  for (const _RDS_MAT& e : o.list_RDS_MAT) {
    _RDS_MAT c;
    c.rd = e.rd;
    c.list_mat_tar = e.list_mat_tar;
    list_RDS_MAT.push_back(std::move(c));
  }
}

void QV_TimeMaterial::NewInst() {
  for (_RDS_MAT& e : list_RDS_MAT) e.NewInst();
}

void QV_TimeMaterial::Start_Mat() {
  // Has to precede Change(true), which installs whatever copies exist at that moment.
  NewInst();
  play = true;
  qv_cvtime.Start();
  for (_RDS_MAT& e : list_RDS_MAT) e.Change(true);
}

void QV_TimeMaterial::Update() {
  if (!play) return;
  const float v = qv_cvtime.Update();
  for (_RDS_MAT& e : list_RDS_MAT) e.SetFloat(change_MatVal, v);
  // The final value is written before the recorded materials return. play is cleared before
  // endFunc runs, so a callback that calls Start_Mat gets a new run.
  if (qv_cvtime.Check_End()) {
    play = false;
    for (_RDS_MAT& e : list_RDS_MAT) e.Change(false);
    endFunc.Func();
  }
}

void QV_TimeMaterial::OnDestroy() {
  for (_RDS_MAT& e : list_RDS_MAT) e.FreeInst();
}

// ---- QV_UVTexture

void _UVMat::Update_UV(float t) {
  QV_Renderer* r = rd.Get();
  if (!r || !r->sharedMaterial()) return;
  // Computed from total time, not summed per frame, so no error builds up: time_u 0.5 at 3 seconds
  // gives offset 1.5.
  r->material()->SetTextureOffset("_MainTex", {time_u * t, time_v * t});
}

void QV_UVTexture::Update() {
  const float t = static_cast<float>(QV_Time::Time());
  for (_UVMat& e : list_UVMat) e.Update_UV(t);
}

// ---- QV_DymMaterial

void QV_DymMaterial::Awkae() {
  if (init_Awake) Init();
}

void QV_DymMaterial::Init() {
  const QV_Material* src = mat_src.Get();
  // A living copy ends the call, so repeated calls keep it. The listed renderers share that one
  // copy, and a change to it shows on each of them.
  if (!src || mat_new_Inst.Get()) return;
  QV_Material* copy = QV_Material::Create(*src);
  mat_new_Inst = copy;
  for (const QV_Handle<QV_MeshRenderer>& h : meshRd_Change)
    if (QV_MeshRenderer* r = h.Get()) r->SetSharedMaterials({copy});
}

void QV_DymMaterial::OnDestroy() { QV_Material::Destroy(mat_new_Inst.Get()); }

// ---- QV_MeshRect

void QV_MeshRect::Awake() {
  meshFilter = GetComponent<QV_MeshFilter>();
  CreateMesh();
}

void QV_MeshRect::SetPos_CreateMesh(QV_Vec3 p1, QV_Vec3 p2, QV_Vec3 p3, QV_Vec3 p4) {
  pos_arr = {p1, p2, p3, p4};
  CreateMesh();
}

void QV_MeshRect::CreateMesh() {
  if (pos_arr.size() != 4) return;
  QV_MeshFilter* mf = meshFilter.Get();
  if (!mf) {
    QV_Log::Error("QV_MeshRect : no mesh filter : " + GetGameObject()->name);
    return;
  }
  QV_Mesh mesh;
  mesh.vertices = pos_arr;
  // Both triangles share the edge between corners 1 and 2, so corners go in rows: (0,0), (0,1),
  // (1,0), (1,1) fills a square, while outline order would make the triangles overlap.
  mesh.triangles = {0, 1, 2, 1, 3, 2};
  mf->SetMesh(std::move(mesh));
}

// ---- QV_RectLoop_9_Plane

void QV_RectLoop_9_Plane::MakeObj() {
  if (!go_maked.empty()) {
    QV_Log::Error("QV_RectLoop_9_Plane : objects already made : " + GetGameObject()->name);
    return;
  }
  const QV_GameObject* center = go_center.Get();
  if (!center) {
    QV_Log::Error("QV_RectLoop_9_Plane : no go_center : " + GetGameObject()->name);
    return;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const QV_Vec3 places[8] = {{-w, -h, 0}, {0, -h, 0}, {w, -h, 0}, {-w, 0, 0},
                             {w, 0, 0},   {-w, h, 0}, {0, h, 0},  {w, h, 0}};
  for (const QV_Vec3& p : places) {
    QV_GameObject* copy = GetScene()->Instantiate(center, GetTransform());
    if (!copy) continue;
    copy->GetTransform()->SetLocalPosition(p);
    go_maked.emplace_back(copy);
  }
}

namespace {

// Toward zero, range-checked: not a number gives 0, values beyond int range the nearest end.
int64_t TruncI(float v) {
  if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int32_t>::max() : (v < 0 ? std::numeric_limits<int32_t>::min() : 0);
  // Compared as double, which holds the int limits exactly; float would round the upper one to
  // 2147483648.
  const double t = std::trunc(static_cast<double>(v));
  if (t >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (t <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int64_t>(t);
}

// The nearest cell of size `size` to v: half a cell toward v's side, then truncating division.
int32_t Cell(float v, int32_t size) {
  if (size == 0) return 0;
  const int64_t half = std::abs(static_cast<int64_t>(size / 2));
  // With size 10, 7 becomes 12 and gives cell 1, while -4 becomes -9 and gives cell 0. The 64-bit
  // sum leaves room for the half cell near the int limits.
  const int64_t c = TruncI(v) + (v > 0 ? half : -half);
  return static_cast<int32_t>(static_cast<uint32_t>(c / size));
}

}  // namespace

void QV_RectLoop_9_Plane::CalcCood(float x, float y, float z) {
  cood_x = Cell(x, width);
  cood_z = Cell(z, length);
  // y keeps its fraction until after the half cell is added.
  if (height == 0) {
    cood_y = 0;
  } else {
    const float s = static_cast<float>(std::abs(height / 2));
    cood_y = static_cast<int32_t>(static_cast<uint32_t>(TruncI(y + (y > 0 ? s : -s)) / height));
  }
  GetTransform()->SetLocalPosition(GetPosByCood(cood_x, cood_y, cood_z));
}

QV_Vec3 QV_RectLoop_9_Plane::GetPosByCood(int cx, int cy, int cz) const {
  return {static_cast<float>(cx) * static_cast<float>(width), static_cast<float>(cy) * static_cast<float>(height),
          static_cast<float>(cz) * static_cast<float>(length)};
}

// ---- QV_ScaleLength

void QV_ScaleLength::CalcScale(float tar_length) {
  // The finite test also stops an infinite or not-a-number tar_length, leaving the scale and
  // Scl_Cur unchanged. Length_Init 2 with target 5 gives scale 2.5.
  if (Length_Init == 0 || !std::isfinite(tar_length / Length_Init)) {
    QV_Log::Error("QV_ScaleLength : Length_Init is 0 : " + GetGameObject()->name);
    return;
  }
  Scl_Cur = tar_length / Length_Init;
  QV_Transform* tr = GetTransform();
  QV_Vec3 s = tr->LocalScale();
  switch (_axis_cood) {
    case _AXIS_COOD::X: s.x = Scl_Cur; break;
    case _AXIS_COOD::Y: s.y = Scl_Cur; break;
    case _AXIS_COOD::Z: s.z = Scl_Cur; break;
  }
  tr->SetLocalScale(s);
}
