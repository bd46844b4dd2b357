#pragma once
// Static helpers over the engine: placing and clearing children, particles, calls by name,
// files in the app's writable data folder and plain random picks from the engine's shared
// unseeded source.
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Random.h"

class QV_Component;
class QV_GameObject;
class QV_Transform;

class QV_Engine {
 public:
  // With `par`, `t` moves under it first (world placement kept). Then `t` takes `other`'s world
  // position, world rotation and local scale, or, without `other`, local zero position, identity
  // rotation and unit scale. Nothing for no `t`.
  static void SetEqTrans(QV_Transform* t, QV_Transform* other = nullptr, QV_Transform* par = nullptr);

  // With `b` the object is activated first; then every particle system of it and its active
  // descendants is played (`b`) or stopped. Nothing for no object.
  static void Particle_Active(QV_GameObject* obj, bool b);

  // Destroys every direct child at once, or, with `pool_return`, hands each back to its pool and
  // destroys those that belong to none. The children are listed before the first goes.
  static void Delete_Child(QV_Transform* tr, bool pool_return);

  // Direct children with an index below `c` are activated, the others deactivated.
  static void Active_Child(QV_Transform* tr, int c);

  // The message `func` to every component of the object (no receiver required), with `arg` unless
  // it is empty (no value, or a null object). False for no object or an empty name, else true.
  // With `debug` the call is logged.
  static bool SendMsg(QV_GameObject* obj, std::string_view func, const QV_CallArg& arg = {}, bool debug = false);
  // The same, addressed through a component: every component of its object receives it.
  static bool SendMsg(QV_Component* mono, std::string_view func, const QV_CallArg& arg = {}, bool debug = false);

  // The data folder (created when missing) joined with "/" and filename; logs the path.
  // asset_folder is accepted and not used.
  static std::string GetAppPathFile(const std::string& filename, bool asset_folder = false);

  // Writes text as one line into the data-folder file: created anew with new_create, else
  // appended. False (with an error line) when the file cannot be opened or written.
  static bool FileCreate_WriteLine(const std::string& filename, const std::string& text, bool new_create);

  // A uniformly chosen element; T's default for an empty array.
  template <class T>
  static T GetArray_Random(const std::vector<T>& arr) {
    if (arr.empty()) return T{};
    return arr[Index(arr.size())];
  }

  // Removes a uniformly chosen element and returns it; T's default for an empty list.
  template <class T>
  static T GetRandom_Pop(std::vector<T>& lt) {
    if (lt.empty()) return T{};
    const size_t i = Index(lt.size());
    T v = std::move(lt[i]);
    lt.erase(lt.begin() + static_cast<std::ptrdiff_t>(i));
    return v;
  }

  // ---- Children lookups, text to numbers and lists, files, random picks and resources
  //      (QV_Engine_Text.cpp, QV_Engine_Files.cpp, QV_Engine_Random.cpp)

  // ---- Renderers, materials, animation (QV_Engine_Render.cpp)

  // ---- Layers, ray tests and camera checks (QV_Engine_Space.cpp)

 private:
  // An index in [0, n) from the shared source; n must be above 0.
  static size_t Index(size_t n);
};
