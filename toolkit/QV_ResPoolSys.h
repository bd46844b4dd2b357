#pragma once
// Resources of the app package loaded by path once and kept. The engine objects among them are
// the scene's templates by path (QV_Scene::CreateTemplate); any other file of the package is a
// resource of another kind (as a texture would be), which can be fetched but not copied.
// Entries loaded with `dont_des` survive Init_Scene; the others are dropped there.
#include <map>
#include <string>
#include <string_view>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "toolkit/QV_Singleton_Mono.h"

// One loaded resource: an engine-object template, or the file of another kind of resource.
struct QV_ResObj {
  QV_Handle<QV_GameObject> go;
  std::string asset_file;

  // The template, or nullptr for none or a resource of another kind.
  QV_GameObject* GetGameObject() const { return go.Get(); }
  bool IsSet() const { return go.Get() != nullptr || !asset_file.empty(); }
};

struct _RES_POOL_OBJ {
  QV_ResObj obj_res;
  bool dont_Destroy = false;  // kept across scenes
};

class QV_ResPoolSys : public QV_Singleton_Mono {
 public:
  std::map<std::string, _RES_POOL_OBJ, std::less<>> dic_ResObj;
  static QV_Handle<QV_ResPoolSys> g;
  QV_CLONE(QV_ResPoolSys)

  // The cached entry of that path, else the resource loaded and cached (the first caller's
  // `dont_des` stays). nullptr for an empty path or a missing resource (logged).
  const _RES_POOL_OBJ* GetResObj_Prc(std::string_view str_res_full_path, bool dont_des);

  // The resource through the registered instance; none (logged) when it cannot be had.
  static QV_ResObj GetResObj_PathName(std::string_view str_res_full_path, bool dont_des);
  // A new copy of the template at that path, named exactly like it; nullptr when the resource is
  // missing or is not an engine object.
  static QV_GameObject* Inst_Obj(std::string_view str_res_full_path, bool dont_des);

  // Frees what a cached resource holds in memory; the entry stays, and stays usable. This engine
  // holds nothing beyond what the scene owns (files are read when used, templates belong to the
  // scene), so nothing is freed. A path not cached, or no registered instance, is logged.
  static void Unload(std::string_view str_res_full_path);

  // Drops every entry not kept across scenes (on the registered instance).
  static void Init_Scene();
  void Init_Scene_Prc();
  // Drops every entry, kept ones too.
  void Clear_All() { dic_ResObj.clear(); }
  // The cache of the registered instance, or nullptr while there is none.
  static std::map<std::string, _RES_POOL_OBJ, std::less<>>* GetDic();

 protected:
  QV_Singleton_Mono* OnGetStatic() override;
  void OnSetStatic(QV_Singleton_Mono* inst) override;
  void OnCreate() override { Init_Scene_Prc(); }
};
