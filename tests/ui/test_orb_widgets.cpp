// The orb picture: body, skill picture and outline names from grade and element, the depths of
// its parts, and a row of pictures filled from a list of orbs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "ui/UIItemInf_Dress.h"

namespace {

using E = _SF_ORB_PROP_TYPE;

// Sets only the fields these tests use and leaves the rest of the record at its defaults. The id
// has a default because no test checks it.
Item_have_orb_tbl Orb(int grade, E element, int skill, std::string id = "orb") {
  Item_have_orb_tbl o;
  o.id = std::move(id);
  o.grade = grade;
  o.element = element;
  o.skill = skill;
  return o;
}

class OrbWidgets : public ::testing::Test {
 protected:
  // Declared before scene_, whose initialiser calls loop_.Scene(); members are initialised in
  // declaration order, so swapping the two would use the loop before it exists.
  QV_MainLoop loop_;
  QV_Scene& scene_ = loop_.Scene();
};

TEST_F(OrbWidgets, NamesFollowGradeAndElement) {
  // Grade 2 with Fire and skill 12 expects image "3", body "bead03_fire" and skill picture "12".
  // The image number is the grade plus one and stops at "5", so grade 9 draws like grade 4; only
  // these two have an outline. Skill numbers are padded to two digits, while None and MAX hide the
  // skill picture.
  struct Case {
    int grade;
    E element;
    int skill;
    std::string grade_img, body;
    bool skill_shown;
    std::string skill_img;
    std::string outline;  // "" while the outline is off
  } cases[] = {
      {0, E::Fire, 7, "1", "bead01_fire", true, "07", ""},
      {2, E::Fire, 12, "3", "bead03_fire", true, "12", ""},
      {4, E::Ice, 12, "5", "bead05_ice", true, "12", "ice_01_5classLine"},
      {3, E::Normal, 3, "4", "bead04_normal", true, "03", ""},  // the S outline goes again
      {9, E::Ethereal, 100, "5", "bead05_ethereal", true, "100", "ethereal_01_5classLine"},
      {1, E::None, 5, "2", "bead02_none", false, "70", ""},
      {4, E::MAX, 5, "5", "bead05_max", false, "70", "max_01_5classLine"},
      {1, E::Wind, -7, "2", "bead02_wind", true, "-07", ""},
      {-1, E::Metal, 1, "0", "bead00_metal", true, "01", ""},
  };
  // One widget draws every case in turn, so nothing may stay from the orb before.
  SpriteOrb_Widget* w = Dress_SpriteOrb(scene_, nullptr);
  // Object off and border effect on is the opposite of what the loop expects, so the first case
  // shows that Update_CSV sets both.
  w->GetGameObject()->SetActive(false);
  w->spr_BorderEff->SetEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The record is a temporary that ends with this statement, so csv_inst, read further down,
    // must not point into it.
    w->Update_CSV(Orb(c.grade, c.element, c.skill));
    EXPECT_TRUE(w->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(w->GradeTo_ImgName(), c.grade_img);
    EXPECT_EQ(w->spr_Grade->spriteName, c.body);
    EXPECT_EQ(w->spr_SkillImg->GetGameObject()->IsActiveSelf(), c.skill_shown);
    EXPECT_EQ(w->spr_SkillImg->spriteName, c.skill_img);
    EXPECT_FALSE(w->spr_BorderEff->IsEnabled());
    // The name counts only while the outline is enabled; a name left over from an earlier orb does
    // not matter once it is off.
    EXPECT_EQ(w->spr_LastEff->IsEnabled() ? w->spr_LastEff->spriteName : "", c.outline);
    // The stored grade stays as given: 9 remains 9 although its picture is "5".
    EXPECT_EQ(w->csv_inst->grade, c.grade);
  }
}

TEST_F(OrbWidgets, DepthsAndTheOptionalSkillPicture) {
  SpriteOrb_Widget* w = Dress_SpriteOrb(scene_, nullptr);
  w->spr_Overlay->depth = 7;
  w->SetDepth(20);
  EXPECT_EQ(w->spr_Grade->depth, 20);
  EXPECT_EQ(w->spr_BorderEff->depth, 21);
  EXPECT_EQ(w->spr_LastEff->depth, 22);
  EXPECT_EQ(w->spr_Overlay->depth, 7);

  // Without a skill picture, the body and the outline must still be drawn.
  w->spr_SkillImg = nullptr;
  w->Update_CSV(Orb(4, E::Evil, 9));
  EXPECT_EQ(w->spr_Grade->spriteName, "bead05_evil");
  EXPECT_EQ(w->spr_LastEff->spriteName, "evil_01_5classLine");

  QV_LogCapture log;
  // This new widget has had no Update_CSV, so there is no orb to take a grade from: the name is
  // empty and an error is logged.
  EXPECT_EQ(Dress_SpriteOrb(scene_, nullptr)->GradeTo_ImgName(), "");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "GradeTo_ImgName"));
}

TEST_F(OrbWidgets, ARowDrawsTheListInHierarchyOrder) {
  QV_GameObject* row = scene_.CreateObject("Row");
  std::vector<SpriteOrb_Widget*> w;
  for (int i = 0; i < 4; ++i) w.push_back(Dress_SpriteOrb(scene_, row, "Orb" + std::to_string(i)));
  // A hidden slot, and a picture nested one level deeper, keep their place in the hierarchy.
  w[1]->GetGameObject()->SetActive(false);
  // Index 3 is the depth-first place of a child of Orb2: Orb0, Orb1, Orb2, Nested, Orb3. The
  // vector must keep this order for drawn() to match the list.
  w.insert(w.begin() + 3, Dress_SpriteOrb(scene_, w[2]->GetGameObject(), "Nested"));

  // Entry i gets grade i, so the body number shows which entry a picture drew: entry 2 gives
  // "bead03_water". Five entries is the limit, as higher grades repeat picture 5.
  auto make = [](int n) {
    std::vector<user_deck_tbl::Orb> list;
    for (int i = 0; i < n; ++i) list.push_back(std::make_shared<Item_have_orb_tbl>(Orb(i, E::Water, i + 1)));
    return list;
  };
  auto drawn = [&] {
    std::vector<std::string> out;
    for (SpriteOrb_Widget* x : w) out.push_back(x->GetGameObject()->IsActiveSelf() ? x->spr_Grade->spriteName : "-");
    return out;
  };

  SpriteOrb_Widget::SetChild_SprOrbList(row, make(3));
  EXPECT_EQ(drawn(), (std::vector<std::string>{"bead01_water", "bead02_water", "bead03_water", "-", "-"}));
  SpriteOrb_Widget::SetChild_SprOrbList(row, make(5));
  EXPECT_EQ(drawn(), (std::vector<std::string>{"bead01_water", "bead02_water", "bead03_water", "bead04_water",
                                               "bead05_water"}));

  // An empty entry hides its picture instead of drawing nothing.
  QV_LogCapture log;
  auto holes = make(2);
  // The null entry still uses up a slot, so grade 0 moves on to Orb1 and grade 1 to Orb2.
  holes.insert(holes.begin(), nullptr);
  SpriteOrb_Widget::SetChild_SprOrbList(row, holes);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"-", "bead01_water", "bead02_water", "-", "-"}));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "SetChild_SprOrbList"));
}

}  // namespace
