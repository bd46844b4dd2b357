#include "net/MarbixSF_Account.h"

#include <nlohmann/json.hpp>

#include "data/CSV_Kestrow.h"
#include "data/QV_CSV_Read.h"
#include "engine/QV_Log.h"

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
  dic.Clear();
  int32_t result = 1;
  for (size_t i = 0; i < list->size(); ++i) {
    auto rec = std::make_shared<Record>();
    const json& e = (*list)[i];
    if (!e.is_object() || !rec->ReadJson(e)) {
      QV_Log::Error(std::string(what) + " : record " + std::to_string(i) + " skipped");
      result = 0;
      continue;
    }
    const std::string key = rec->id;
    dic.Set(key, std::move(rec));
  }
  QV_Log::Info(std::string(what) + " : Count " + std::to_string(dic.Count()));
  return result;
}

}  // namespace

bool MarbixSF_Account::User_inf_login::ReadJson(const std::string& text) {
  json root;
  if (!ParseObject(text, "User_inf_login.ReadJson", root)) return false;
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

  dic_user_deck_tbl.Clear();
  if (decks == root.end() || !decks->is_array()) return true;
  bool decks_ok = true;
  for (size_t i = 0; i < decks->size(); ++i) {
    auto deck = std::make_unique<user_deck_tbl>();
    // A deck whose part failed keeps its place, so positions stay those of the reply.
    if (!deck->ReadJson((*decks)[i])) decks_ok = false;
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

user_deck_tbl* MarbixSF_Account::User_inf_login::Find_Deck_Cur() const {
  for (const auto& [no, deck] : dic_user_deck_tbl) {
    if (deck && deck->id == selectedDeckId) return deck.get();
  }
  return nullptr;
}

bool MarbixSF_Account::User_inf_login::TEST_login_result() {
  return ReadJson(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_login_result"));
}
