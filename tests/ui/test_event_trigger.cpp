// The event trigger: click, press start, press end and per-frame press callbacks run in order
// with the trigger's object (or each entry's fixed argument), one entry per object and method,
// lists that callbacks may change while they run, and no press left running across a disable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_Widget_EventTrigger.h"

namespace {

using Act = QV_Widget_EventTrigger::_BTActType;

// Writes "<method>:<argument>" for each call it receives; "Clear" also empties the click list
// of `trigger`, "Add" appends a call of "B" to it.
class Recorder : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(Recorder)
  std::vector<std::string>* trace = nullptr;
  QV_Handle<QV_Widget_EventTrigger> trigger;

  void A(const QV_CallArgs& a) { Note("A", a); }
  void B(const QV_CallArgs& a) { Note("B", a); }
  void Clear(const QV_CallArgs& a) {
    Note("Clear", a);
    trigger->onClick.clear();
  }
  void Add(const QV_CallArgs& a) {
    Note("Add", a);
    trigger->AddFunc(GetGameObject(), "B", Act::Click, false);
  }

 private:
  void Note(const char* m, const QV_CallArgs& a) {
    std::string arg = "-";
    if (auto* o = QV_ArgObj<QV_GameObject>(a, 0)) arg = o->name;
    else if (!a.empty() && std::holds_alternative<int32_t>(a[0])) arg = std::to_string(std::get<int32_t>(a[0]));
    trace->push_back(std::string(m) + ":" + arg);
  }
};

const QV_CallTable& Recorder::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("A", &Recorder::A)
                                    .Method("B", &Recorder::B)
                                    .Method("Clear", &Recorder::Clear)
                                    .Method("Add", &Recorder::Add);
  return t;
}

class EventTrigger : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Scene& scene = loop_.Scene();
    widget_ = scene.CreateObject("slot");
    button_ = widget_->AddComponent<QV_Widget_Button>();
    collider_ = widget_->AddComponent<QV_BoxCollider>();
    trigger_ = widget_->AddComponent<QV_Widget_EventTrigger>();
    recv_ = scene.CreateObject("recv");
    rec_ = recv_->AddComponent<Recorder>();
    rec_->trace = &trace_;
    rec_->trigger = trigger_;
    loop_.Step(0.02);
  }

  QV_MainLoop loop_;
  QV_GameObject* widget_ = nullptr;
  QV_GameObject* recv_ = nullptr;
  QV_Widget_Button* button_ = nullptr;
  QV_Collider* collider_ = nullptr;
  QV_Widget_EventTrigger* trigger_ = nullptr;
  Recorder* rec_ = nullptr;
  std::vector<std::string> trace_;
};

TEST_F(EventTrigger, ClickRunsEntriesInOrderWithTheWidgetOrTheFixedArgument) {
  trigger_->AddFunc(recv_, "A", Act::Click, false);
  trigger_->AddFunc(recv_, "B", Act::Click, false, int32_t{7});
  trigger_->AddFunc(recv_, "Missing", Act::Click, false);  // no receiver of that name: skipped
  ASSERT_TRUE(button_->Click());
  EXPECT_EQ(trace_, (std::vector<std::string>{"A:slot", "B:7"}));

  // An untouchable widget takes no click.
  collider_->SetEnabled(false);
  EXPECT_FALSE(button_->Click());
  EXPECT_EQ(trace_.size(), 2u);
}

TEST_F(EventTrigger, AddFuncKeepsOneEntryPerObjectAndMethodAndClearLeavesOnlyTheNewOne) {
  struct Case {
    Act type;
    std::vector<_QV_GO_FUNC>* list;
  };
  for (const Case& c : {Case{Act::Click, &trigger_->onClick}, Case{Act::Press_Start, &trigger_->onPress_Start},
                        Case{Act::Press_End, &trigger_->onPress_End},
                        Case{Act::Press_Update, &trigger_->onPress_Update}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    trigger_->AddFunc(recv_, "A", c.type, false);
    trigger_->AddFunc(recv_, "A", c.type, false, int32_t{3});  // same object and method: kept as it was
    trigger_->AddFunc(recv_, "B", c.type, false);
    trigger_->AddFunc(nullptr, "B", c.type, false);  // no object: nothing
    ASSERT_EQ(c.list->size(), 2u);
    EXPECT_FALSE((*c.list)[0].arg_obj.IsSet());
    trigger_->AddFunc(recv_, "A", c.type, true);
    ASSERT_EQ(c.list->size(), 1u);
    EXPECT_EQ((*c.list)[0].func, "A");
  }
  // Each entry went to its own list only.
  EXPECT_EQ(trigger_->onClick.size(), 1u);
  EXPECT_EQ(trigger_->onPress_Update.size(), 1u);
  trigger_->Clear_All();
  EXPECT_TRUE(trigger_->onClick.empty() && trigger_->onPress_Start.empty() && trigger_->onPress_End.empty() &&
              trigger_->onPress_Update.empty());
}

TEST_F(EventTrigger, PressRunsStartEachFrameWhilePressedAndEnd) {
  trigger_->AddFunc(recv_, "A", Act::Press_Start, false);
  trigger_->AddFunc(recv_, "B", Act::Press_Update, false);
  trigger_->AddFunc(recv_, "Clear", Act::Press_End, false);
  trigger_->AddFunc(recv_, "A", Act::Click, false);

  ASSERT_TRUE(trigger_->Press(true));
  EXPECT_TRUE(trigger_->b_onPress_Update);
  loop_.StepFrames(3, 0.02);
  ASSERT_TRUE(trigger_->Press(false));
  loop_.StepFrames(2, 0.02);
  EXPECT_EQ(trace_, (std::vector<std::string>{"A:slot", "B:slot", "B:slot", "B:slot", "Clear:slot"}));

  collider_->SetEnabled(false);
  EXPECT_FALSE(trigger_->Press(true));
  EXPECT_FALSE(trigger_->b_onPress_Update);
}

TEST_F(EventTrigger, APressThatEndsWhileDisabledRunsNoFramesAfterItIsEnabledAgain) {
  trigger_->AddFunc(recv_, "B", Act::Press_Update, false);
  ASSERT_TRUE(trigger_->Press(true));
  loop_.Step(0.02);
  widget_->SetActive(false);
  EXPECT_FALSE(trigger_->Press(false));  // the release never arrives
  widget_->SetActive(true);
  loop_.StepFrames(3, 0.02);
  EXPECT_EQ(trace_, (std::vector<std::string>{"B:slot"}));
}

TEST_F(EventTrigger, CallbacksThatChangeTheListDuringAClickDoNotChangeThatClick) {
  trigger_->AddFunc(recv_, "A", Act::Click, false);
  trigger_->AddFunc(recv_, "Clear", Act::Click, false);
  trigger_->AddFunc(recv_, "A", Act::Click, false);  // kept once
  QV_GameObject* other = loop_.Scene().CreateObject("other");
  auto* rec2 = other->AddComponent<Recorder>();
  rec2->trace = &trace_;
  rec2->trigger = trigger_;
  trigger_->AddFunc(other, "Add", Act::Click, false);
  trigger_->AddFunc(other, "A", Act::Click, false);

  ASSERT_TRUE(button_->Click());
  // All four ran although the list was emptied by the second; the one added ran on no click yet.
  EXPECT_EQ(trace_, (std::vector<std::string>{"A:slot", "Clear:slot", "Add:slot", "A:slot"}));
  ASSERT_EQ(trigger_->onClick.size(), 1u);
  trace_.clear();
  ASSERT_TRUE(button_->Click());
  EXPECT_EQ(trace_, (std::vector<std::string>{"B:slot"}));
}

}  // namespace
