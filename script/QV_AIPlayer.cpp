/*
 * Keeps an actor's named values in one JSON object and converts between whole numbers, floats and
 * texts when they are read. Setters replace the entry whatever it held, and the Add methods are a
 * get followed by a set, so they follow the same conversions. Playing by name hands the search to
 * the node tree under ai_root.
 */
#include "script/QV_AIPlayer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "script/QV_AINode.h"

namespace {
std::optional<double> ParseNumber(const std::string& s) {
  double d = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, d);
  // The whole text must be the number: 12abc and a leading space are refused, as is a value too
  // large for a double.
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return d;
}

// The entry as a number; none when it holds something else.
std::optional<double> AsNumber(const nlohmann::json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return ParseNumber(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::string FloatText(float f) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, p) : std::string();
}

template <class T>
QV_Component* FindUp(QV_GameObject* go) {
  // The search begins at the object itself and then climbs parent by parent; a null object finds
  // nothing.
  for (QV_Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
    if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
  return nullptr;
}
}  // namespace

QV_AIPlayer::QV_AIPlayer() : playerTag(std::make_unique<QV_TagBaseMng>()) { playerTag->obj_have = this; }

// The copied ai_root still points at the source's tree. obj_have has to name the new object, so it
// is set again here.
QV_AIPlayer::QV_AIPlayer(const QV_AIPlayer& o)
    : QV_Component(o), ai_root(o.ai_root), jdata(o.jdata), playerTag(std::make_unique<QV_TagBaseMng>()), ani_root(o.ani_root) {
  playerTag->obj_have = this;
}

void QV_AIPlayer::Awake() { playerTag->SetGoSelf(this); }

// GetJsonValue hands out jdata itself, and callers must leave it an object: operator[] with a name
// throws on an array or a plain value.
void QV_AIPlayer::ValueInt_Set(const std::string& name, int val) { jdata[name] = val; }

int QV_AIPlayer::ValueInt_Get(const std::string& name) const {
  auto it = jdata.find(name);
  if (it == jdata.end()) return 0;
  if (it->is_number_integer()) {
    const int64_t v = it->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                               : it->get<int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  } else if (std::optional<double> d = AsNumber(*it)) {
    // Rounding comes before the range test: 2.5 reads as 2, 3.5 as 4, and 2147483647.4 still fits.
    // The finite test catches texts such as inf, which ParseNumber accepts.
    const double r = std::nearbyint(*d);
    if (std::isfinite(r) && r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max())
      return static_cast<int>(r);
  }
  QV_Log::Error("QV_AIPlayer.ValueInt_Get : not a whole number : " + name);
  return 0;
}

// A stored float is rounded by the read and the entry becomes a whole number: 2.5 plus 1 stores 3.
void QV_AIPlayer::ValueInt_Add(const std::string& name, int val) {
  // Wraps round like the 32-bit sum it is rather than overflowing.
  ValueInt_Set(name, static_cast<int>(static_cast<uint32_t>(ValueInt_Get(name)) + static_cast<uint32_t>(val)));
}

void QV_AIPlayer::ValueFloat_Set(const std::string& name, float val) {
  // Kept as the double of the float's shortest text, so the object reads -0.2, not -0.200000003.
  if (std::optional<double> d = std::isfinite(val) ? ParseNumber(FloatText(val)) : std::nullopt)
    jdata[name] = *d;
  else
    jdata[name] = static_cast<double>(val);
}

float QV_AIPlayer::ValueFloat_Get(const std::string& name) const {
  auto it = jdata.find(name);
  if (it == jdata.end()) return 0;
  if (std::optional<double> d = AsNumber(*it)) return static_cast<float>(*d);
  QV_Log::Error("QV_AIPlayer.ValueFloat_Get : not a number : " + name);
  return 0;
}

// The sum passes through ValueFloat_Set, so 0.1 plus 0.2 is kept as 0.3 without a tail of float
// digits.
void QV_AIPlayer::ValueFloat_Add(const std::string& name, float val) { ValueFloat_Set(name, ValueFloat_Get(name) + val); }

void QV_AIPlayer::ValueStr_Set(const std::string& name, const std::string& val) { jdata[name] = val; }

std::string QV_AIPlayer::ValueStr_Get(const std::string& name) const {
  auto it = jdata.find(name);
  if (it == jdata.end() || it->is_null()) return {};
  // Texts leave before dump, which would put quotes around them. Floats avoid it too: 3.0 reads as
  // 3, where dump would give 3.0.
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_float()) return FloatText(static_cast<float>(it->get<double>()));
  return it->dump();
}

void QV_AIPlayer::PlayAIName(const std::string& name) {
  QV_AINode* root = ai_root.Get();
  // A missing root and an unknown name end in the same error line.
  if (!root || !root->Play_Name(name, true)) QV_Log::Error("PlayAIName : 못찾음 : " + name);
}

void QV_AIPlayer::StopNode_PlayAI_Name(QV_GameObject* go, const std::string& name) {
  // Stopping comes first because the named node may be the one found here, and the other order
  // would stop it right after its start. The stop happens even when no player is found afterwards.
  if (auto* node = static_cast<QV_AINode*>(FindUp<QV_AINode>(go))) node->Stop_AI(false);
  auto* player = static_cast<QV_AIPlayer*>(FindUp<QV_AIPlayer>(go));
  if (!player) {
    QV_Log::Error("PlayAI_Name : 못찾음 : player == null");
    return;
  }
  player->PlayAIName(name);
}
