// The orb and dragon information views and popups: every value of a sample orb and dragon in
// the widgets that show it, grade letters and element icons, the parts an unowned orb hides,
// localised terms, the skill text box, and the effect of the upgrade results beside their panel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/Marbix_SkillData.h"
#include "data/CSV_Kestrow.h"
#include "data/QV_Language.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIItemInf_Dress.h"

namespace {

using json = nlohmann::json;
using E = _SF_ORB_PROP_TYPE;

// A name that loads no text gives a null json, so the caller's `at("list")` throws and the test
// fails there instead of running on no data.
json Resource(const std::string& name) {
  auto text = QV_Resources::LoadText(name);
  return text ? json::parse(*text) : json();
}

// The sample owned items of the app package, by id, with their skill definitions linked.
template <class T>
T Sample(const std::string& file, const std::string& id) {
  const json all = Resource("-SyncFrameFile/" + file);
  for (const json& j : all.at("list")) {
    // The first entry with the id wins, and entries before it are never turned into a T.
    if (j.at("id") != id) continue;
    T r;
    // EXPECT rather than ASSERT, because a fatal assertion cannot leave a function that returns a
    // value; an item that fails to read is still returned, with the failure recorded.
    EXPECT_TRUE(r.ReadJson(j));
    return r;
  }
  ADD_FAILURE() << "no sample " << id;
  return T();
}

// Finds a child by its slash-separated path below root. A wrong path is reported here with its
// name and gives null, which the helpers below turn into "?" or false, so a test goes on to its
// other checks instead of crashing.
QV_GameObject* At(QV_Component* root, const std::string& path) {
  QV_Transform* t = root->GetTransform()->Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t ? t->GetGameObject() : nullptr;
}
std::string Text(QV_Component* root, const std::string& path) {
  QV_GameObject* o = At(root, path);
  return o ? o->GetComponent<QV_Widget_Label>()->text : "?";
}
std::string Sprite(QV_Component* root, const std::string& path) {
  QV_GameObject* o = At(root, path);
  return o ? o->GetComponent<QV_Widget_Sprite>()->spriteName : "?";
}
std::string Term(QV_Component* root, const std::string& path) {
  QV_GameObject* o = At(root, path);
  return o ? o->GetComponent<QV_Widget_Localize>()->key : "?";
}
// Reads the object's own flag only: a part under a hidden parent still counts as shown. A missing
// path gives false, but At has already failed the test by then, so it cannot pass as hidden.
bool Shown(QV_Component* root, const std::string& path) {
  QV_GameObject* o = At(root, path);
  return o && o->IsActiveSelf();
}

struct Shows {
  std::string path, text;
};

// Each test gets a fresh loop and scene, while the skill table is static and shared by the whole
// suite. InfoPopups inherits the static set-up and tear-down, so they run again for that suite.
class InfoViews : public ::testing::Test {
 protected:
  // Orbs get their skill_define while Sample reads them, so the table has to be loaded before any
  // test asks for a sample.
  static void SetUpTestSuite() {
    Marbix_SkillData::Install();
    Marbix_SkillData::Load(Resource("-SyncFrameFile/test_csv_inf"));
  }
  // The lookup is static and outlives the suite; clearing it keeps later suites from searching
  // this table.
  static void TearDownTestSuite() { Marbix_SkillData_Link::Find_Skill_Define = nullptr; }

  void ExpectShows(QV_Component* root, const std::vector<Shows>& cases) {
    for (const Shows& c : cases) EXPECT_EQ(Text(root, c.path), c.text) << c.path;
  }

  // Must stay declared before scene_, which is bound to this loop's scene when the fixture is
  // built.
  QV_MainLoop loop_;
  QV_Scene& scene_ = loop_.Scene();
};

TEST_F(InfoViews, TheOrbViewShowsEveryValueOfASampleOrb) {
  const auto orb = Sample<Item_have_orb_tbl>("test_nft_orb", "orb-11");
  // Fatal, because the expected description below is read through this pointer.
  ASSERT_NE(orb.skill_define, nullptr);
  UIOrbInf* v = Dress_UIOrbInf(scene_, nullptr);
  v->Update_OrbHave(&orb);
  // lb_potential joins two values shown elsewhere: the grade letter of lb_2 and the number of
  // lb_3, so "A" and 390 give "A 390".
  ExpectShows(v, {{"lb_OrbName", "Metal"},
                  {"lb_1", "Metal"},
                  {"lb_2", "A"},
                  {"lb_3", "390"},
                  {"lb_4", "0"},
                  {"lb_5", "136"},  // the damage derived from the base 4 by grade and potential
                  {"lb_6", "1011"},
                  {"lb_nft_id", "NFTID: orb-11"},
                  {"lb_potential", "A 390"},
                  {"lb_skill", "Link"},
                  {"lb_title_skill", "Link"},
                  {"lb_skill_description", orb.skill_define->description}});
  // The bead number is the grade plus one in two digits: letter A is grade 3 and gives bead04, and
  // the grade B orb of the popup test gives bead03.
  EXPECT_EQ(Sprite(v, "orb_spr/spr_Grade"), "bead04_metal");
  EXPECT_EQ(Sprite(v, "orb_spr/spr_SkillImg"), "11");
  EXPECT_EQ(Sprite(v, "orbIcon"), "11_metal");
  for (const char* p : {"lb_potential", "lb_skill", "orbIcon", "orb_spr/spr_SkillImg"}) EXPECT_TRUE(Shown(v, p)) << p;
  EXPECT_EQ(Term(v, "lb_1"), "Metal");
  EXPECT_EQ(Term(v, "lb_skill"), "Link");
  // The term is the skill's name followed by this exact word. The language table in a later test
  // spells its key the same way, so the two have to change together.
  EXPECT_EQ(Term(v, "lb_skill_description"), "Link desciption");

  // An orb without a skill definition leaves no skill text or term of the orb before.
  Item_have_orb_tbl plain = orb;
  // The view is reused on purpose: it still holds the texts and terms of the first orb, so empty
  // labels prove that they were cleared. A term left behind would bring the old skill back at the
  // next change of language.
  plain.skill_define = nullptr;
  v->Update_OrbHave(&plain);
  for (const char* p : {"lb_skill", "lb_title_skill", "lb_skill_description"}) {
    EXPECT_EQ(Text(v, p), "") << p;
    EXPECT_EQ(Term(v, p), "") << p;
  }
}

TEST_F(InfoViews, GradeLettersAndElementIcons) {
  UIOrbInf* v = Dress_UIOrbInf(scene_, nullptr);
  Item_have_orb_tbl o;
  // Any id that is not empty makes the orb count as owned.
  o.id = "x";
  o.potential = 50;
  // Grades 0 to 4 map to D, C, B, A and S; one step outside either end gives no letter. The
  // potential label keeps its space even then, so grade 5 shows " 50".
  const std::pair<int, std::string> grades[] = {{-1, ""}, {0, "D"}, {1, "C"}, {2, "B"}, {3, "A"}, {4, "S"}, {5, ""}};
  for (const auto& [grade, letter] : grades) {
    o.grade = grade;
    v->Update_OrbHave(&o);
    EXPECT_EQ(v->SetGrade(), letter) << grade;
    EXPECT_EQ(Text(v, "lb_2"), letter) << grade;
    EXPECT_EQ(Text(v, "lb_potential"), letter + " 50") << grade;
  }
  // None and MAX leave the icon of the orb before.
  const std::pair<E, std::string> icons[] = {
      {E::Fire, "1_fire"}, {E::None, "1_fire"}, {E::Ethereal, "10_ethereal"}, {E::Normal, "13_normal"}, {E::MAX, "13_normal"}};
  // The order of the cases matters, since None and MAX expect the icon set by the case before
  // them. The grade is still 5 from the loop above, so the icon does not depend on a valid grade.
  for (const auto& [element, icon] : icons) {
    o.element = element;
    v->Update_OrbHave(&o);
    EXPECT_EQ(Sprite(v, "orbIcon"), icon) << static_cast<int>(element);
  }
}

TEST_F(InfoViews, AnUnownedOrbHidesItsOwnedPartsOnlyWhenTheViewHasAllThree) {
  Item_have_orb_tbl unowned = Sample<Item_have_orb_tbl>("test_nft_orb", "orb-01");
  // Ownership is judged by the id alone; grade, potential and skill stay as in the sample.
  unowned.id.clear();
  const char* parts[] = {"lb_potential", "lb_skill", "orbIcon"};

  UIOrbInf* full = Dress_UIOrbInf(scene_, nullptr);
  full->Update_OrbHave(&unowned);
  for (const char* p : parts) EXPECT_FALSE(Shown(full, p)) << p;
  EXPECT_EQ(Text(full, "lb_nft_id"), "NFTID: ");
  const auto owned = Sample<Item_have_orb_tbl>("test_nft_orb", "orb-01");
  // The same view again, to show that an owned orb brings back the parts that the unowned one hid.
  full->Update_OrbHave(&owned);
  for (const char* p : parts) EXPECT_TRUE(Shown(full, p)) << p;

  // A view without an icon writes what it has and hides nothing.
  UIOrbInf* partial = Dress_UIOrbInf(scene_, nullptr);
  // Only the view's pointers are cleared. The objects stay in the scene, so Text can still find
  // lb_3 below and show that nothing was written to it.
  partial->orbIcon = nullptr;
  partial->orb_spr = nullptr;
  partial->lb_3 = nullptr;
  partial->Update_OrbHave(&unowned);
  EXPECT_TRUE(Shown(partial, "lb_potential"));
  EXPECT_TRUE(Shown(partial, "lb_skill"));
  EXPECT_EQ(Text(partial, "lb_potential"), "D 50");
  EXPECT_EQ(Text(partial, "lb_3"), "");

  QV_LogCapture log;
  // A null orb is logged as an error and leaves the view as it was, unlike the dragon view, which
  // shows an empty dragon for null.
  partial->Update_OrbHave(nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "UIOrbInf.Update_OrbHave"));
  EXPECT_EQ(Text(partial, "lb_potential"), "D 50");
}

// The language table and the term source go again whatever the test's end.
struct LanguageReset {
  // The tables are static, and a failed ASSERT returns early from the test body, so the reset sits
  // in a destructor.
  ~LanguageReset() {
    QV_Localization::ClearSource();
    QV_Language::dic_Data.clear();
    QV_Language::Total_Lang = 0;
    QV_Language::read_CSV_Line = 0;
    QV_Language::read_Recent_Tag.clear();
  }
};

TEST_F(InfoViews, LocalisedLabelsShowTheLanguageTable) {
  LanguageReset reset;
  // Two languages, for the en and kr columns of the table loaded next.
  QV_Language::Total_Lang = 2;
  QV_Language::Load_StringData_Text(
      "`part,id,word,desc,en,kr\n"
      ",0,Fire,,Fire,불\n"
      ",0,Merger desciption,,Merges equal orbs,같은 오브 합성\n");
  // The names follow the order of the text columns: English shows en and Korean shows kr.
  QV_Language::Install_Localization({"English", "Korean"});
  UIOrbInf* v = Dress_UIOrbInf(scene_, nullptr);
  const auto orb = Sample<Item_have_orb_tbl>("test_nft_orb", "orb-01");
  v->Update_OrbHave(&orb);
  EXPECT_EQ(Text(v, "lb_1"), "Fire");
  EXPECT_EQ(Text(v, "lb_skill_description"), "Merges equal orbs");
  ASSERT_TRUE(QV_Localization::SetCurrentLanguage("Korean"));
  // The orb is not given to the view again: the labels with a term follow the change of language
  // by themselves.
  EXPECT_EQ(Text(v, "lb_1"), "불");
  EXPECT_EQ(Text(v, "lb_skill_description"), "같은 오브 합성");
  EXPECT_EQ(Text(v, "lb_skill"), "Merger");  // a term without a text keeps the name
  EXPECT_EQ(Text(v, "lb_OrbName"), "Fire");  // not localised
}

TEST_F(InfoViews, TheDragonViewShowsEveryValueOfASampleDragonOrOfAnEmptyOne) {
  const auto dragon = Sample<Item_have_dragon_tbl>("test_nft_dragon", "dragon-01");
  UIEmblemInf* v = Dress_UIEmblemInf(scene_, nullptr);
  // Switched off first, so that the check further down proves the update shows the mark.
  v->spr_ImgMark->GetGameObject()->SetActive(false);
  v->Update_DragonHave(&dragon);
  ExpectShows(v, {{"lb_Name", "Fire"},
                  {"lb_1", "2"},
                  {"lb_2", "2001"},
                  {"lb_3", "10"},
                  {"lb_4", "5"},
                  {"lb_5", "1"},
                  {"lb_6", "0"},
                  {"lb_7", "50"},
                  {"lb_8", "12"},
                  {"lb_9", "11"},
                  {"lb_10", "14"},
                  {"lb_11", "land-01"},
                  {"lb_nft_id", "NFTID:dragon-01"}});
  EXPECT_EQ(Sprite(v, "spr_ImgMark"), "inv_ebl_Fire_03");
  EXPECT_TRUE(Shown(v, "spr_ImgMark"));
  EXPECT_EQ(Term(v, "lb_Name"), "Fire");

  // Null is a valid call here: the view then holds a default dragon with an empty id, element None
  // and zero numbers.
  v->Update_DragonHave(nullptr);
  ExpectShows(v, {{"lb_Name", "None"}, {"lb_1", "0"}, {"lb_2", "0"}, {"lb_10", "0"}, {"lb_11", ""}, {"lb_nft_id", "NFTID:"}});
  EXPECT_EQ(Sprite(v, "spr_ImgMark"), "inv_ebl_None_01");
  ASSERT_TRUE(v->dragon_inf.has_value());
  EXPECT_EQ(v->dragon_inf->id, "");
}

class InfoPopups : public InfoViews {
 protected:
  void SetUp() override {
    // The popup system has to exist before the item popups are added to it, and both before Open
    // asks for one by name.
    sys_ = Dress_PopupSys(scene_);
    Dress_ItemInfPopups(sys_);
  }
  template <class P>
  P* Open(const std::string& name) {
    // Null for an unknown name as well as for a popup of another class; callers assert on the
    // result before using it.
    auto* p = dynamic_cast<P*>(QV_PopupSys::OpenPopup(name));
    EXPECT_NE(p, nullptr) << name;
    return p;
  }
  // Opening and closing take effect in a loop step rather than in the call, so tests run a frame
  // before checking either.
  void Frame() { loop_.Step(0.05); }

  QV_PopupSys* sys_ = nullptr;
};

TEST_F(InfoPopups, TheOrbPopupShowsItsOrbAndItsSkillBox) {
  const auto orb = Sample<Item_have_orb_tbl>("test_nft_orb", "orb-06");
  // Filled as soon as it is asked for, before it opens.
  auto* p = Open<PanelPopup_OrbInf>("PanelPopup_OrbInf");
  ASSERT_NE(p, nullptr);
  p->Update_OrbHave(&orb);
  EXPECT_FALSE(p->GetGameObject()->IsActiveSelf());
  Frame();
  ASSERT_TRUE(p->GetGameObject()->IsActiveInHierarchy());
  ExpectShows(p, {{"UIOrbInf/lb_1", "Electric"}, {"UIOrbInf/lb_2", "B"}, {"UIOrbInf/lb_skill", "Question"}});
  EXPECT_EQ(Sprite(p, "UIOrbInf/orb_spr/spr_Grade"), "bead03_electric");
  // Kept to compare with the skill box, whose text is the damage value of the orb view and not the
  // skill description.
  const std::string damage = Text(p, "UIOrbInf/lb_5");

  ASSERT_TRUE(At(p, "BT_SkillDesc")->GetComponent<QV_Widget_Button>()->Click());
  Frame();
  QV_GameObject* box = QV_PopupSys::Get_Find("PanelPopup_Error");
  ASSERT_TRUE(box->IsActiveSelf());
  // The box opens on top of the orb popup, which stays open, hence two.
  EXPECT_EQ(QV_PopupSys::GetOpenedCount(), 2);
  EXPECT_EQ(box->GetTransform()->Find("Label")->GetGameObject()->GetComponent<QV_Widget_Label>()->text, damage);
  EXPECT_EQ(box->GetTransform()->Find("Label_Title")->GetGameObject()->GetComponent<QV_Widget_Label>()->text,
            "Description");
  EXPECT_FALSE(box->GetTransform()->Find("closeBT (2)")->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(box->GetTransform()->Find("closeBT")->GetGameObject()->IsActiveSelf());

  // Only an empty text becomes a dash; a single space counts as text and is kept.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{{"", "-"}, {"Merge", "Merge"}, {" ", " "}})
    EXPECT_EQ(PanelPopup_OrbInf::Desc_GetSkillDesc(in), out) << '"' << in << '"';
}

TEST_F(InfoPopups, TheDragonPopupShowsItsDragon) {
  const auto dragon = Sample<Item_have_dragon_tbl>("test_nft_dragon", "dragon-04");
  auto* p = Open<PanelPopup_EmblemInf>("PanelPopup_EmblemInf");
  ASSERT_NE(p, nullptr);
  p->Update_DragonHave(&dragon);
  Frame();
  ASSERT_TRUE(p->GetGameObject()->IsActiveSelf());
  ExpectShows(p, {{"UIEmblemInf/lb_Name", "Metal"}, {"UIEmblemInf/lb_2", "2004"}, {"UIEmblemInf/lb_nft_id", "NFTID:dragon-04"}});
  EXPECT_EQ(Sprite(p, "UIEmblemInf/spr_ImgMark"), "inv_ebl_Metal_01");
  ASSERT_TRUE(At(p, "closeBT")->GetComponent<QV_Widget_Button>()->Click());
  Frame();
  EXPECT_FALSE(p->GetGameObject()->IsActiveSelf());
}

TEST_F(InfoPopups, UpgradeResultsDrawTheirEffectJustAboveOrBelowThePanel) {
  // The order of opening decides the render queues: the first popup gets 3500 and the second 3600.
  auto* orb = Open<PanelPopup_Upgrade_OK_Orb>("PanelPopup_Upgrade_OK_Orb");
  auto* dragon = Open<PanelPopup_Upgrade_OK_Emblem>("PanelPopup_Upgrade_OK_Emblem");
  ASSERT_TRUE(orb && dragon);
  Frame();
  Frame();
  ASSERT_EQ(QV_PopupSys::GetOpenedCount(), 2);
  // 3500 and 3600 for the two popups; their own panels are given the first step, the inner
  // panel the second.
  EXPECT_EQ(orb->panel->startingRenderQueue, 3510);
  // The orb's effect is drawn one above its panel (3510 and 3511), the dragon's one below (3610
  // and 3609).
  EXPECT_EQ(orb->mat_eff->renderQueue, 3511);
  EXPECT_EQ(dragon->panel->startingRenderQueue, 3610);
  EXPECT_EQ(dragon->mat_eff->renderQueue, 3609);
  // The same step of 10 from the given queue: 4000 puts the panel at 4010, which is returned, and
  // the effect at 4011.
  EXPECT_EQ(orb->OnSet_RenderQ(4000), 4010);
  EXPECT_EQ(orb->mat_eff->renderQueue, 4011);

  QV_LogCapture log;
  dragon->mat_eff = nullptr;
  // Without an effect material the panel's queue is still worked out and returned; only the effect
  // is left out, with an error in the log.
  EXPECT_EQ(dragon->OnSet_RenderQ(4000), 4010);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "PanelPopup_Upgrade_OK_Emblem.OnSet_RenderQ"));
}

}  // namespace
