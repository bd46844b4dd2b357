// Owned orbs with their derived damage, owned dragons and decks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/CSV_Kestrow.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Log.h"
#include "syncframe/QV_SFWU_RandomBase.h"

namespace {

using json = nlohmann::json;

json OrbJson(int grade, int level, int potential, int damage) {
  return json{{"id", "o"}, {"tokenId", 1}, {"grade", grade}, {"potential", potential},
              {"level", level}, {"skill", 3}, {"damage", damage}, {"element", "WATER"}};
}

// Derived damage is the base times 1.5 to the power 1 + 2 x grade, times a whole-number factor,
// with the fraction dropped last. Grade 1 gives 100 x 3.375 = 337.5, stored as 337. The factor
// starts at 1 and gains 1 per full ten levels: level 15 makes it 2, hence 675 rather than 2 x 337.
// A potential of 384 raises it by 1 and -284 lowers it by 1, while 383 and -283 change nothing. A
// negative grade counts as 0.
TEST(OwnedOrb, DerivedDamageTable) {
  struct Case {
    int grade, level, potential, damage, derived;
  } cases[] = {
      {0, 0, 50, 100, 150},   {1, 0, 50, 100, 337},  {2, 0, 50, 100, 759},   {3, 0, 50, 100, 1708},
      {1, 15, 50, 100, 675},  {0, 9, 50, 10, 15},    {0, 10, 50, 10, 30},    {0, 0, 100, 100, 150},
      {0, 0, 383, 100, 150},  {0, 0, 384, 100, 300}, {0, 0, -283, 100, 150}, {0, 0, -284, 100, 0},
      {-2, 0, 50, 100, 150},  {0, -10, 50, 100, 0},
  };
  for (const auto& c : cases) {
    Item_have_orb_tbl orb;
    ASSERT_TRUE(orb.ReadJson(OrbJson(c.grade, c.level, c.potential, c.damage)));
    EXPECT_EQ(orb.damage, c.derived) << c.grade << " " << c.level << " " << c.potential;
    EXPECT_EQ(orb.game_atk, c.derived);
  }
}

TEST(OwnedOrb, ReadsKeysAndBattleDefaults) {
  Item_have_orb_tbl orb;
  // tokenId is text here and a number in OrbJson; both forms are accepted. The battle fields
  // checked below have no key in this JSON, so their values are defaults.
  ASSERT_TRUE(orb.ReadJson(json::parse(
      R"({"id":"a1","tokenId":"77","grade":0,"potential":50,"level":1,"skill":9,"damage":20,"element":"ICE"})")));
  EXPECT_EQ(orb.id, "a1");
  EXPECT_EQ(orb.tokenId, 77);
  EXPECT_EQ(orb.skill, 9);
  EXPECT_EQ(orb.element, _SF_ORB_PROP_TYPE::Ice);
  EXPECT_EQ(orb.atk_speed, 1000);
  EXPECT_EQ(orb.multi_shot, 1);
  EXPECT_EQ(orb.cri_per.GetSrcVal(), 100);
  EXPECT_EQ(orb.cri_atk_add_fix.GetSrcVal(), 1000);
  EXPECT_EQ(orb.game_upgrade, 1);
  EXPECT_EQ(orb.mergeLevel, 0);
  EXPECT_EQ(orb.skill_define, nullptr);

  // A copy is deep: the battle changes its own.
  Item_have_orb_tbl copy;
  copy.Copy(orb);
  copy.cri_per.SetVal(1);
  copy.game_upgrade = 5;
  EXPECT_EQ(orb.cri_per.GetSrcVal(), 100);
  EXPECT_EQ(orb.game_upgrade, 1);

  // A null object leaves the record; absent keys read as "" and 0.
  EXPECT_TRUE(orb.ReadJson(json()));
  EXPECT_EQ(orb.id, "a1");
  // Unlike null, an object that lacks a key resets that field. An unknown element name such as
  // LIGHT still succeeds and gives None, whereas an element that is not a string makes the read
  // fail.
  ASSERT_TRUE(orb.ReadJson(json::object({{"element", "LIGHT"}})));
  EXPECT_EQ(orb.id, "");
  EXPECT_EQ(orb.element, _SF_ORB_PROP_TYPE::None);
  EXPECT_EQ(orb.damage, 0);
}

TEST(OwnedOrb, MalformedRecordIsLeftUnchanged) {
  Item_have_orb_tbl orb;
  ASSERT_TRUE(orb.ReadJson(OrbJson(1, 0, 50, 100)));
  // Four of these carry a valid new id next to a bad value. If fields were stored as they are
  // read, id would become b before the failure; it must stay o. 99999999999 is valid JSON but does
  // not fit an int32.
  const char* bad[] = {R"({"id":"b","grade":"x"})", R"({"id":"b","damage":{}})", R"({"id":["b"]})",
                       R"({"id":"b","level":99999999999})", R"({"id":"b","element":3})", "[1]", "7"};
  for (const char* b : bad) {
    QV_LogCapture log;
    EXPECT_FALSE(orb.ReadJson(json::parse(b))) << b;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Item_have_orb_tbl.ReadJson")) << b;
    EXPECT_EQ(orb.id, "o") << b;
    EXPECT_EQ(orb.damage, 337) << b;
  }
}

TEST(OwnedOrb, WildGradeStaysCheap) {
  // Each grade step multiplies twice with wrapping; a huge grade must neither hang nor differ
  // from the step-by-step product.
  Item_have_orb_tbl a, b;
  ASSERT_TRUE(a.ReadJson(OrbJson(40, 0, 50, 100)));
  QV_SFWU_Float_ByInt f;
  f.SetVal_DivVal(150, 100);
  // g keeps the constant 1.5, because f changes on each pass and multiplying it by itself would
  // square it. Grade 40 means 2 x 40 = 80 multiplications on top of the starting 1.5.
  const QV_SFWU_Float_ByInt g = f;
  for (int i = 0; i < 80; ++i) f.Multi(g);
  EXPECT_EQ(a.damage, 100 * f);
  // Far enough for the wrapped sequence to have come round its period.
  ASSERT_TRUE(b.ReadJson(OrbJson(30000, 0, 50, 100)));
  QV_SFWU_Float_ByInt h = g;
  for (int i = 0; i < 60000; ++i) h.Multi(g);
  EXPECT_EQ(b.damage, 100 * h);
  Item_have_orb_tbl c;
  // Checking this value step by step would take four billion multiplications, so the test asks
  // just that the call succeeds.
  EXPECT_TRUE(c.ReadJson(OrbJson(2000000000, 0, 50, 100)));
}

TEST(OwnedOrb, ClientTestDrawsTheElementFromTheBattleSource) {
  QV_SFWU_RandomBase r;
  r.SetSeed(5);
  r.Generate();
  QV_SFWU_RandomBase twin;
  twin.SetSeed(5);
  twin.Generate();
  Item_have_orb_tbl orb;
  orb.ClientTest(r);
  // twin has the same seed and so repeats the draws of r. The two must stay in step: if the orb's
  // ClientTest drew more than this one number, the dragon's element below would be compared with
  // the wrong draw.
  EXPECT_EQ(static_cast<int32_t>(orb.element), twin.Range(1, 13));
  EXPECT_EQ(orb.damage, 100);
  EXPECT_EQ(orb.game_atk, 100);
  Item_have_dragon_tbl dragon;
  dragon.ClientTest(r);
  EXPECT_EQ(static_cast<int32_t>(dragon.element), twin.Range(1, 13));
  EXPECT_EQ(dragon.rarity, 1);
  EXPECT_EQ(dragon.level, 1);
}

TEST(OwnedDragon, ReadsKeysAndLinksTheElementSkill) {
  std::vector<int32_t> asked;
  static const int kDefine = 0;
  // The marker is just a distinct address to compare with. It points at an int, so it must not be
  // dereferenced as a csv_skill_define.
  const auto* marker = reinterpret_cast<const csv_skill_define*>(&kDefine);
  Marbix_SkillData_Link::Find_Skill_Define = [&](int32_t id) -> const csv_skill_define* {
    asked.push_back(id);
    return id == 1011 ? marker : nullptr;
  };
  Item_have_dragon_tbl d;
  ASSERT_TRUE(d.ReadJson(json::parse(R"({"id":"d1","deckId":"k","dragonId":4,"rarity":2,"tokenId":9,
      "element":"WATER","luck":1,"growth":2,"level":3,"breeding":4,"potential":5,"dexterity":6,
      "intelligence":7,"strength":8,"landId":"L","image":"img"})")));
  EXPECT_EQ(d.skill_define, marker);
  EXPECT_EQ(d.strength, 8);
  EXPECT_EQ(d.landId, "L");
  EXPECT_EQ(d.rarity, 2);

  // Normal (and None) keep the definition they had and ask for nothing.
  asked.clear();
  ASSERT_TRUE(d.ReadJson(json::parse(R"({"id":"d1","element":"NORMAL"})")));
  EXPECT_EQ(d.skill_define, marker);
  EXPECT_TRUE(asked.empty());

  struct Case {
    const char* element;
    int32_t skill;
  } cases[] = {{"FIRE", 1004}, {"TREE", 1010}, {"WIND", 1012}, {"GROUND", 1005}, {"ELECTRIC", 1001},
               {"MAGIC", 1007}, {"POISON", 1009}, {"EVIL", 1003}, {"ETHEREAL", 1002}, {"METAL", 1008}, {"ICE", 1006}};
  for (const auto& c : cases) {
    asked.clear();
    // This JSON holds just the element, so the absent id is reset to an empty string. That is the
    // value the failed read at the end has to leave in place.
    ASSERT_TRUE(d.ReadJson(json{{"element", c.element}}));
    ASSERT_EQ(asked.size(), 1u) << c.element;
    EXPECT_EQ(asked[0], c.skill) << c.element;
  }
  // The hook outlives this test but captures the local asked by reference, so it is cleared before
  // that vector is destroyed.
  Marbix_SkillData_Link::Find_Skill_Define = nullptr;

  QV_LogCapture log;
  EXPECT_FALSE(d.ReadJson(json::parse(R"({"id":"zz","rarity":"high"})")));
  EXPECT_EQ(d.id, "");  // unchanged from the last good read
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Item_have_dragon_tbl.ReadJson"));
}

// Orb i gets skill i and base damage 10 x i at grade 0, so its derived damage is 15 x i: the third
// orb has 45.
json DeckJson() {
  json d = {{"id", "deck-1"}, {"dragon", {{"id", "dr"}, {"element", "FIRE"}, {"rarity", 1}}}};
  for (int i = 1; i <= 5; ++i) {
    json o = OrbJson(0, 0, 50, 10 * i);
    o["id"] = "orb" + std::to_string(i);
    o["skill"] = i;
    d["orbSlot" + std::to_string(i)] = o;
  }
  return d;
}

TEST(Deck, FreshDeck) {
  user_deck_tbl deck;
  EXPECT_TRUE(deck.Get_ListOrb().empty());
  EXPECT_EQ(deck.Get_Dragon(), nullptr);
  // Check_Empty is true as soon as one orb slot lacks an orb, not just when the whole deck is
  // empty; a deck with four orbs gives true as well. A new deck has empty records in its slot
  // fields but null in its array.
  EXPECT_TRUE(deck.Check_Empty());
  EXPECT_FALSE(deck.Check_OrbID(""));
  ASSERT_NE(deck.orb_slot1, nullptr);
  EXPECT_EQ(deck.beadsHaveID_arr[0], nullptr);
}

TEST(Deck, ReadJsonFillsSlotsAndArray) {
  user_deck_tbl deck;
  ASSERT_TRUE(deck.ReadJson(DeckJson()));
  EXPECT_EQ(deck.id, "deck-1");
  EXPECT_FALSE(deck.Check_Empty());
  auto list = deck.Get_ListOrb();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[2]->id, "orb3");
  EXPECT_EQ(list[2]->damage, 45);
  EXPECT_EQ(deck.beadsHaveID_arr[4], deck.orb_slot5);
  ASSERT_NE(deck.Get_Dragon(), nullptr);
  EXPECT_EQ(deck.Get_Dragon()->element, _SF_ORB_PROP_TYPE::Fire);
  EXPECT_TRUE(deck.CheckOrbSkill(4));
  EXPECT_FALSE(deck.CheckOrbSkill(6));
  EXPECT_TRUE(deck.Check_OrbID("orb2"));

  // A deck JSON without "orbSlot3" keeps the third slot's previous record.
  json next = DeckJson();
  next.erase("orbSlot3");
  next["orbSlot1"]["id"] = "new1";
  user_deck_tbl fresh;
  ASSERT_TRUE(fresh.ReadJson(next));
  auto fresh_list = fresh.Get_ListOrb();
  ASSERT_EQ(fresh_list.size(), 4u);  // the third slot is the empty record of a new deck
  EXPECT_TRUE(fresh.Check_Empty());
  ASSERT_TRUE(deck.ReadJson(next));
  EXPECT_EQ(deck.Get_ListOrb().size(), 5u);
  EXPECT_EQ(deck.orb_slot3->id, "orb3");
  EXPECT_EQ(deck.orb_slot1->id, "new1");
  EXPECT_TRUE(deck.Check_OrbID("new1"));
  EXPECT_FALSE(deck.Check_OrbID("orb1"));

  // A malformed slot keeps its record; the rest of the deck is read.
  json broken = DeckJson();
  broken["id"] = "deck-2";
  broken["orbSlot2"]["grade"] = json::array();
  QV_LogCapture log;
  // False does not mean an unchanged deck, unlike the read of a single orb: the new id and the
  // sound slots are stored, and slot 1 goes from new1 back to orb1.
  EXPECT_FALSE(deck.ReadJson(broken));
  EXPECT_EQ(deck.id, "deck-2");
  EXPECT_EQ(deck.orb_slot2->id, "orb2");
  EXPECT_EQ(deck.orb_slot1->id, "orb1");
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "user_deck_tbl.ReadJson"));
}

TEST(Deck, SetSetOrbAndCopy) {
  user_deck_tbl deck;
  ASSERT_TRUE(deck.ReadJson(DeckJson()));
  auto x = std::make_shared<Item_have_orb_tbl>();
  x->id = "x";
  x->skill = 42;
  // Index 2 is the third slot. Set_Orb changes the array alone, and the id and skill look-ups see
  // the new orb there, so the array and the slot field now disagree.
  deck.Set_Orb(2, x);
  EXPECT_TRUE(deck.Check_OrbID("x"));
  EXPECT_TRUE(deck.CheckOrbSkill(42));
  EXPECT_EQ(deck.orb_slot3->id, "orb3");  // the slot field is not changed
  QV_LogCapture log;
  deck.Set_Orb(5, x);
  deck.Set_Orb(-1, x);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);
  // Null is accepted and clears the entry; the list skips it and drops from five orbs to four.
  deck.Set_Orb(0, nullptr);
  EXPECT_EQ(deck.Get_ListOrb().size(), 4u);

  user_deck_tbl other;
  auto y = std::make_shared<Item_have_orb_tbl>();
  y->id = "y";
  auto dragon = std::make_shared<Item_have_dragon_tbl>();
  dragon->id = "dd";
  // Set fills the slot fields as well as the array. Past the end of the given list the array
  // entries are null.
  other.Set({x, y}, dragon);
  EXPECT_EQ(other.orb_slot1, x);
  EXPECT_EQ(other.beadsHaveID_arr[1], y);
  EXPECT_EQ(other.beadsHaveID_arr[2], nullptr);
  EXPECT_TRUE(other.Check_Empty());  // three slots are still empty records
  EXPECT_EQ(other.Get_Dragon(), dragon);
  other.Set({}, nullptr);
  EXPECT_EQ(other.Get_Dragon(), nullptr);
  EXPECT_TRUE(other.Check_Empty());

  user_deck_tbl copy;
  copy.Copy(deck);
  EXPECT_EQ(copy.id, deck.id);
  EXPECT_EQ(copy.orb_slot4, deck.orb_slot4);  // shared records, not copies
  EXPECT_EQ(copy.beadsHaveID_arr, deck.beadsHaveID_arr);

  log.Clear();
  deck.Log();
  EXPECT_TRUE(log.Contains("-------->>>>select deck : deck-1"));
  EXPECT_TRUE(log.Contains("orb_slot5 : orb5"));
  EXPECT_TRUE(log.Contains("dragon_slot : dr"));
}

}  // namespace
