// The roster is checked whole when it is loaded: each broken part of the sample roster is refused
// with a reason that names the game, the player and the field (and never a ticket), and the
// sample roster itself passes, its decks reading in the battle's own reader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Marbix_Roster.h"
#include "engine/QV_Resources.h"
#include "skills/Marbix_Setup.h"

namespace {

using json = nlohmann::json;

// Holds the sample roster as parsed JSON, loaded again for each test. LoadText takes text, so a
// test edits a copy of the JSON and dumps it back to a string before loading.
class RosterCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    Marbix_Setup::Host();  // the skill table the decks are checked against
    const auto text = QV_Resources::LoadText("netplay/sample_roster.json");
    // A fatal failure here leaves SetUp before the dereference below, and gtest then skips the
    // test body.
    ASSERT_TRUE(text);
    sample = json::parse(*text);
  }
  json sample;
};

// One row of the table: the edit damages a single spot of a roster handed to it by reference, and
// the name labels the row when a check fails.
struct Broken {
  const char* name;
  std::function<void(json&)> edit;
  std::string message;  // the whole reason, or its start
};

TEST_F(RosterCheck, EachBrokenPartIsRefusedNamingTheGamePlayerAndField) {
  // The explicit json& return type matters: plain auto would return a copy, and the edits would
  // never reach the roster. The player is a zero-based index, so deck(r, 0) belongs with the p1
  // messages and deck(r, 1) with p2.
  auto deck = [](json& r, int player) -> json& { return r["games"][0]["players"][player]["deck"]; };
  // These prefixes carry the game and player ids of the sample file, so renaming them there means
  // changing them here.
  const std::string p1 = "roster: game sample-vs-1: player player-1: ";
  const std::string p2 = "roster: game sample-vs-1: player player-2: ";
  // An empty deck and an absent one expect the same reason. A rating of 10.5 is refused although
  // JSON counts it as a number.
  const std::vector<Broken> table{
      {"deck not JSON", [&](json& r) { deck(r, 0) = "{\"orbSlot1\": "; }, p1 + "deck: not readable JSON"},
      {"deck not a record", [&](json& r) { deck(r, 1) = json::array({1, 2}); }, p2 + "deck: not a deck record"},
      {"empty deck", [&](json& r) { deck(r, 0) = json::object(); }, p1 + "deck: empty"},
      {"no deck", [&](json& r) { r["games"][0]["players"][1].erase("deck"); }, p2 + "deck: empty"},
      {"orb missing", [&](json& r) { deck(r, 0).erase("orbSlot5"); }, p1 + "deck.orbSlot5: missing"},
      {"orb skill a text", [&](json& r) { deck(r, 0)["orbSlot2"]["skill"] = "three"; },
       p1 + "deck.orbSlot2.skill: not a valid value"},
      {"orb skill unknown", [&](json& r) { deck(r, 1)["orbSlot3"]["skill"] = 9999; },
       p2 + "deck.orbSlot3.skill: 9999 is not in the skill table"},
      {"orb element unknown", [&](json& r) { deck(r, 0)["orbSlot1"]["element"] = "PLASMA"; },
       p1 + "deck.orbSlot1.element: not a valid value"},
      {"orb without id", [&](json& r) { deck(r, 0)["orbSlot4"].erase("id"); }, p1 + "deck.orbSlot4.id: missing"},
      {"dragon missing", [&](json& r) { deck(r, 1).erase("dragon"); }, p2 + "deck.dragon: missing"},
      {"dragon level a record", [&](json& r) { deck(r, 1)["dragon"]["level"] = json::object(); },
       p2 + "deck.dragon.level: not a valid value"},
      {"unknown map", [](json& r) { r["games"][0]["map_id"] = 99; },
       "roster: game sample-vs-1: map_id: no map 99 in the map table"},
      {"map id a text", [](json& r) { r["games"][0]["map_id"] = "1"; }, "roster: game sample-vs-1: map_id: not a number"},
      {"no map id", [](json& r) { r["games"][0].erase("map_id"); }, "roster: game sample-vs-1: map_id: not a number"},
      {"rating a text", [](json& r) { r["games"][0]["players"][1]["rating"] = "1000"; }, p2 + "rating: not a number"},
      {"rating a fraction", [](json& r) { r["games"][0]["players"][0]["rating"] = 10.5; }, p1 + "rating: not a number"},
      {"e-mail a number", [](json& r) { r["games"][0]["players"][0]["user_email"] = 7; }, p1 + "user_email: not a text"},
      {"empty games list", [](json& r) { r["games"] = json::array(); }, "roster: games: the list is empty"},
  };
  for (const Broken& c : table) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so one row's damage never reaches the next.
    json r = sample;
    c.edit(r);
    SF_Marbix_Roster roster;
    std::string err;
    EXPECT_FALSE(roster.LoadText(r.dump(), &err));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: a longer reason passes, while the same words further in give npos.
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    // A refusal must leave nothing half loaded, even when only the second player is broken.
    EXPECT_TRUE(roster.Games().empty());
    // Tickets come from the unedited sample, and those of both players are looked for, whichever
    // of them the reason names.
    for (const auto& p : sample["games"][0]["players"])
      EXPECT_EQ(err.find(p["ticket"].get<std::string>()), std::string::npos) << err;
  }
}

TEST_F(RosterCheck, TheSampleRosterPassesAndItsDecksReadInTheBattle) {
  SF_Marbix_Roster roster;
  std::string err;
  ASSERT_TRUE(roster.LoadText(sample.dump(), &err)) << err;
  ASSERT_EQ(roster.Games().size(), 1u);
  // The size check above makes begin() valid to dereference; g refers into roster, which has to
  // outlive it.
  const SF_Marbix_Roster::Game& g = roster.Games().begin()->second;
  EXPECT_EQ(g.mapID, 1);
  for (const SF_Marbix_Roster::User& u : g.users) {
    SCOPED_TRACE(u.user_id);
    _SF_Marbix_User_Game_Inf inf;
    inf.user_id = u.user_id;
    // Parse_Json takes no arguments, so the deck text has to be in place before the call.
    inf.json_text = u.deck_json;
    inf.Parse_Json();
    EXPECT_EQ(inf.have_orb.size(), 5u);
    for (const auto& orb : inf.have_orb) EXPECT_NE(orb->skill_define, nullptr) << orb->id;
    // Fatal, because the next check dereferences the dragon.
    ASSERT_NE(inf.Item_have_dragon_tbl, nullptr);
    EXPECT_NE(inf.Item_have_dragon_tbl->skill_define, nullptr);
  }
  // A deck given as JSON text reads as the same deck.
  json as_text = sample;
  // The inner dump turns each deck object into a string value, which the outer dump then escapes
  // as ordinary JSON text.
  for (auto& p : as_text["games"][0]["players"]) p["deck"] = p["deck"].dump();
  SF_Marbix_Roster r2;
  ASSERT_TRUE(r2.LoadText(as_text.dump(), &err)) << err;
  // Every map of the map table is taken.
  EXPECT_EQ(SF_Marbix_Roster::MapIDs(), (std::vector<int32_t>{1, 2}));
}

}  // namespace
