/*
 * Reads and writes argument dictionaries by key and type, and records who owns a manager. The
 * typed readers all go through Get, which treats a null dictionary like one without the key. They
 * log only when a value is present but of the wrong kind, so an absent argument passes silently as
 * the neutral value.
 */
#include "script/QV_TagBase.h"

#include "engine/QV_Component.h"
#include "engine/QV_Log.h"
#include "script/QV_TagBaseObj_Mono.h"

// ---- argument dictionaries

const QV_TagArgVal* QV_TagArgOps::Get(const QV_TagArgs* args, const std::string& key) {
  if (!args) return nullptr;
  auto it = args->find(key);
  return it == args->end() ? nullptr : &it->second;
}

int32_t QV_TagArgOps::GetInt(const QV_TagArgs* args, const std::string& key) {
  const QV_TagArgVal* v = Get(args, key);
  if (!v) return 0;
  // A float is not narrowed: a stored 2.0f logs the error and reads as 0.
  if (const int32_t* i = std::get_if<int32_t>(v)) return *i;
  QV_Log::Error("GetArgInt : not a whole number : " + key);
  return 0;
}

float QV_TagArgOps::GetFloat(const QV_TagArgs* args, const std::string& key) {
  const QV_TagArgVal* v = Get(args, key);
  if (!v) return 0;
  if (const float* f = std::get_if<float>(v)) return *f;
  // Whole numbers beyond 24 bits may be rounded here: 16777217 becomes 16777216.
  if (const int32_t* i = std::get_if<int32_t>(v)) return static_cast<float>(*i);
  QV_Log::Error("GetArgFloat : not a number : " + key);
  return 0;
}

std::string QV_TagArgOps::GetStr(const QV_TagArgs* args, const std::string& key) {
  const QV_TagArgVal* v = Get(args, key);
  if (!v) return {};
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  QV_Log::Error("GetArgStr : not a text : " + key);
  return {};
}

QV_TagArgs& QV_TagArgOps::Set(std::optional<QV_TagArgs>& args, const std::string& key, QV_TagArgVal obj) {
  if (!args) args.emplace();
  (*args)[key] = std::move(obj);
  return *args;
}

QV_TagArgs* QV_TagArgOps::Set(QV_TagArgs* args, const std::string& key, QV_TagArgVal obj) {
  // A null dictionary drops the value and null is returned, whereas the overload above creates
  // one.
  if (args) (*args)[key] = std::move(obj);
  return args;
}

// ---- QV_TagBaseMng

QV_TagBaseMng::~QV_TagBaseMng() {
  // Plain members belong to their owners and may be gone already; only the components, which
  // sign off when they go, are told.
  for (QV_TagBaseObj_Mono* m : std::vector<QV_TagBaseObj_Mono*>(monos_)) m->Detach();
}

void QV_TagBaseMng::SetGoSelf(QV_Object* go) {
  // Stored whatever its kind; an object that is neither a scene object nor a component leaves
  // go_self null.
  obj_have = go;
  if (auto* g = dynamic_cast<QV_GameObject*>(go))
    go_self = g;
  else if (auto* c = dynamic_cast<QV_Component*>(go))
    go_self = c->GetGameObject();
  else
    go_self = nullptr;
}

QV_TagArgs QV_TagBaseMng::MakeArg(std::initializer_list<std::pair<std::string, QV_TagArgVal>> table) {
  QV_TagArgs m;
  // When a key occurs twice, the later row wins.
  for (const auto& [k, v] : table) m[k] = v;
  return m;
}

std::optional<std::string> QV_TagBaseMng::GetArgs_STR(const QV_TagArgs* args, const std::string& name) {
  const QV_TagArgVal* v = GetArgs(args, name);
  if (!v) return std::string();
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  // Unlike GetStr, a value of another kind is not logged, and the caller can tell it from an
  // absent key.
  return std::nullopt;
}
