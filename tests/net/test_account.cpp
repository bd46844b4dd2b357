// The logged-in user's record: the user/me reader with its decks, the owned-item lists and the
// current deck.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/QV_Log.h"
#include "net/MarbixSF_Account.h"

namespace {

using json = nlohmann::json;
using User = MarbixSF_Account::User_inf_login;

// One orb record as the service sends it. With potential 50 and level 0 the reader is expected to
// give one and a half times the damage sent: 10 reads as 15 and 30 as 45.
json Orb(const std::string& id, int damage) {
  return {{"id", id}, {"tokenId", 1}, {"grade", 0}, {"potential", 50}, {"level", 0},
          {"skill", 1}, {"damage", damage}, {"element", "FIRE"}};
}

// A complete deck: a dragon and all five orbs, so nothing in it counts as missing. The ids come
// from the deck's own, so "k0" holds dragon "dr-k0" and orbs "k0-o1" to "k0-o5". The slot names
// count from 1, while the reader's orb list counts from 0.
json Deck(const std::string& id) {
  json d = {{"id", id}, {"dragon", {{"id", "dr-" + id}, {"element", "WATER"}, {"rarity", 2}}}};
  for (int i = 1; i <= 5; ++i) d["orbSlot" + std::to_string(i)] = Orb(id + "-o" + std::to_string(i), 10);
  return d;
}

TEST(UserRecord, ReadsScalarsAndDecksByPosition) {
  User u;
  // "draw" is sent as text and "tqp" as a number, the reverse of the types they are read into, so
  // both conversions are covered. The selected deck is the last one, as position 0 would also be
  // the answer for no deck at all.
  const json me = {{"id", "u1"},        {"email", "a@b.c"}, {"wallet", "w"}, {"selectedDeckId", "k2"},
                   {"win", 3},          {"draw", "1"},      {"lose", 2},     {"mmr", 1000},
                   {"tqp", 150},        {"qelt", "2.5"},    {"deckList", {Deck("k0"), Deck("k1"), Deck("k2")}}};
  QV_LogCapture log;
  ASSERT_TRUE(u.ReadJson(me.dump()));
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
  EXPECT_EQ(u.id, "u1");
  EXPECT_EQ(u.draw, 1);
  EXPECT_EQ(u.tqp, "150");
  EXPECT_EQ(u.qelt, "2.5");
  ASSERT_EQ(u.dic_user_deck_tbl.Count(), 3u);
  // The key is the deck's place in "deckList", not its id, and deck_no repeats it.
  EXPECT_EQ(u.dic_user_deck_tbl.Keys(), (std::vector<int32_t>{0, 1, 2}));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ((*u.dic_user_deck_tbl.Find(i))->deck_no, i);
  user_deck_tbl* cur = u.Find_Deck_Cur();
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(cur->id, "k2");
  EXPECT_EQ(cur->deck_no, 2);
  EXPECT_EQ(cur->Get_ListOrb()[0]->damage, 15);
  EXPECT_EQ(u.GetDeck_Index(), 2);
  ASSERT_NE(u.GetDeck_Dragon(), nullptr);
  EXPECT_EQ(u.GetDeck_Dragon()->id, "dr-k2");
  // Copies are records of their own.
  auto copy = u.Find_Deck_Cur_Copy();
  ASSERT_NE(copy, nullptr);
  copy->id = "changed";
  EXPECT_EQ(cur->id, "k2");
  EXPECT_EQ(u.Find_Deck_Copy(1)->id, "k1");
  EXPECT_EQ(u.Find_Deck_Copy(7), nullptr);

  // A second reply replaces the decks; a deck id that matches nothing gives none.
  json again = me;
  // The selection is found by id, so an unknown id gives null and does not fall back to the one
  // deck there is.
  again["selectedDeckId"] = "nope";
  again["deckList"] = {Deck("k9")};
  ASSERT_TRUE(u.ReadJson(again.dump()));
  EXPECT_EQ(u.dic_user_deck_tbl.Count(), 1u);
  EXPECT_EQ(u.Find_Deck_Cur(), nullptr);

  // Without "deckList" the user has no decks, so there is no current one.
  json none = me;
  // "selectedDeckId" still says "k2" here; the lookups must cope with a selection that has no deck
  // behind it.
  none.erase("deckList");
  ASSERT_TRUE(u.ReadJson(none.dump()));
  EXPECT_TRUE(u.dic_user_deck_tbl.Empty());
  EXPECT_TRUE(u.Check_NullDeck());
  EXPECT_EQ(u.Find_Deck_Cur(), nullptr);
  EXPECT_EQ(u.Find_Deck_Cur_Copy(), nullptr);
  EXPECT_EQ(u.Find_Deck_Copy(0), nullptr);
  EXPECT_EQ(u.GetDeck_Dragon(), nullptr);
  // The index is 0 without a current deck too, so a caller can't tell that from the first deck by
  // this value alone.
  EXPECT_EQ(u.GetDeck_Index(), 0);
}

TEST(UserRecord, MalformedReplyChangesNothing) {
  User u;
  ASSERT_TRUE(u.ReadJson(json{{"id", "u1"}, {"mmr", 5}, {"deckList", {Deck("k0")}}}.dump()));
  // Three of these carry a new id or a wrong type after it: had the reader written fields as it
  // went, "u2" would show up in the record. Text such as "high" is refused for a number, although
  // "1" was accepted above.
  const char* bad[] = {"", "not json", "[1]", R"({"id":"u2","mmr":"high"})", R"({"id":"u2","deckList":5})",
                       R"({"id":{"x":1}})"};
  for (const char* b : bad) {
    // A new capture for each reply, so an error logged for an earlier one can't satisfy the check.
    QV_LogCapture log;
    EXPECT_FALSE(u.ReadJson(b)) << b;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "User_inf_login.ReadJson")) << b;
    EXPECT_EQ(u.id, "u1") << b;
    EXPECT_EQ(u.mmr, 5) << b;
    EXPECT_EQ(u.dic_user_deck_tbl.Count(), 1u) << b;
  }
  // A broken deck keeps its position so the others keep theirs; the reply reports it.
  json me = {{"id", "u3"}, {"deckList", {Deck("k0"), 7, Deck("k2")}}};
  QV_LogCapture log;
  // Here false does not mean that nothing changed: the new id and the decks were taken, and only
  // the broken position holds an empty record.
  EXPECT_FALSE(u.ReadJson(me.dump()));
  EXPECT_EQ(u.id, "u3");
  ASSERT_EQ(u.dic_user_deck_tbl.Count(), 3u);
  EXPECT_EQ((*u.dic_user_deck_tbl.Find(2))->id, "k2");
  EXPECT_TRUE((*u.dic_user_deck_tbl.Find(1))->Check_Empty());
}

TEST(OwnedItems, ReplaceAllKeepsOnlyWholeRecords) {
  User u;
  QV_LogCapture log;
  const json reply = {{"list", {Orb("a", 10), Orb("b", 20), Orb("a", 30)}}};
  // These calls return 1 when every record was read and 0 otherwise.
  EXPECT_EQ(u.AddAll_Orb(reply.dump()), 1);
  // The repeated id keeps the first position with the later values.
  EXPECT_EQ(u.dic_Item_have_orb_tbl.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ((*u.dic_Item_have_orb_tbl.Find("a"))->damage, 45);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "AddAll_Orb : Count 2"));

  // A record that fails is skipped, the others kept, and the call reports the failure.
  json broken = Orb("c", 10);
  // The grade must be a number, so this one field fails the whole record.
  broken["grade"] = "S";
  const json mixed = {{"list", {Orb("d", 10), broken, "x", Orb("e", 10)}}};
  log.Clear();
  EXPECT_EQ(u.AddAll_Orb(mixed.dump()), 0);
  // The old "a" and "b" are gone although the call returned 0: a list with some bad records still
  // replaces the old one. The numbers in the log lines are positions in the reply, counted from 0.
  EXPECT_EQ(u.dic_Item_have_orb_tbl.Keys(), (std::vector<std::string>{"d", "e"}));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "AddAll_Orb : record 1 skipped"));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "AddAll_Orb : record 2 skipped"));

  // An unusable reply keeps the list it had.
  for (const char* bad : {"", "{", "[]", R"({"list":3})", R"({"items":[]})"}) {
    EXPECT_EQ(u.AddAll_Orb(bad), 0) << bad;
    EXPECT_EQ(u.dic_Item_have_orb_tbl.Count(), 2u) << bad;
  }
  // An empty list is a usable reply, unlike those above, and clears what was owned.
  EXPECT_EQ(u.AddAll_Orb(R"({"list":[]})"), 1);
  EXPECT_TRUE(u.dic_Item_have_orb_tbl.Empty());

  // Missing fields are accepted, as "d3" without a rarity shows, but a field of the wrong type,
  // such as the list in "luck", drops its record.
  const json dragons = {{"list", {{{"id", "d1"}, {"rarity", 3}, {"element", "ICE"}},
                                  {{"id", "d2"}, {"luck", {1}}},
                                  {{"id", "d3"}, {"element", "FIRE"}}}}};
  log.Clear();
  EXPECT_EQ(u.AddAll_Dragon(dragons.dump()), 0);
  EXPECT_EQ(u.dic_Item_have_dragon_tbl.Keys(), (std::vector<std::string>{"d1", "d3"}));
  EXPECT_EQ((*u.dic_Item_have_dragon_tbl.Find("d1"))->rarity, 3);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Info, "AddAll_Dragon : Count 2"));
}

TEST(OwnedItems, ListsStepsAndDeckChanges) {
  User u;
  QV_LogCapture log;
  ASSERT_EQ(u.AddAll_Orb(json{{"list", {Orb("a", 10), Orb("b", 10), Orb("c", 10)}}}.dump()), 1);
  ASSERT_EQ(u.AddAll_Dragon(R"({"list":[{"id":"A"},{"id":"B"},{"id":"C"}]})"), 1);
  auto ids = [](const auto& list) {
    std::string s;
    for (const auto& r : list) s += r->id;
    return s;
  };
  // Zero or a negative count means no limit; a positive one takes that many from the front.
  EXPECT_EQ(ids(u.GetOrb_List(-1)), "abc");
  EXPECT_EQ(ids(u.GetOrb_List(0)), "abc");
  EXPECT_EQ(ids(u.GetOrb_List(2)), "ab");
  EXPECT_EQ(ids(u.GetDragon_List(1)), "A");

  // A step past either end comes back in at the other. From "B" at position 1, 5 leads to 6,
  // beyond the last position 2, and gives "A"; -5 leads to -4 and gives "C". An id that isn't
  // owned starts outside the list: forward gives the first, backward the last.
  const struct {
    const char* from;
    int32_t step;
    const char* to;
  } steps[] = {{"A", -1, "C"}, {"C", 1, "A"}, {"A", 1, "B"}, {"x", 1, "A"}, {"x", -1, "C"}, {"B", 5, "A"}, {"B", -5, "C"}};
  for (const auto& s : steps) EXPECT_EQ(u.GetDragon_OneStep(s.from, s.step)->id, s.to) << s.from << " " << s.step;
  // With no dragons there is nothing to step to and the result is null; the loop above may use it
  // unchecked only because three are owned.
  EXPECT_EQ(User().GetDragon_OneStep("A", 1), nullptr);

  ASSERT_TRUE(u.ReadJson(json{{"id", "u"}, {"deckList", {Deck("k0")}}}.dump()));
  EXPECT_TRUE(u.Set_Deck_Orb(0, "b", 1));
  // The deck's entry is the owned record itself, not a copy, so the pointers are equal. Entries
  // count from 0.
  EXPECT_EQ(u.Find_Deck(0)->beadsHaveID_arr[1], u.Find_Orb("b"));
  EXPECT_FALSE(u.Set_Deck_Orb(0, "b", 3));  // already in the deck
  EXPECT_TRUE(u.Set_Deck_Orb(0, "zz", 2));  // not owned: the entry becomes empty
  EXPECT_EQ(u.Find_Deck(0)->beadsHaveID_arr[2], nullptr);
  // Only deck 0 exists, so the change is refused.
  EXPECT_FALSE(u.Set_Deck_Orb(4, "a", 0));
  u.Set_Deck_Dragon(0, "C");
  EXPECT_EQ(u.Find_Deck(0)->Get_Dragon(), u.Find_Dragon("C"));
  u.Set_Deck_Dragon(0, "zz");
  EXPECT_EQ(u.Find_Deck(0)->Get_Dragon(), nullptr);
  // Check_Empty is true although "b" was put at entry 1: it tells that something is missing, not
  // that the deck holds nothing.
  EXPECT_TRUE(u.Find_Deck(0)->Check_Empty());
}

}  // namespace
