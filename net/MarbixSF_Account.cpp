/*
 * Keeps the logged-in user's tokens, record, decks, orbs and dragons, and exchanges them with the
 * web service. Item and deck replies pass Default_Error_HTTP before their content is used; parsed
 * data lands in the static user_inf_login, which the finders and lists read. Item replies also
 * reset check_empty_deck, the shared position from which Check_Empty_Deck looks for a deck to
 * fill. It sends one request and is called again by OnHttp_DeckPatch for the next position.
 * Authorised requests carry accessToken, so Take_AccessToken has to succeed before them.
 */
#include "net/MarbixSF_Account.h"

#include <nlohmann/json.hpp>

#include "data/CSV_Kestrow.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_Engine.h"
#include "ui/QV_PopupSys.h"

using json = nlohmann::json;
using K = CSV_Kestrow;

MarbixSF_Account::User_inf_login MarbixSF_Account::user_inf_login;

namespace {

// The reply as a JSON object, or nothing (logged).
bool ParseObject(const std::string& text, const char* what, json& out) {
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    QV_Log::Error(std::string(what) + " : " + e.what());
    return false;
  }
  // Valid JSON can still be an array or a bare number; the callers look up members by name and
  // need an object.
  if (!out.is_object()) {
    QV_Log::Error(std::string(what) + " : the reply is not an object");
    return false;
  }
  return true;
}

// Replaces the map from the reply's "list", keeping only records that read completely.
template <class Record>
int32_t AddAll(const std::string& text, const char* what, QV_OrderedMap<std::string, std::shared_ptr<Record>>& dic) {
  json root;
  if (!ParseObject(text, what, root)) return 0;
  auto list = root.find("list");
  if (list == root.end() || !list->is_array()) {
    QV_Log::Error(std::string(what) + " : no array \"list\"");
    return 0;
  }
  // Cleared only once the reply is known to hold a list, so a bad reply leaves the earlier items
  // in place. An empty list empties the map and counts as success.
  dic.Clear();
  int32_t result = 1;
  for (size_t i = 0; i < list->size(); ++i) {
    auto rec = std::make_shared<Record>();
    const json& e = (*list)[i];
    if (!e.is_object() || !rec->ReadJson(e)) {
      QV_Log::Error(std::string(what) + " : record " + std::to_string(i) + " skipped");
      // One bad record turns the result to 0 while the good ones are still stored, so 0 does not
      // mean that the map is unchanged.
      result = 0;
      continue;
    }
    // Copied before `rec` is moved from: the order in which a call's arguments are evaluated is
    // not fixed, so reading rec->id inside the call could meet an emptied pointer.
    const std::string key = rec->id;
    dic.Set(key, std::move(rec));
  }
  QV_Log::Info(std::string(what) + " : Count " + std::to_string(dic.Count()));
  return result;
}

}  // namespace

// Works in two stages. The scalars are taken all together or not at all; only then are the decks
// replaced. False can therefore mean that nothing was taken, or that everything was taken and a
// deck was malformed.
bool MarbixSF_Account::User_inf_login::ReadJson(const std::string& text) {
  json root;
  if (!ParseObject(text, "User_inf_login.ReadJson", root)) return false;
  // One flag is handed to all the getters and tested once below, after the type of "deckList" has
  // been checked too.
  bool ok = true;
  // The scalars are read aside so that a malformed reply leaves the user as it was.
  User_inf_login r;
  r.id = K::GetJson(root, "id", &ok);
  r.email = K::GetJson(root, "email", &ok);
  r.wallet = K::GetJson(root, "wallet", &ok);
  r.selectedDeckId = K::GetJson(root, "selectedDeckId", &ok);
  r.win = K::GetJson_Int(root, "win", &ok);
  r.draw = K::GetJson_Int(root, "draw", &ok);
  r.lose = K::GetJson_Int(root, "lose", &ok);
  r.mmr = K::GetJson_Int(root, "mmr", &ok);
  r.tqp = K::GetJson(root, "tqp", &ok);
  r.qelt = K::GetJson(root, "qelt", &ok);
  auto decks = root.find("deckList");
  // A missing or null list is accepted and means no decks; any other type that is not an array
  // rejects the whole record.
  if (decks != root.end() && !decks->is_null() && !decks->is_array()) ok = false;
  if (!ok) {
    QV_Log::Error("User_inf_login.ReadJson : malformed user record");
    return false;
  }
  id = std::move(r.id);
  email = std::move(r.email);
  wallet = std::move(r.wallet);
  selectedDeckId = std::move(r.selectedDeckId);
  win = r.win;
  draw = r.draw;
  lose = r.lose;
  mmr = r.mmr;
  tqp = std::move(r.tqp);
  qelt = std::move(r.qelt);

  // The map owns its decks, so pointers got earlier from Find_Deck or Find_Deck_Cur must not be
  // used after this. Old decks go even when the reply has no list.
  dic_user_deck_tbl.Clear();
  if (decks == root.end() || !decks->is_array()) return true;
  bool decks_ok = true;
  for (size_t i = 0; i < decks->size(); ++i) {
    auto deck = std::make_unique<user_deck_tbl>();
    // A deck whose part failed keeps its place, so positions stay those of the reply.
    if (!deck->ReadJson((*decks)[i])) decks_ok = false;
    // Set after ReadJson, so the position in the reply decides the number and the map key always
    // equals deck_no here.
    deck->deck_no = static_cast<int32_t>(i);
    dic_user_deck_tbl.Set(static_cast<int32_t>(i), std::move(deck));
  }
  if (!decks_ok) QV_Log::Error("User_inf_login.ReadJson : a deck was malformed");
  return decks_ok;
}

int32_t MarbixSF_Account::User_inf_login::AddAll_Orb(const std::string& text) {
  return AddAll(text, "AddAll_Orb", dic_Item_have_orb_tbl);
}

int32_t MarbixSF_Account::User_inf_login::AddAll_Dragon(const std::string& text) {
  return AddAll(text, "AddAll_Dragon", dic_Item_have_dragon_tbl);
}

// The pointer stays owned by the map and is good only until the decks are read anew. Use
// Find_Deck_Copy for a deck that has to outlive that or be edited apart.
user_deck_tbl* MarbixSF_Account::User_inf_login::Find_Deck(int32_t idx) const {
  const auto* d = dic_user_deck_tbl.Find(idx);
  return d ? d->get() : nullptr;
}

std::unique_ptr<user_deck_tbl> MarbixSF_Account::User_inf_login::Find_Deck_Copy(int32_t idx) const {
  const user_deck_tbl* d = Find_Deck(idx);
  if (!d) return nullptr;
  auto copy = std::make_unique<user_deck_tbl>();
  copy->Copy(*d);
  return copy;
}

// Searches one by one because the map is keyed by position, not by deck id. Gives nullptr when
// selectedDeckId matches no deck.
user_deck_tbl* MarbixSF_Account::User_inf_login::Find_Deck_Cur() const {
  for (const auto& [no, deck] : dic_user_deck_tbl) {
    if (deck && deck->id == selectedDeckId) return deck.get();
  }
  return nullptr;
}

std::unique_ptr<user_deck_tbl> MarbixSF_Account::User_inf_login::Find_Deck_Cur_Copy() const {
  const user_deck_tbl* d = Find_Deck_Cur();
  if (!d) return nullptr;
  auto copy = std::make_unique<user_deck_tbl>();
  copy->Copy(*d);
  return copy;
}

// 0 is both the first position and the answer for no match; Find_Deck_Cur tells the two apart.
int32_t MarbixSF_Account::User_inf_login::GetDeck_Index() const {
  for (const auto& [no, deck] : dic_user_deck_tbl) {
    if (deck && deck->id == selectedDeckId) return no;
  }
  return 0;
}

std::shared_ptr<Item_have_dragon_tbl> MarbixSF_Account::User_inf_login::GetDeck_Dragon() const {
  const user_deck_tbl* d = Find_Deck_Cur();
  return d ? d->Get_Dragon() : nullptr;
}

// Hands out a share in the record, so the caller's orb stays alive when a later AddAll_Orb clears
// the map.
std::shared_ptr<Item_have_orb_tbl> MarbixSF_Account::User_inf_login::Find_Orb(const std::string& id) const {
  const auto* o = dic_Item_have_orb_tbl.Find(id);
  return o ? *o : nullptr;
}

std::shared_ptr<Item_have_dragon_tbl> MarbixSF_Account::User_inf_login::Find_Dragon(const std::string& id) const {
  const auto* d = dic_Item_have_dragon_tbl.Find(id);
  return d ? *d : nullptr;
}

namespace {

// A limit of 0 or less lists everything. It is tested before the cast, since a negative number
// cast to size_t would become huge. The list shares the records with the map.
template <class Record>
std::vector<std::shared_ptr<Record>> ListOf(const QV_OrderedMap<std::string, std::shared_ptr<Record>>& dic, int32_t limit) {
  std::vector<std::shared_ptr<Record>> out;
  for (const auto& [id, rec] : dic) {
    if (limit > 0 && out.size() >= static_cast<size_t>(limit)) break;
    out.push_back(rec);
  }
  return out;
}

}  // namespace

std::vector<std::shared_ptr<Item_have_orb_tbl>> MarbixSF_Account::User_inf_login::GetOrb_List(int32_t limit) const {
  return ListOf(dic_Item_have_orb_tbl, limit);
}

std::vector<std::shared_ptr<Item_have_dragon_tbl>> MarbixSF_Account::User_inf_login::GetDragon_List(int32_t limit) const {
  return ListOf(dic_Item_have_dragon_tbl, limit);
}

// Steps through the dragons in map order. Past either end it lands on the opposite end, not a
// remainder further: with 5 dragons, position 4 and idx 3 give 7, so position 0. An unknown id
// counts as position -1, so idx 1 yields the first dragon and idx -1 the last.
std::shared_ptr<Item_have_dragon_tbl> MarbixSF_Account::User_inf_login::GetDragon_OneStep(const std::string& cur_dragon_id,
                                                                                          int32_t idx) const {
  const auto list = GetDragon_List(-1);
  if (list.empty()) return nullptr;
  int64_t pos = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i]->id == cur_dragon_id) {
      pos = static_cast<int64_t>(i);
      break;
    }
  }
  int64_t target = pos + idx;
  if (target < 0) target = static_cast<int64_t>(list.size()) - 1;
  if (target >= static_cast<int64_t>(list.size())) target = 0;
  return list[static_cast<size_t>(target)];
}

// Fields are numbered from 1, so array index 0 is sent as "orbSlot1Id". An empty slot is sent as
// an empty id and not left out.
void MarbixSF_Account::User_inf_login::SetHttpArg_Deck(const user_deck_tbl& deck, QV_HttpRequest& request) const {
  std::string ids;
  for (size_t i = 0; i < deck.beadsHaveID_arr.size(); ++i) {
    const auto& orb = deck.beadsHaveID_arr[i];
    const std::string id = orb ? orb->id : std::string();
    request.AddField("orbSlot" + std::to_string(i + 1) + "Id", id);
    ids += " : " + id;
  }
  const std::string dragon = deck.dragon_slot ? deck.dragon_slot->id : std::string();
  request.AddField("dragon", dragon);
  QV_Log::Info("SetHttpArg_Deck : " + deck.id + " : " + std::to_string(deck.deck_no) + ids + " : " + dragon);
}

// False has two causes: no such deck, which is logged, or an orb id for which Check_OrbID answers
// true, which is not. The deck is unchanged in both.
bool MarbixSF_Account::User_inf_login::Set_Deck_Orb(int32_t deck_no, const std::string& orb_id, int32_t slot) {
  user_deck_tbl* deck = Find_Deck(deck_no);
  if (!deck) {
    QV_Log::Error("Set_Deck_Orb : no deck " + std::to_string(deck_no));
    return false;
  }
  if (deck->Check_OrbID(orb_id)) return false;
  deck->Set_Orb(slot, Find_Orb(orb_id));
  return true;
}

void MarbixSF_Account::User_inf_login::Set_Deck_Dragon(int32_t deck_no, const std::string& dragon_id) {
  user_deck_tbl* deck = Find_Deck(deck_no);
  if (!deck) {
    QV_Log::Error("Set_Deck_Dragon : no deck " + std::to_string(deck_no));
    return;
  }
  // An id the user does not own makes Find_Dragon return nullptr, which empties the slot.
  deck->dragon_slot = Find_Dragon(dragon_id);
}

bool MarbixSF_Account::User_inf_login::TEST_login_result() {
  return ReadJson(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_login_result"));
}

// --- requests and the reply check ---

namespace {

// Texts shown to the player stay short; the log keeps them whole.
constexpr size_t POPUP_TEXT_MAX = 200;
constexpr size_t LOG_BODY_MAX = 2000;

// At most max bytes, cut at a character boundary.
std::string Clip(const std::string& s, size_t max) {
  if (s.size() <= max) return s;
  // Steps back while the cut would fall on a continuation byte: if a two-byte character fills
  // bytes 199 and 200, a max of 200 cuts at 199. The dots come on top of max.
  size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n) + "...";
}

// A string is taken without its quotes; other values are written as JSON, so the number 404
// becomes "404".
std::string TextOf(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

std::string MarbixSF_Account::Url(std::string_view path) {
  if (http_addr_front.empty()) QV_Log::Error("MarbixSF_Account : no web service address (http_addr_front)");
  return http_addr_front + std::string(path);
}

void MarbixSF_Account::Panel_Waiting(bool show) {
  if (QV_GameObject* o = go_Panel_Waiting.Get()) o->SetActive(show);
}

// Uses the token as it is at this moment; a request prepared earlier keeps the old one.
void MarbixSF_Account::HttpHeader_Authorization(QV_HttpRequest& request) {
  request.AddHeader("Authorization", "Bearer " + accessToken);
}

// Gives 1 only for a finished request with a successful response, so a caller that got 1 may use
// `response` without a null check. Every other outcome gives 0.
int32_t MarbixSF_Account::Default_Error_HTTP(QV_HttpRequest* request, QV_HttpResponse* response) {
  if (!request) return 0;
  switch (request->State()) {
    case QV_HttpState::Finished: {
      if (response && response->IsSuccess()) return 1;
      const int32_t status = response ? response->StatusCode : 0;
      const std::string body = response ? response->DataAsText : std::string();
      QV_Log::Error("Request Finished Successfully, but the server sent an error. Status Code: " + std::to_string(status) +
                    "-" + (response ? response->Message : std::string()) + " Message: " + Clip(body, LOG_BODY_MAX));
      // Parsing without exceptions, as an error body may be plain text or empty. Such a body
      // yields a value that is not an object, so it is logged but opens no popup.
      const json j = json::parse(body, nullptr, false);
      if (!j.is_object()) return 0;
      auto err = j.find("errorMsg");
      auto msg = j.find("message");
      // A member that is present but null counts as absent, so the popup never shows "null" for
      // it.
      const bool has_err = err != j.end() && !err->is_null();
      const bool has_msg = msg != j.end() && !msg->is_null();
      if (has_err && has_msg)
        Popup_Error(Clip(TextOf(*err), POPUP_TEXT_MAX) + "/" + Clip(TextOf(*msg), POPUP_TEXT_MAX));
      else if (has_err)
        Popup_Error(Clip(TextOf(*err), POPUP_TEXT_MAX));
      else if (has_msg)
        Popup_Error(Clip(TextOf(*msg), POPUP_TEXT_MAX));
      return 0;
    }
    case QV_HttpState::Error: {
      // What went wrong below HTTP is for the log; the player gets the short line.
      const std::string& why = request->Exception();
      QV_Log::Error("Request Finished with Error! " + (why.empty() ? std::string("No Exception") : why));
      Popup_Error("Request Finished with Error!");
      return 0;
    }
    case QV_HttpState::Aborted:
      QV_Log::Error("Request Aborted!");
      Popup_Error("Request Aborted!");
      return 0;
    case QV_HttpState::ConnectionTimedOut:
      QV_Log::Error("Connection Timed Out!");
      Popup_Error("Connection Timed Out!");
      return 0;
    case QV_HttpState::TimedOut:
      QV_Log::Error("Processing the request Timed Out!");
      Popup_Error("Processing the request Timed Out!");
      return 0;
    default:
      return 0;
  }
}

void MarbixSF_Account::Popup_Error(const std::string& message) {
  QV_PopupObj* popup = QV_PopupSys::OpenPopup("PanelPopup_Error");
  if (!popup) return;  // the popup system logged it
  QV_Transform* tr = QV_Engine::FindChild_All(popup->GetTransform(), "Label");
  QV_Widget_Label* label = tr ? tr->GetGameObject()->GetComponent<QV_Widget_Label>() : nullptr;
  if (!label) {
    QV_Log::Error("Popup_Error : PanelPopup_Error has no label \"Label\"");
    return;
  }
  label->text = message;
}

// A reply without a usable token leaves the earlier one in place. An empty string is refused as
// well.
bool MarbixSF_Account::Take_AccessToken(const std::string& reply) {
  const json j = json::parse(reply, nullptr, false);
  auto it = j.is_object() ? j.find("accessToken") : j.end();
  if (!j.is_object() || it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    QV_Log::Error("MarbixSF_Account : the reply holds no access token");
    return false;
  }
  accessToken = it->get<std::string>();
  return true;
}

// Forgets the tokens and, by assigning a fresh record, the user's decks and items. The result
// tells only whether the cookies were cleared.
bool MarbixSF_Account::Clear_Login() {
  accessToken.clear();
  refreshToken.clear();
  user_inf_login = User_inf_login();
  return QV_HttpRequest::ClearCookies();
}

namespace {

void Send_NFT(std::string_view path, QV_HttpRequest::Callback on_done, bool take_field, bool waiting) {
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, MarbixSF_Account::Url(path), std::move(on_done));
  MarbixSF_Account::HttpHeader_Authorization(*req);
  if (take_field) req->AddField("take", "9999");
  req->Send();
  if (waiting) MarbixSF_Account::Panel_Waiting(true);
}

}  // namespace

void MarbixSF_Account::LoadAllOrbs() { Send_NFT("nft/orb?take=0", &On_NFT_ORB, false, true); }

void MarbixSF_Account::LoadAllMarbixs() { Send_NFT("nft/dragon?take=0", &On_NFT_Dragon, false, false); }

void MarbixSF_Account::Load_All_UserItem() { Send_NFT("nft/orb?take=0", &On_NFT_ORB, true, true); }

// A failed reply ends here with the waiting panel hidden, and the stored orbs stay as they were.
void MarbixSF_Account::On_NFT_ORB(QV_HttpRequest* request, QV_HttpResponse* response) {
  if (Default_Error_HTTP(request, response) != 1) {
    Panel_Waiting(false);
    return;
  }
  QV_Log::Info(response->DataAsText);
  user_inf_login.AddAll_Orb(response->DataAsText);
  // New items may make filling possible where it was not before, so the walk starts again at the
  // first deck.
  check_empty_deck = 0;
  if (dlg_OnRecv_OnClick_BeadItem) dlg_OnRecv_OnClick_BeadItem();
}

void MarbixSF_Account::On_NFT_Dragon(QV_HttpRequest* request, QV_HttpResponse* response) {
  if (Default_Error_HTTP(request, response) != 1) {
    Panel_Waiting(false);
    return;
  }
  QV_Log::Info(response->DataAsText);
  user_inf_login.AddAll_Dragon(response->DataAsText);
  check_empty_deck = 0;
  if (dlg_OnRecv_OnClick_BeadItem) dlg_OnRecv_OnClick_BeadItem();
}

// Moves check_empty_deck to the next deck that needs filling and sends one request for it; the
// reply continues the walk. dlg_OnLoad_All_UserItem is called when the walk is over.
void MarbixSF_Account::Check_Empty_Deck() {
  User_inf_login& u = user_inf_login;
  auto finished = [] {
    if (dlg_OnLoad_All_UserItem) dlg_OnLoad_All_UserItem(1);
  };
  if (u.Check_NullDeck()) {
    finished();
    return;
  }
  user_deck_tbl* deck = nullptr;
  // Leaves by break with `deck` either null (no deck at this position) or empty; filled decks are
  // stepped over.
  for (;;) {
    // Only the first MAX_DECK positions are filled, whatever else the user has.
    if (check_empty_deck >= MAX_DECK) {
      finished();
      return;
    }
    deck = u.Find_Deck(check_empty_deck);
    if (!deck || deck->Check_Empty()) break;
    ++check_empty_deck;
  }
  const auto orbs = u.GetOrb_List(5);
  const auto dragons = u.GetDragon_List(1);
  if (orbs.empty() || dragons.empty()) {
    // Nothing to fill with: the position goes to the end, so another call finishes at once unless
    // an item reply resets it first.
    check_empty_deck = MAX_DECK;
    finished();
    Panel_Waiting(false);
    return;
  }
  // The filling goes to a copy; the stored deck takes it once the service accepted it. A deck
  // position the user lacks is sent with an empty id, as a new record.
  auto filled = std::make_shared<user_deck_tbl>();
  if (deck)
    filled->Copy(*deck);
  else
    filled->deck_no = check_empty_deck;
  filled->Set(orbs, dragons.front());
  // Copied because check_empty_deck is shared and an item reply may reset it before this answer
  // arrives. The callback also shares `filled`, which keeps the deck alive until then.
  const int32_t index = check_empty_deck;
  auto req = QV_HttpRequest::Make(QV_HttpMethod::PATCH, Url("deck/" + QV_HttpRequest::Escape(filled->id)),
                                  [filled, index](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    OnHttp_DeckPatch(r, resp, filled, index);
                                  });
  HttpHeader_Authorization(*req);
  u.SetHttpArg_Deck(*filled, *req);
  req->Send();
}

// The id is compared besides the position, because a newly read record may hold a different deck
// there.
void MarbixSF_Account::OnHttp_DeckPatch(QV_HttpRequest* request, QV_HttpResponse* response,
                                        const std::shared_ptr<user_deck_tbl>& filled, int32_t deck_index) {
  if (Default_Error_HTTP(request, response) == 1) {
    // Only the deck the request was made for, should the user record have been read anew since.
    user_deck_tbl* deck = user_inf_login.Find_Deck(deck_index);
    if (deck && filled && deck->id == filled->id) deck->Copy(*filled);
  } else {
    Panel_Waiting(false);
  }
  // Moves on after a failure too; otherwise a deck the service refuses would be sent again and
  // again.
  ++check_empty_deck;
  Check_Empty_Deck();
}
