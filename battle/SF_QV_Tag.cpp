/*
 * Reads and builds the string-keyed argument maps that travel with a tag broadcast. Each typed
 * reader goes through GetArg, which turns a null map and a missing key into the same null, and
 * then asks the variant for one exact type. Some of the manager's readers return an optional, so a
 * caller can tell a failed read from a real value.
 */
#include "battle/SF_QV_Tag.h"

// ---- SF_QV_TagBaseObj

const SF_QV_TagArgVal* SF_QV_TagBaseObj::GetArg(const SF_QV_TagArgs* args, const std::string& str) {
  if (!args) return nullptr;
  auto it = args->find(str);
  // The pointer leads into the caller's map and dangles once that entry is erased or the map is
  // destroyed.
  return it == args->end() ? nullptr : &it->second;
}

int32_t SF_QV_TagBaseObj::GetArgInt(const SF_QV_TagArgs* args, const std::string& str) {
  const SF_QV_TagArgVal* v = GetArg(args, str);
  // A value of another type reads as 0, just like a missing key: a stored text "7" is not
  // converted.
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : 0;
}

QV_SFWU_Float_ByInt SF_QV_TagBaseObj::GetArgFloat(const SF_QV_TagArgs* args, const std::string& str) {
  const SF_QV_TagArgVal* v = GetArg(args, str);
  const QV_SFWU_Float_ByInt* f = v ? std::get_if<QV_SFWU_Float_ByInt>(v) : nullptr;
  return f ? *f : QV_SFWU_Float_ByInt();
}

std::string SF_QV_TagBaseObj::GetArgStr(const SF_QV_TagArgs* args, const std::string& str) {
  const SF_QV_TagArgVal* v = GetArg(args, str);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}

SF_QV_TagArgs& SF_QV_TagBaseObj::SetArg(std::optional<SF_QV_TagArgs>& args, const std::string& str,
                                        SF_QV_TagArgVal obj) {
  if (!args) args.emplace();
  (*args)[str] = std::move(obj);
  return *args;
}

// ---- SF_QV_TagBaseMng

SF_QV_TagArgs SF_QV_TagBaseMng::MakeArg(std::initializer_list<std::pair<std::string, SF_QV_TagArgVal>> args) {
  SF_QV_TagArgs m;
  // A repeated key keeps its last row: {"a", 1}, {"a", 2} leaves 2.
  for (const auto& [k, v] : args) m[k] = v;
  return m;
}

const SF_QV_TagArgVal* SF_QV_TagBaseMng::GetArgs(const SF_QV_TagArgs* args, const std::string& name) {
  return SF_QV_TagBaseObj::GetArg(args, name);
}

std::optional<std::string> SF_QV_TagBaseMng::GetArgs_STR(const SF_QV_TagArgs* args, const std::string& name) {
  const SF_QV_TagArgVal* v = GetArgs(args, name);
  if (!v) return std::string();
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  return std::nullopt;
}

int32_t SF_QV_TagBaseMng::GetArgs_Int(const SF_QV_TagArgs* args, const std::string& name) {
  return SF_QV_TagBaseObj::GetArgInt(args, name);
}

std::optional<QV_SFWU_Float_ByInt> SF_QV_TagBaseMng::GetArgs_Float(const SF_QV_TagArgs* args,
                                                                   const std::string& name) {
  const SF_QV_TagArgVal* v = GetArgs(args, name);
  if (!v) return std::nullopt;
  if (const QV_SFWU_Float_ByInt* f = std::get_if<QV_SFWU_Float_ByInt>(v)) return *f;
  // Integers are widened here but not in GetArgFloat: a stored int32_t 3 gives 3 here and zero
  // there.
  if (const int32_t* i = std::get_if<int32_t>(v)) return QV_SFWU_Float_ByInt(*i);
  return std::nullopt;
}
