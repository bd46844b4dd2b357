#pragma once
// Materials and simple geometry: a timed material swap whose float property follows a curve,
// texture offset scrolling, a private material copy, a quad mesh from four corners, a 3 x 3 ring
// of plane copies that follows a point in whole cells, and a scale that matches a length.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_CurveTime.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_Material;
class QV_MeshFilter;
class QV_MeshRenderer;
class QV_Renderer;

struct _RDS_MAT {
  QV_Handle<QV_Renderer> rd;
  std::vector<QV_Handle<QV_Material>> list_mat_src;       // the renderer's own, recorded once
  std::vector<QV_Handle<QV_Material>> list_mat_tar;       // templates of the effect materials
  std::vector<QV_Handle<QV_Material>> list_mat_tar_inst;  // copies of the templates

  // Records the renderer's materials and copies the templates, once.
  void NewInst();
  // The copies (b) or the recorded materials on the renderer.
  void Change(bool b);
  // The float on every material the renderer holds.
  void SetFloat(const std::string& name, float f);
  // Frees the copies.
  void FreeInst();
};

class QV_TimeMaterial : public QV_Component {
 public:
  std::vector<_RDS_MAT> list_RDS_MAT;
  _QV_CurveTime qv_cvtime;
  std::string change_MatVal;  // the float driven by the curve
  _QV_GO_FUNC endFunc;
  bool play = false;

  QV_TimeMaterial() = default;
  // A copy makes its own material copies when it first needs them.
  QV_TimeMaterial(const QV_TimeMaterial& o);
  QV_CLONE(QV_TimeMaterial)

  void NewInst();
  // Makes the copies when they are missing, so a run never starts on an empty material list.
  void Start_Mat();
  void Update() override;
  void OnDestroy() override;
};

struct _UVMat {
  QV_Handle<QV_Renderer> rd;
  float time_u = 0, time_v = 0;  // offset per second of game time

  void Update_UV(float t);
};

class QV_UVTexture : public QV_Component {
 public:
  std::vector<_UVMat> list_UVMat;
  QV_CLONE(QV_UVTexture)

  void Update() override;
};

class QV_DymMaterial : public QV_Component {
 public:
  QV_Handle<QV_Material> mat_src;
  QV_Handle<QV_Material> mat_new_Inst;
  std::vector<QV_Handle<QV_MeshRenderer>> meshRd_Change;
  bool init_Awake = false;

  QV_DymMaterial() = default;
  // A copy makes its own material copy.
  QV_DymMaterial(const QV_DymMaterial& o)
      : QV_Component(o), mat_src(o.mat_src), meshRd_Change(o.meshRd_Change), init_Awake(o.init_Awake) {}
  QV_CLONE(QV_DymMaterial)

  // Init when init_Awake (a plain method: nothing calls it by itself).
  void Awkae();
  void Init();
  void OnDestroy() override;
};

class QV_MeshRect : public QV_Component {
 public:
  std::vector<QV_Vec3> pos_arr = std::vector<QV_Vec3>(4);
  QV_Handle<QV_MeshFilter> meshFilter;
  QV_CLONE(QV_MeshRect)

  void Awake() override;
  void SetPos_CreateMesh(QV_Vec3 p1, QV_Vec3 p2, QV_Vec3 p3, QV_Vec3 p4);
  // Two triangles (0, 1, 2) and (1, 3, 2) over exactly four corners; nothing otherwise.
  void CreateMesh();
};

class QV_RectLoop_9_Plane : public QV_Component {
 public:
  QV_Handle<QV_GameObject> go_center;
  int width = 0, height = 0, length = 0;
  std::vector<QV_Handle<QV_GameObject>> go_maked;
  int cood_x = 0, cood_y = 0, cood_z = 0;

  QV_RectLoop_9_Plane() = default;
  // A copy has copies of its own to make.
  QV_RectLoop_9_Plane(const QV_RectLoop_9_Plane& o)
      : QV_Component(o), go_center(o.go_center), width(o.width), height(o.height), length(o.length) {}
  QV_CLONE(QV_RectLoop_9_Plane)

  void MakeObj();
  void CalcCood(QV_Vec3 v) { CalcCood(v.x, v.y, v.z); }
  // The cell nearest the point on each axis (halves away from zero); a size of 0 gives cell 0.
  void CalcCood(float x, float y, float z);
  QV_Vec3 GetPosByCood(int cx, int cy, int cz) const;
};

enum class _AXIS_COOD { X = 0, Y = 1, Z = 2 };

class QV_ScaleLength : public QV_Component {
 public:
  _AXIS_COOD _axis_cood = _AXIS_COOD::X;
  float Length_Init = 0;  // the length at scale 1
  float Scl_Cur = 1;
  QV_CLONE(QV_ScaleLength)

  void CalcScale(float tar_length);
};
