/*
 * Resolves a path to a scene template or an asset file and caches the result under that path. The
 * static calls work through the one instance held in g, and lookups come back empty while there is
 * none. Entries last until Init_Scene drops those not marked to stay, which also ends the life of
 * pointers handed out by GetResObj_Prc.
 */
#include "toolkit/QV_ResPoolSys.h"

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"
#include "engine/QV_Scene.h"

QV_Handle<QV_ResPoolSys> QV_ResPoolSys::g;

QV_Singleton_Mono* QV_ResPoolSys::OnGetStatic() { return g.Get(); }

// Null, or an instance of another type, leaves g empty because the cast then gives null.
void QV_ResPoolSys::OnSetStatic(QV_Singleton_Mono* inst) { g = dynamic_cast<QV_ResPoolSys*>(inst); }

const _RES_POOL_OBJ* QV_ResPoolSys::GetResObj_Prc(std::string_view path, bool dont_des) {
  if (path.empty()) return nullptr;
  auto it = dic_ResObj.find(path);
  // A template destroyed since it was cached is looked up again.
  if (it != dic_ResObj.end() && it->second.obj_res.IsSet()) return &it->second;
  QV_ResObj res;
  QV_Scene* scene = GetScene();
  // A scene template wins over a file of the same path; the file is tried only when no template is
  // found.
  if (QV_GameObject* t = scene ? scene->FindTemplate(path) : nullptr)
    res.go = t;
  else if (auto file = QV_Resources::ResolvePath(path))
    res.asset_file = *file;
  // A failed lookup stores nothing, so the next request for the path searches again.
  if (!res.IsSet()) {
    QV_Log::Error("Error!!! GetResObj_Prc : " + std::string(path));
    return nullptr;
  }
  // dont_des counts only when the entry is first made. A path cached with false and requested
  // later with true is still dropped by Init_Scene.
  if (it == dic_ResObj.end()) it = dic_ResObj.emplace(std::string(path), _RES_POOL_OBJ{{}, dont_des}).first;
  it->second.obj_res = std::move(res);
  return &it->second;
}

QV_ResObj QV_ResPoolSys::GetResObj_PathName(std::string_view path, bool dont_des) {
  QV_ResPoolSys* sys = g.Get();
  const _RES_POOL_OBJ* e = sys ? sys->GetResObj_Prc(path, dont_des) : nullptr;
  if (!e) {
    QV_Log::Error("Error!!! QV_ResPoolSys.GetResObj_PathName : " + std::string(path));
    return {};
  }
  return e->obj_res;
}

QV_GameObject* QV_ResPoolSys::Inst_Obj(std::string_view path, bool dont_des) {
  QV_GameObject* t = GetResObj_PathName(path, dont_des).GetGameObject();
  if (!t) return nullptr;
  QV_GameObject* copy = t->GetScene()->Instantiate(t);
  if (copy) copy->name = t->name;
  return copy;
}

void QV_ResPoolSys::Unload(std::string_view path) {
  QV_ResPoolSys* sys = g.Get();
  if (!sys || !sys->dic_ResObj.contains(path)) QV_Log::Error("Error!!! QV_ResPoolSys.Unload : " + std::string(path));
}

std::map<std::string, _RES_POOL_OBJ, std::less<>>* QV_ResPoolSys::GetDic() {
  QV_ResPoolSys* sys = g.Get();
  return sys ? &sys->dic_ResObj : nullptr;
}

void QV_ResPoolSys::Init_Scene() {
  if (QV_ResPoolSys* sys = g.Get()) sys->Init_Scene_Prc();
}

void QV_ResPoolSys::Init_Scene_Prc() {
  std::erase_if(dic_ResObj, [](const auto& kv) { return !kv.second.dont_Destroy; });
}
