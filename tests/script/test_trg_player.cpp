// Trigger players with layers and modes: the default layer, layers by name, the weighted
// hand-over when a unit ends, and switches and stops that leave no second mode running.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Random.h"
#include "trg_builder.h"

using namespace trg_test;

namespace {

constexpr double kFrame = 1.0 / 60;

// Notes the argument values pushed into it.
class ArgAction : public RecAction {
 public:
  QV_CLONE(ArgAction)
  void SetValue(const std::string& n, int32_t v) override { rec->push_back("int " + n + "=" + std::to_string(v)); }
  void SetValue(const std::string& n, float v) override { rec->push_back("float " + n + "=" + std::to_string(v)); }
  void SetValue(const std::string& n, const std::string& v) override { rec->push_back("text " + n + "=" + v); }
  using RecAction::SetValue;
};

size_t Count(const Record& rec, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(rec.begin(), rec.end(), [&](const std::string& s) { return s.starts_with(prefix); }));
}

TEST(TrgPlayer, DefaultLayerPushesArgumentsAndStartsItsFirstMode) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  auto* main = b.Layer("Layer_Main");
  auto* m1 = b.Mode(main, "M1");
  auto* m2 = b.Mode(main, "M2");
  auto* s1 = b.ActPlayer("S1", m1->GetGameObject());
  auto* arg = b.Act<ArgAction>(s1, "Arg", -1);
  b.Act(b.ActPlayer("S2", m2->GetGameObject()), "B", -1);
  auto* alt = b.Layer("Layer_Alt");
  auto* m3 = b.Mode(alt, "M3");
  auto* s3 = b.ActPlayer("S3", m3->GetGameObject());
  b.Act(s3, "C", -1);
  // Entered float first; the ints still come first.
  b.player->argVal.float_list.push_back({arg, "speed", 2.5f});
  b.player->argVal.str_list.push_back({arg, "label", "go"});
  b.player->argVal.int_list.push_back({arg, "count", 3});
  b.Finish();

  EXPECT_EQ(b.player->default_layerMono.Get(), main);
  EXPECT_EQ(main->startMode.Get(), m1);
  EXPECT_EQ(m1->start_Action.Get(), s1);
  ASSERT_TRUE(b.root->SendMessage("Play_DefaultLayer"));  // a scene binding calls it by name
  EXPECT_EQ(b.rec, (Record{"int count=3", "float speed=2.500000", "text label=go"}));
  EXPECT_EQ(b.player->layerMono_cur.Get(), main);
  EXPECT_EQ(main->mode_cur.Get(), m1);
  EXPECT_TRUE(m1->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(m2->GetGameObject()->IsActiveSelf());
  loop.Step(kFrame);
  EXPECT_EQ(b.rec.back(), "Arg f1");

  // By a part of the layer's object name; every layer stops first.
  b.rec.clear();
  b.player->Play_Layer("Alt");
  loop.Step(kFrame);
  EXPECT_EQ(b.rec, (Record{"done S1 f1", "C f2"}));
  EXPECT_EQ(main->mode_cur.Get(), nullptr);
  EXPECT_EQ(alt->mode_cur.Get(), m3);

  {
    QV_LogCapture log;
    b.player->Play_Layer("Nope");
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error! Play_Layer : Script : Nope"));
    EXPECT_FALSE(s3->play);
  }
  // A layer whose object is off does not start.
  alt->GetGameObject()->SetActive(false);
  b.player->Play_Layer("Alt");
  EXPECT_FALSE(s3->play);
  EXPECT_EQ(alt->mode_cur.Get(), nullptr);
}

// One layer whose modes each have one unit; a unit's end hands the layer over.
struct HandOver {
  QV_MainLoop loop;
  TrgBuilder b{loop.Scene()};
  QVTrgLayer_Mono* layer = b.Layer("Layer");
  std::vector<QVTrgMode_Mono*> modes;
  std::vector<RecUnit*> units;

  HandOver(const std::vector<int>& weights, int end_after) {
    layer->endAction_ModeSelect = true;
    for (size_t i = 0; i < weights.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      modes.push_back(b.Mode(layer, "M" + n, weights[i]));
      units.push_back(b.Unit(modes.back(), "U" + n));
      b.Act(units.back(), "A" + n, end_after);
    }
    b.Finish();
  }
  int Running() const {
    return static_cast<int>(std::count_if(units.begin(), units.end(), [](RecUnit* u) { return u->play; }));
  }
};

TEST(TrgPlayer, HandOverLeavesOutTheEndedModeOnlyWhenAsked) {
  struct Case {
    bool noSel_BeforeMode;
    bool restarted;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    HandOver h({10, 0}, 1);
    h.layer->noSel_BeforeMode = c.noSel_BeforeMode;
    h.layer->Start_Layer();
    h.loop.StepFrames(3, kFrame);  // A1 runs on f1, ends on f2
    EXPECT_EQ(h.units[0]->play, c.restarted) << c.noSel_BeforeMode;
    EXPECT_EQ(Count(h.b.rec, "A1 "), c.restarted ? 2u : 1u) << c.noSel_BeforeMode;
    EXPECT_EQ(Count(h.b.rec, "A2 "), 0u);  // weight 0 is never picked
    EXPECT_EQ(h.layer->mode_cur.Get(), h.modes[0]);
  }
}

TEST(TrgPlayer, HandOverPicksModesByWeight) {
  QV_Random::InitState(20261230);
  HandOver h({10, 30, 0}, 1);
  h.layer->Start_Layer();
  h.loop.StepFrames(800, kFrame);  // a unit every second frame
  const size_t n1 = Count(h.b.rec, "A1 "), n2 = Count(h.b.rec, "A2 "), n3 = Count(h.b.rec, "A3 ");
  EXPECT_GE(n1 + n2, 390u);
  EXPECT_EQ(n3, 0u);
  // 3 : 1 by weight, with room for chance.
  EXPECT_GT(n2, 2 * n1);
  EXPECT_LT(n2, 4 * n1);
  EXPECT_EQ(h.Running(), 1);
}

// Ending the old mode's units runs their hand-over; a switch or a stop holds it back, so no
// mode other than the current one is left running.
TEST(TrgPlayer, SwitchAndStopLeaveNoOrphanMode) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    QV_Random::InitState(seed);
    HandOver h({10, 10, 10}, -1);
    h.layer->Start_Layer();
    h.loop.Step(kFrame);
    ASSERT_TRUE(h.units[0]->play);
    h.layer->Start_Mode(h.modes[1]);
    h.loop.Step(kFrame);
    EXPECT_EQ(h.Running(), 1) << seed;
    EXPECT_TRUE(h.units[1]->play) << seed;
    EXPECT_EQ(h.layer->mode_cur.Get(), h.modes[1]);
    EXPECT_FALSE(h.modes[0]->GetGameObject()->IsActiveSelf());

    h.b.player->Stop_AllLayer();
    h.loop.Step(kFrame);
    EXPECT_EQ(h.Running(), 0) << seed;
    EXPECT_EQ(h.layer->mode_cur.Get(), nullptr);
  }
}

// A unit that ends as it starts and hands over to its own mode would do so without end.
TEST(TrgPlayer, ModesThatEndAtOnceStopHandingOver) {
  QV_LogCapture log;
  HandOver h({10}, 0);
  for (auto& a : h.b.player->list_all_action) a->execDirect = true;
  h.layer->Start_Layer();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "modes hand over without end"));
}

}  // namespace

namespace {

// Notes when it joins and leaves.
class JoinAction : public RecAction {
 public:
  QV_CLONE(JoinAction)
  void OnAdd() override { rec->push_back("add " + GetGameObject()->name); }
  void OnRemove() override { rec->push_back("remove " + GetGameObject()->name); }
};

TEST(TrgPlayer, SelfActionsAttachedPlayersAndAnimation) {
  QV_MainLoop loop;
  TrgBuilder b(loop.Scene());
  // A self action with author tags joins the player's registry under them.
  QV_GameObject* o = loop.Scene().CreateObject("Self");
  auto* self = o->AddComponent<JoinAction>();
  self->rec = &b.rec;
  self->AddTagComp();
  self->qvtagobj_mono->lt_UserTag_int = {21};
  self->qvtagobj_mono->Init_Editer();
  b.player->AddAction_Self(self, false);
  EXPECT_EQ(self->GetTransform()->Parent(), b.root->GetTransform());
  EXPECT_EQ(self->GetPlayerSelf(), b.player);
  ASSERT_NE(b.player->Find_TagInt({21}), nullptr);
  EXPECT_EQ(b.player->Find_TagInt({21})->Count(), 1u);
  EXPECT_EQ(b.rec, (Record{"add Self"}));  // joining the registry and the player is one joining
  b.rec.clear();
  b.player->RemoveAction_Self(self, false);
  EXPECT_TRUE(b.player->list_act_Self.empty());
  EXPECT_EQ(b.rec, (Record{"remove Self"}));
  EXPECT_TRUE(b.player->Find_TagInt({21})->Empty());

  // An action player attached from elsewhere hands its actions to this player.
  b.rec.clear();
  QV_GameObject* elsewhere = loop.Scene().CreateObject("Elsewhere");
  auto* ap = elsewhere->AddComponent<QVTrgActionPlayer_Mono>();
  auto* j = loop.Scene().CreateObject("J", elsewhere)->AddComponent<JoinAction>();
  j->rec = &b.rec;
  ap->Align_ChildAction();
  b.player->Add_ChildActionPlayer(ap);
  EXPECT_EQ(j->GetPlayerSelf(), b.player);
  b.player->Remove_ChildActionPlayer(ap);
  EXPECT_EQ(b.rec, (Record{"add J", "remove J"}));
  EXPECT_TRUE(b.player->lt_childActPlayer.empty());

  // Animation settings go onto the known states; the others are skipped.
  QV_LogCapture log;
  b.player->list_QV_ANI_SETTING = {{{"walk", 2}, 1, 0.5f}, {{"fly", 1}, 0, 2}};
  b.player->QV_Init();
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no legacy animation component"));
  auto* ani = b.root->AddComponent<QV_Animation>();
  ani->states.emplace_back("walk", 2.0f);
  b.player->ani = ani;
  b.player->QV_Init();
  EXPECT_EQ(ani->FindState("walk")->layer, 1);
  EXPECT_FLOAT_EQ(ani->FindState("walk")->speed, 0.5f);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "fly"));
  auto* act = b.Act(b.ActPlayer("P"), "A");
  act->self_Player = b.player;
  EXPECT_FLOAT_EQ(act->PlayAni({"walk", 2}), 1.0f);
  EXPECT_EQ(ani->Current(), "walk");
  EXPECT_FLOAT_EQ(act->PlayAni({}), -1.0f);
  EXPECT_TRUE(b.player->Play_Ani(QV_ANICLIP_NAME{{}, "Run"}));
  EXPECT_FALSE(b.player->Play_Ani(QV_ANICLIP_NAME{}));
}

}  // namespace
