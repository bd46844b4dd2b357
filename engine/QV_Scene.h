#pragma once
// The scene: owns every scene object and template, makes, finds, clones and destroys them, keeps
// the templates registered by name, and builds named scenes on request.
//
// Destruction: DestroyImmediate takes an object and its subtree out of the scene at once (hooks
// run, every handle to them resolves to nullptr); Destroy does the same at the end of the frame,
// or at the end of the first frame `delay` seconds later. Memory is freed only at the end of the
// frame, so code already holding a plain pointer in the current frame never touches freed memory.
//
// The most recently made scene is the current one (QV_Scene::Current) until it is destroyed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_GameObject.h"

class QV_MainLoop;

// An asynchronous scene load as engines report it: `progress` climbs to 0.9 while the scene
// loads, then the scene switches and `isDone` is set with progress 1.
struct QV_AsyncOperation {
  float progress = 0;
  bool isDone = false;
};

class QV_Scene {
 public:
  QV_Scene();
  ~QV_Scene();
  QV_Scene(const QV_Scene&) = delete;
  QV_Scene& operator=(const QV_Scene&) = delete;

  static QV_Scene* Current();
  QV_MainLoop* Loop() const { return loop_; }

  // A new active object with only a transform, last under `parent` (or at the top). Under a
  // template it becomes part of that template.
  QV_GameObject* CreateObject(std::string name, QV_GameObject* parent = nullptr);

  // Templates: object trees kept out of the scene, registered by a path such as "Effect/Effect"
  // or "SF_Unit_Guard_EngineView". The template's object is named after the last part of the path.
  // Registering a path twice keeps the first template (and logs a warning).
  QV_GameObject* CreateTemplate(std::string_view path);
  // The template of that path, or nullptr.
  QV_GameObject* FindTemplate(std::string_view path) const;

  // A deep copy of `original` (a scene object or a template) with its components and children.
  // The copy's top object is named original's name + "(Clone)". Under `parent` it keeps the
  // original's local placement (or, with `world_stays`, its world placement); without a parent it
  // is put at the top of the scene at the original's world position and rotation. The copy wakes
  // and is enabled at once where it is active. nullptr (with an error log) for no original.
  QV_GameObject* Instantiate(const QV_GameObject* original, QV_Transform* parent = nullptr, bool world_stays = false);
  QV_GameObject* Instantiate(const QV_GameObject* original, QV_Vec3 position, const QV_Quat& rotation,
                             QV_Transform* parent = nullptr);
  // Instantiate of the template registered under `path`; nullptr (with an error log) when none is.
  QV_GameObject* Instantiate(std::string_view path, QV_Transform* parent = nullptr);

  void Destroy(QV_GameObject* obj, double delay = 0);
  void DestroyImmediate(QV_GameObject* obj);
  // Its top object survives LoadScene.
  void DontDestroyOnLoad(QV_GameObject* obj);

  // An object active in the hierarchy by name, searched depth first in order; a path "a/b" names
  // a child b of an object a, "/a/b" starts at a top object. nullptr when none is found.
  QV_GameObject* Find(std::string_view path) const;
  QV_GameObject* FindWithTag(std::string_view tag) const;
  std::vector<QV_GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The first component of class T on an object active in the hierarchy.
  template <class T>
  T* FindObjectOfType() const {
    for (QV_GameObject* r : roots_)
      if (T* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<QV_GameObject*>& Roots() const { return roots_; }
  // Objects in the scene and in templates, not counting destroyed ones.
  size_t ObjectCount() const { return store_.size(); }

  // Named scenes built by code. LoadScene destroys every top object not kept by
  // DontDestroyOnLoad and runs the builder: at the end of the current frame when the main loop is
  // stepping, at once otherwise. Templates stay. An unknown name logs an error and changes nothing.
  void RegisterScene(std::string name, std::function<void(QV_Scene&)> build);
  void LoadScene(std::string name);
  const std::string& ActiveSceneName() const { return active_scene_; }
  // LoadScene spread over frames: each end of frame adds 0.9 / kAsyncLoadFrames to the progress;
  // at the end of the frame after it reached 0.9 the scene switches as LoadScene does. nullptr
  // (logged) for an unknown name.
  static constexpr int kAsyncLoadFrames = 3;
  std::shared_ptr<const QV_AsyncOperation> LoadSceneAsync(std::string name);

  // End of a frame: due destroys, a requested scene load, then the memory of destroyed objects is
  // freed. The main loop calls it; a scene used without a loop calls it itself.
  void EndFrame();

 private:
  friend class QV_GameObject;
  friend class QV_Transform;
  friend class QV_Component;
  friend class QV_MainLoop;

  QV_GameObject* NewObject(std::string name, bool is_template);
  void Link(QV_GameObject* obj, QV_Transform* parent);
  void Unlink(QV_GameObject* obj);
  bool SetParent(QV_Transform* t, QV_Transform* parent, bool world_stays);
  QV_GameObject* InstantiateAt(const QV_GameObject* original, QV_Transform* parent, bool world_stays,
                               const QV_Vec3* position, const QV_Quat* rotation);
  QV_GameObject* CloneTree(const QV_GameObject& src, bool is_template, QV_CloneMap& map);

  // Runs the wake, enable and disable hooks that the component's state calls for.
  void Refresh(QV_Component* c);
  void RefreshTree(QV_GameObject* obj);
  // Start for every enabled component that has not started yet (the main loop calls it).
  void RunPendingStarts();
  // Components that are enabled, active and started, in hierarchy order.
  void CollectLive(std::vector<QV_Component*>& out) const;
  // Awake components of objects active in the hierarchy.
  void CollectAwake(std::vector<QV_Handle<QV_Component>>& out) const;
  void DoLoadScene(const std::string& name);
  void StepAsyncLoads();

  struct PendingDestroy {
    QV_Handle<QV_GameObject> obj;
    double due;
  };

  QV_Scene* previous_;
  QV_MainLoop* loop_ = nullptr;
  double now_ = 0;  // scaled time of the loop, for delayed destroys
  bool in_frame_ = false;
  std::vector<std::unique_ptr<QV_GameObject>> store_;
  std::vector<std::unique_ptr<QV_GameObject>> graveyard_;
  std::vector<QV_GameObject*> roots_;
  std::vector<QV_GameObject*> template_roots_;
  std::map<std::string, QV_GameObject*, std::less<>> templates_;
  std::vector<PendingDestroy> pending_destroy_;
  std::vector<QV_Handle<QV_Component>> start_queue_;
  std::map<std::string, std::function<void(QV_Scene&)>, std::less<>> builders_;
  std::string active_scene_;
  std::string load_request_;
  struct AsyncLoad {
    std::string name;
    int frames;
    std::shared_ptr<QV_AsyncOperation> op;
  };
  std::vector<AsyncLoad> async_loads_;
};
