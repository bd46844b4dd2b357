#pragma once
// The client's one web-service login, shared by every scene for the whole run: the access
// token, the logged-in user with decks and owned items, and the match results the battle needs.
// It owns what every web request of the client follows: the base address (a setting), the bearer
// header, the waiting overlay, one check of a finished request and the error popup. Local account
// data changes only after a reply that passed the check.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/SF_Marbix_Ids.h"
#include "data/Web_Inventory.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "net/QV_Http.h"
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
    // Local test: the user from the app-package resource "-SyncFrameFile/test_login_result".
    bool TEST_login_result();

    bool Check_NullDeck() const { return dic_user_deck_tbl.Empty(); }
    // The deck stored under idx, or none.
    user_deck_tbl* Find_Deck(int32_t idx) const;
    // A new record copied from the deck under idx; none when there is no such deck.
    std::unique_ptr<user_deck_tbl> Find_Deck_Copy(int32_t idx) const;
    // The first deck, in map order, whose id equals selectedDeckId; none when no deck matches.
    user_deck_tbl* Find_Deck_Cur() const;
    std::unique_ptr<user_deck_tbl> Find_Deck_Cur_Copy() const;
    // The map key of the current deck; 0 when none matches.
    int32_t GetDeck_Index() const;
    // The current deck's dragon; none without a current deck or when its dragon has no id.
    std::shared_ptr<Item_have_dragon_tbl> GetDeck_Dragon() const;
    std::shared_ptr<Item_have_orb_tbl> Find_Orb(const std::string& id) const;
    std::shared_ptr<Item_have_dragon_tbl> Find_Dragon(const std::string& id) const;
    // The owned orbs (dragons) in map order, at most `limit` of them when limit is above 0.
    std::vector<std::shared_ptr<Item_have_orb_tbl>> GetOrb_List(int32_t limit) const;
    std::vector<std::shared_ptr<Item_have_dragon_tbl>> GetDragon_List(int32_t limit) const;
    // The dragon `idx` places from cur_dragon_id among the owned dragons, wrapping at both ends
    // (an id not owned counts as the place before the first); none when there are no dragons.
    std::shared_ptr<Item_have_dragon_tbl> GetDragon_OneStep(const std::string& cur_dragon_id, int32_t idx) const;
    // The deck's form fields: "orbSlot1Id" to "orbSlot5Id" (the five entries, "" for an empty
    // one) and "dragon", in that order.
    void SetHttpArg_Deck(const user_deck_tbl& deck, QV_HttpRequest& request) const;
    // False when the deck already holds that orb (or there is no such deck); else entry slot
    // (0 to 4) becomes the owned orb of that id, or empty when it is not owned.
    bool Set_Deck_Orb(int32_t deck_no, const std::string& orb_id, int32_t slot);
    // The deck's dragon becomes the owned dragon of that id, or none when it is not owned.
    void Set_Deck_Dragon(int32_t deck_no, const std::string& dragon_id);
  };

  // Decks at these indices at most are filled by Check_Empty_Deck.
  static constexpr int32_t MAX_DECK = 5;

  // The web service's base address, ending with its separator; request paths are appended to
  // it. A setting: the client configuration's loader sets it.
  static inline std::string http_addr_front;

  static inline std::string GamePlayGUID;
  static inline std::string relay_server_addr;
  static inline _SF_GAME_MODE game_mode = _SF_GAME_MODE::Single;
  static inline std::string accessToken;  // a secret: never logged
  static inline std::string refreshToken;
  static inline bool isDuplicated = false;
  static inline bool isDifferentVersion = false;
  static inline std::vector<std::string> localizationElements;
  static inline int32_t mapNum = 0;
  static inline bool config_snd_bgm_toggle = true;
  static inline bool config_snd_eff_toggle = true;
  static User_inf_login user_inf_login;
  // Called with 1 when the empty-deck filling ends.
  static inline std::function<void(int32_t)> dlg_OnLoad_All_UserItem;
  static inline int32_t check_empty_deck = 0;  // the deck index the filling is at
  // The waiting overlay of the scene created last.
  static inline QV_Handle<QV_GameObject> go_Panel_Waiting;
  // The lobby's OnRecv_OnClick_BeadItem, installed by the lobby: run after the owned orbs or
  // dragons were replaced. Nothing when unset.
  static inline std::function<void()> dlg_OnRecv_OnClick_BeadItem;

  // http_addr_front followed by path.
  static std::string Url(std::string_view path);
  // Shows or hides the waiting overlay, when there is one.
  static void Panel_Waiting(bool show);
  // "Authorization: Bearer <accessToken>".
  static void HttpHeader_Authorization(QV_HttpRequest& request);
  // 1 when the request finished with a success response (2xx or 304); otherwise 0, after the
  // failure was logged and, where it tells the player something, shown in the error popup. Every
  // reply handler calls it first and does its work only on 1.
  static int32_t Default_Error_HTTP(QV_HttpRequest* request, QV_HttpResponse* response);
  // Opens "PanelPopup_Error" and puts the message in its child label "Label".
  static void Popup_Error(const std::string& message);

  // accessToken := the text "accessToken" of a sign-in or refresh reply. A reply without one
  // changes nothing: false, with an error line (the reply itself is never logged).
  static bool Take_AccessToken(const std::string& reply);
  // Logout: the access and refresh tokens, the refresh cookie with the cookie file, and the
  // user record with its decks and owned items are gone, so nothing of this login signs the
  // next one in. False (logged) when the cookie file stays.
  static bool Clear_Login();

  // GET nft/orb (nft/dragon) with the bearer header; replies to On_NFT_ORB (On_NFT_Dragon).
  // The orb loads show the waiting overlay once sent.
  static void LoadAllOrbs();
  static void LoadAllMarbixs();
  static void Load_All_UserItem();
  static void On_NFT_ORB(QV_HttpRequest* request, QV_HttpResponse* response);
  static void On_NFT_Dragon(QV_HttpRequest* request, QV_HttpResponse* response);

  // The empty-deck filling: from the cursor check_empty_deck, each deck (or missing deck) below
  // MAX_DECK with an empty slot is filled with the first five owned orbs and the first owned
  // dragon through PATCH deck/<id>; a failed reply moves on too. dlg_OnLoad_All_UserItem(1) ends it.
  static void Check_Empty_Deck();
  // The PATCH reply: the filled copy replaces the local deck at deck_index only on success.
  static void OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response,
                               const std::shared_ptr<user_deck_tbl>& filled, int32_t deck_index);
};
