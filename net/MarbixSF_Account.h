#pragma once
// The client's one web-service login, shared by every scene for the whole run: the access
// token, the logged-in user with decks and owned items, and the match results the battle needs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Web_Inventory.h"
#include "syncframe/QV_OrderedMap.h"

class MarbixSF_Account {
 public:
  // The logged-in user. Its maps list entries in the order their keys were first added; a
  // replaced value keeps its place.
  class User_inf_login {
   public:
    std::string id;
    std::string email;
    std::string wallet;
    std::string selectedDeckId;
    int32_t win = 0;
    int32_t draw = 0;
    int32_t lose = 0;
    int32_t mmr = 0;
    std::string tqp;
    std::string qelt;
    QV_OrderedMap<int32_t, std::unique_ptr<user_deck_tbl>> dic_user_deck_tbl;
    QV_OrderedMap<std::string, std::shared_ptr<Item_have_orb_tbl>> dic_Item_have_orb_tbl;
    QV_OrderedMap<std::string, std::shared_ptr<Item_have_dragon_tbl>> dic_Item_have_dragon_tbl;

    // The user/me reply: the ten scalar fields, then one new deck per element of "deckList"
    // under its position (deck_no = position). Owned items stay. A text that is not a JSON
    // object changes nothing; false (logged) then, and when a deck was malformed.
    bool ReadJson(const std::string& text);
    // Replaces all owned orbs (dragons) from the "list" of the reply, each under its id (a
    // repeated id replaces the earlier record in its place). A record that cannot be read is
    // skipped with an error line; 1 when every record was read, else 0. A reply that is not a
    // JSON object with a "list" array changes nothing and gives 0.
    int32_t AddAll_Orb(const std::string& text);
    int32_t AddAll_Dragon(const std::string& text);
    // The first deck, in map order, whose id equals selectedDeckId; none when no deck matches.
    user_deck_tbl* Find_Deck_Cur() const;
    // Local test: the user from the app-package resource "-SyncFrameFile/test_login_result".
    bool TEST_login_result();
  };

  static inline std::string GamePlayGUID;
  static inline std::string relay_server_addr;
  static inline std::string accessToken;  // a secret: never logged
  static inline std::string refreshToken;
  static inline bool isDuplicated = false;
  static inline bool isDifferentVersion = false;
  static inline std::vector<std::string> localizationElements;
  static inline int32_t mapNum = 0;
  static inline bool config_snd_bgm_toggle = true;
  static inline bool config_snd_eff_toggle = true;
  static User_inf_login user_inf_login;
};
