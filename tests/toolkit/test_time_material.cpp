// The timed material run (copies on the renderer while it plays, the recorded materials back and
// one end call after it, copies made on demand), UV scroll, the private material copy, the quad
// mesh's vertex and index lists, the nine-cell plane ring's copies and cells, and the scale by
// length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Mesh.h"
#include "engine/QV_Render.h"
#include "toolkit/QV_TimeMaterial.h"

namespace {

// Counts how often the end call of a timed run arrives, so the test can tell one call from none or
// several.
class MatEnd : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(MatEnd)
  int ends = 0;
  void OnMatEnd() { ++ends; }
};

// Built once and chained to the table of the base class. The end call finds the method by this
// text, so it must match the name given to endFunc.
const QV_CallTable& MatEnd::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable()).Method("OnMatEnd", &MatEnd::OnMatEnd);
  return t;
}

class Materials : public ::testing::Test {
 protected:
  // Destroys only the materials made through Mat. Copies made by the components are left out
  // because those components destroy them themselves.
  void TearDown() override {
    for (QV_Material* m : made) QV_Material::Destroy(m);
  }
  QV_Material* Mat(const char* name) {
    QV_Material* m = QV_Material::Create(name, "Custom/Effect");
    made.push_back(m);
    return m;
  }
  QV_MainLoop loop;
  std::vector<QV_Material*> made;
};

TEST_F(Materials, TimedRunSwapsToCopiesAndRestoresTheRecordedMaterials) {
  // Whether the scene set-up made the copies first or not, the run is the same.
  for (bool newinst_first : {true, false}) {
    SCOPED_TRACE(newinst_first);
    QV_Material* a = Mat("a");
    QV_Material* b = Mat("b");
    QV_Material* fx = Mat("fx");
    QV_GameObject* o = loop.Scene().CreateObject("body");
    auto* rd = o->AddComponent<QV_MeshRenderer>();
    // Two materials against one target, so the restore has to bring back the recorded list and not
    // just swap entry by entry.
    rd->SetSharedMaterials({a, b});
    auto* end = o->AddComponent<MatEnd>();
    auto* tm = o->AddComponent<QV_TimeMaterial>();
    _RDS_MAT e;
    e.rd = rd;
    e.list_mat_tar = {fx};
    tm->list_RDS_MAT.push_back(e);
    // A straight line from 0 to 1 over a time of 1, so the value written equals the seconds
    // played.
    tm->qv_cvtime.cv = QV_AnimationCurve::Linear(0, 0, 1, 1);
    tm->qv_cvtime.time = 1;
    tm->change_MatVal = "_Dissolve";
    tm->endFunc.Set(o, "OnMatEnd");
    if (newinst_first) {
      tm->NewInst();
      tm->NewInst();  // once only
    }
    // Records the renderer's materials, makes the copies if NewInst has not run, and puts the
    // copies on the renderer.
    tm->Start_Mat();
    ASSERT_EQ(tm->list_RDS_MAT[0].list_mat_tar_inst.size(), 1u);
    ASSERT_EQ(tm->list_RDS_MAT[0].list_mat_src.size(), 2u);
    QV_Material* copy = tm->list_RDS_MAT[0].list_mat_tar_inst[0].Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, fx);
    EXPECT_EQ(copy->shader, "Custom/Effect");
    EXPECT_EQ(rd->sharedMaterials(), std::vector<QV_Material*>{copy});
    const float values[] = {0.25f, 0.5f, 0.75f};
    for (float v : values) {
      loop.Step(0.25);
      EXPECT_NEAR(copy->GetFloat("_Dissolve"), v, 1e-4f);
    }
    EXPECT_EQ(end->ends, 0);
    // The fourth step reaches 1.0 and ends the run: the recorded materials return and the end call
    // is made in the same frame.
    loop.Step(0.25);
    EXPECT_FALSE(tm->play);
    EXPECT_EQ(rd->sharedMaterials(), (std::vector<QV_Material*>{a, b}));
    EXPECT_FALSE(a->HasFloat("_Dissolve"));
    EXPECT_FALSE(fx->HasFloat("_Dissolve"));  // the template is never written
    // Further frames after the end must not repeat the call.
    loop.StepFrames(3, 0.25);
    EXPECT_EQ(end->ends, 1);
    // A second run uses the same copy.
    tm->Start_Mat();
    EXPECT_EQ(rd->sharedMaterials(), std::vector<QV_Material*>{copy});
    // The copies go with the component.
    const QV_Handle<QV_Material> kept(copy);
    loop.Scene().DestroyImmediate(o);
    EXPECT_EQ(kept.Get(), nullptr);
  }
}

TEST_F(Materials, UVScrollPrivateCopyAndDynamicMaterial) {
  QV_Material* base = Mat("base");
  QV_GameObject* o = loop.Scene().CreateObject("water");
  auto* rd = o->AddComponent<QV_MeshRenderer>();
  rd->SetSharedMaterial(base);
  auto* bare = loop.Scene().CreateObject("bare")->AddComponent<QV_MeshRenderer>();
  auto* uv = o->AddComponent<QV_UVTexture>();
  uv->list_UVMat.push_back({rd, 0.5f, -2});
  uv->list_UVMat.push_back({bare, 1, 1});  // no material: left alone
  // Two seconds in all: 0.5 * 2 = 1 and -2 * 2 = -4.
  loop.StepFrames(4, 0.5);
  const QV_Vec2 off = rd->material()->GetTextureOffset("_MainTex");
  EXPECT_NEAR(off.x, 1, 1e-4f);
  EXPECT_NEAR(off.y, -4, 1e-4f);
  EXPECT_EQ(base->GetTextureOffset("_MainTex"), QV_Vec2(0, 0));  // the shared one is not scrolled
  EXPECT_EQ(bare->MaterialCount(), 0u);

  auto* dm = o->AddComponent<QV_DymMaterial>();
  auto* r1 = loop.Scene().CreateObject("r1")->AddComponent<QV_MeshRenderer>();
  auto* r2 = loop.Scene().CreateObject("r2")->AddComponent<QV_MeshRenderer>();
  // One renderer starts with no material and the other with two; both have to end with a list
  // holding just the copy.
  r2->SetSharedMaterials({base, base});
  dm->meshRd_Change = {r1, r2};
  // Does nothing while init_Awake is off, whereas Init called directly depends only on having a
  // source.
  dm->Awkae();  // init_Awake off
  EXPECT_EQ(dm->mat_new_Inst.Get(), nullptr);
  dm->Init();  // no source
  EXPECT_EQ(dm->mat_new_Inst.Get(), nullptr);
  dm->mat_src = base;
  dm->init_Awake = true;
  dm->Awkae();
  QV_Material* copy = dm->mat_new_Inst.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, base);
  EXPECT_EQ(r1->sharedMaterials(), std::vector<QV_Material*>{copy});
  EXPECT_EQ(r2->sharedMaterials(), std::vector<QV_Material*>{copy});
  // A second call keeps the first copy, so renderers that already use it stay valid.
  dm->Init();
  EXPECT_EQ(dm->mat_new_Inst.Get(), copy);
  loop.Scene().DestroyImmediate(o);
  EXPECT_EQ(r1->sharedMaterial(), nullptr);  // the copy went with its component
}

TEST(Geometry, QuadMeshFromFourCornersOnly) {
  QV_MainLoop loop;
  QV_GameObject* o = loop.Scene().CreateObject("quad");
  // Added before the QV_MeshRect, which looks for it and builds its mesh on creation.
  auto* mf = o->AddComponent<QV_MeshFilter>();
  auto* mr = o->AddComponent<QV_MeshRect>();
  EXPECT_EQ(mr->meshFilter.Get(), mf);
  ASSERT_TRUE(mf->hasMesh);  // built when created, on the four default corners
  EXPECT_EQ(mf->mesh.vertices, std::vector<QV_Vec3>(4));
  mr->SetPos_CreateMesh({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0});
  EXPECT_EQ(mf->mesh.vertices, (std::vector<QV_Vec3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
  // The two triangles share the edge from 1 to 2 and run the same way round, so both face the same
  // side.
  EXPECT_EQ(mf->mesh.triangles, (std::vector<int>{0, 1, 2, 1, 3, 2}));
  // Three corners are not enough for a quad, so the mesh built before is kept.
  mr->pos_arr = {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}};
  mr->CreateMesh();
  EXPECT_EQ(mf->mesh.vertices[0], QV_Vec3(0, 0, 0));  // unchanged
}

TEST(Geometry, PlaneRingCopiesOnceAndFollowsInWholeCells) {
  QV_MainLoop loop;
  QV_LogCapture log;
  QV_GameObject* tile = loop.Scene().CreateObject("tile");
  QV_GameObject* o = loop.Scene().CreateObject("ring");
  auto* ring = o->AddComponent<QV_RectLoop_9_Plane>();
  ring->go_center = tile;
  ring->width = 10;
  ring->height = 20;
  ring->length = 4;
  ring->MakeObj();
  // Adds nothing and logs an error with the object's name; the count stays at 8.
  ring->MakeObj();
  ASSERT_EQ(ring->go_maked.size(), 8u);
  EXPECT_EQ(o->GetTransform()->ChildCount(), 8u);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "ring"));
  // Row by row from -height to height, with x running fastest and the middle cell left out for the
  // centre tile. The length of 4 plays no part in the placing.
  const QV_Vec3 places[8] = {{-10, -20, 0}, {0, -20, 0}, {10, -20, 0}, {-10, 0, 0},
                             {10, 0, 0},    {-10, 20, 0}, {0, 20, 0},  {10, 20, 0}};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(ring->go_maked[i].Get()->GetTransform()->LocalPosition(), places[i]);

  struct Case {
    int w, h, l;
    QV_Vec3 p;
    int cx, cy, cz;
  };
  // Cells are centred on multiples of the size, and a half goes away from zero: 25 gives 3 and -25
  // gives -3, while 24.9 stays at 2. A size of 0 gives cell 0 instead of a division.
  const Case cases[] = {
      {10, 10, 10, {4, 4, 4}, 0, 0, 0},      {10, 10, 10, {6, 6, 6}, 1, 1, 1},
      {10, 10, 10, {-6, -6, -6}, -1, -1, -1}, {10, 10, 10, {-7, -4, -4}, -1, 0, 0},
      {10, 10, 10, {24.9f, 25, -25}, 2, 3, -3}, {0, 0, 0, {100, 100, 100}, 0, 0, 0},
      {10, 10, 10, {1e30f, -1e30f, 0}, 214748365, -214748364, 0},  // held at the int range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << "," << c.p.z);
    ring->width = c.w;
    ring->height = c.h;
    ring->length = c.l;
    ring->CalcCood(c.p);
    EXPECT_EQ(ring->cood_x, c.cx);
    EXPECT_EQ(ring->cood_y, c.cy);
    EXPECT_EQ(ring->cood_z, c.cz);
    // The ring is moved to the position of its cell, not to the point passed in, so it stays put
    // until the point enters another cell.
    EXPECT_EQ(o->GetTransform()->LocalPosition(), ring->GetPosByCood(c.cx, c.cy, c.cz));
  }
}

TEST(Geometry, ScaleByLengthOnOneAxis) {
  QV_MainLoop loop;
  QV_LogCapture log;
  auto* sl = loop.Scene().CreateObject("beam")->AddComponent<QV_ScaleLength>();
  QV_Transform* tr = sl->GetTransform();
  tr->SetLocalScale({3, 3, 3});
  sl->_axis_cood = _AXIS_COOD::Y;
  sl->Length_Init = 2;
  // The factor 5 / 2 = 2.5 replaces the scale on the chosen axis rather than multiplying the 3
  // already there; x and z are kept.
  sl->CalcScale(5);
  EXPECT_EQ(tr->LocalScale(), QV_Vec3(3, 2.5f, 3));
  EXPECT_EQ(sl->Scl_Cur, 2.5f);
  // No factor can be formed from a length of 0, so an error naming the object is logged and the
  // last scale stays.
  sl->Length_Init = 0;
  sl->CalcScale(5);
  EXPECT_EQ(tr->LocalScale(), QV_Vec3(3, 2.5f, 3));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "beam"));
}

}  // namespace
