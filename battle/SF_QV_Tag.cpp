#include "battle/SF_QV_Tag.h"

#include <vector>

// ---- SF_QV_TagBaseObj

const SF_QV_TagArgVal* SF_QV_TagBaseObj::GetArg(const SF_QV_TagArgs* args, const std::string& str) {
  if (!args) return nullptr;
  auto it = args->find(str);
  return it == args->end() ? nullptr : &it->second;
}

int32_t SF_QV_TagBaseObj::GetArgInt(const SF_QV_TagArgs* args, const std::string& str) {
  const SF_QV_TagArgVal* v = GetArg(args, str);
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

bool SF_QV_TagBaseMng::Add(SF_QV_TagBaseObj* obj, QV_Object* arg) {
  if (!obj) return false;
  SF_QV_TagSet& hs = dic_name_hs_obj[obj->GetName()];
  if (hs.Contains(obj) || !obj->OnTryAdd_Name(hs)) return false;
  hs.Add(obj);
  bool added = false;
  for (int32_t id : obj->reg_tag.ToList()) {
    if (AddTagID(id, obj)) added = true;
  }
  obj->par_mng = this;
  if (added) {
    obj->OnPreAdd(arg);
    obj->OnAdd();
  }
  if (dlgFunc_TagMng_Event_Change) dlgFunc_TagMng_Event_Change(obj, true);
  return added;
}

bool SF_QV_TagBaseMng::AddTagID(int32_t id, SF_QV_TagBaseObj* obj) {
  SF_QV_TagSet& hs = dic_tag_hs_obj[id];
  if (hs.Contains(obj) || !obj->OnTryAdd_Tag(hs)) return false;
  hs.Add(obj);
  return true;
}

void SF_QV_TagBaseMng::Remove(SF_QV_TagBaseObj* obj) {
  if (!obj) return;
  if (SF_QV_TagSet* hs = dic_name_hs_obj.Find(obj->GetName())) hs->Remove(obj);
  for (int32_t id : obj->reg_tag.ToList()) RemoveTagID(id, obj);
  obj->OnRemove();
  if (dlgFunc_TagMng_Event_Change) dlgFunc_TagMng_Event_Change(obj, false);
}

void SF_QV_TagBaseMng::RemoveTagID(int32_t id, SF_QV_TagBaseObj* obj) {
  if (SF_QV_TagSet* hs = dic_tag_hs_obj.Find(id)) hs->Remove(obj);
}

void SF_QV_TagBaseMng::ClearAll() {
  std::vector<SF_QV_TagBaseObj*> all;
  for (const auto& [name, hs] : dic_name_hs_obj)
    for (SF_QV_TagBaseObj* o : hs) all.push_back(o);
  for (SF_QV_TagBaseObj* o : all) {
    o->OnRemove();
    o->ClearAll();
  }
  dic_name_hs_obj.Clear();
  dic_tag_hs_obj.Clear();
}

SF_QV_TagSet* SF_QV_TagBaseMng::Find_Name(const std::string& name) { return dic_name_hs_obj.Find(name); }

int32_t SF_QV_TagBaseMng::Find_Name_Count(const std::string& name) {
  SF_QV_TagSet* hs = Find_Name(name);
  return hs ? static_cast<int32_t>(hs->Count()) : 0;
}

SF_QV_TagSet* SF_QV_TagBaseMng::Find_Tag(int32_t tag) { return dic_tag_hs_obj.Find(tag); }

QV_Object* SF_QV_TagBaseMng::FuncCall(int32_t tag, int32_t evt_int, const std::string& evt_str, SF_QV_TagArgs* args) {
  SF_QV_TagSet* hs = Find_Tag(tag);
  if (!hs) return nullptr;
  // A handler may change the registry; the members present at the start are called.
  const std::vector<SF_QV_TagBaseObj*> members = hs->ToList();
  QV_Object* last = nullptr;
  for (SF_QV_TagBaseObj* o : members) {
    if (QV_Object* r = o->OnFunc(evt_int, evt_str, args)) last = r;
  }
  return last;
}

SF_QV_TagArgs SF_QV_TagBaseMng::FuncCall_ArgsReturn(int32_t tag, int32_t evt_int, const std::string& evt_str,
                                                    SF_QV_TagArgs args) {
  FuncCall(tag, evt_int, evt_str, &args);
  return args;
}

SF_QV_TagArgs SF_QV_TagBaseMng::MakeArg(std::initializer_list<std::pair<std::string, SF_QV_TagArgVal>> args) {
  SF_QV_TagArgs m;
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
  if (const int32_t* i = std::get_if<int32_t>(v)) return QV_SFWU_Float_ByInt(*i);
  return std::nullopt;
}
