#pragma once
// Static helpers over the engine: placing and clearing children, particles, calls by name,
// files in the app's writable data folder and plain random picks from the engine's shared
// unseeded source.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_Math.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Random.h"
#include "toolkit/QV_Containers.h"

class QV_Animation;
class QV_Animator;
class QV_Camera;
class QV_Component;
class QV_GameObject;
class QV_Material;
class QV_Renderer;
class QV_Transform;
struct QV_AnimationClip;
struct QV_Texture;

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
  // asset_folder is accepted and not used. A name that would leave the folder (absolute, a ".."
  // part, a NUL) is refused: "" with an error line. Every data-folder helper goes through here.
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

  // The child of that name (or path "a/b") of `tr`, else the first hit of this search in each
  // child in order, depth first; nullptr when none.
  static QV_Transform* FindChild_All(QV_Transform* tr, std::string_view str);
  // Each object is active exactly when its name is go_name (null entries are skipped).
  static void GameObj_OneSetActive(const std::vector<QV_GameObject*>& go_ar, std::string_view go_name);
  // The same over the direct children of go_parent.
  static void Child_OneSetActive(QV_GameObject* go_parent, std::string_view go_name);

  // Data-folder files (names as GetAppPathFile takes them; asset_folder is not used). A refused
  // name gives the neutral result; so does a file that cannot be opened (with an error line).
  // A text writer on a new or emptied file; nullptr when none can be made.
  static std::unique_ptr<std::ofstream> FileCreateWriteTxt(const std::string& filename, bool asset_folder = false);
  // A text reader (past a UTF-8 byte order mark); nullptr when the file does not exist.
  static std::unique_ptr<std::ifstream> FileOpenReadTxt(const std::string& filename, bool asset_folder = false);
  // The whole text (without a byte order mark); none when the file does not exist.
  static std::optional<std::string> FileOpenReadTxt_All(const std::string& filename, bool asset_folder = false);
  // The first line without its line end. A missing file gives "", an empty file none: a reader
  // at its end has no line.
  static std::optional<std::string> FileOpen_ReadLine(const std::string& filename);
  // A binary writer on a new or emptied file; nullptr when none can be made.
  static std::unique_ptr<std::ofstream> FileCreate_Bin(const std::string& filename);
  // A binary reader; nullptr when the file does not exist.
  static std::unique_ptr<std::ifstream> FileLoad_Bin(const std::string& filename);
  // Every byte; none when the file does not exist or is empty.
  static std::optional<std::vector<uint8_t>> FileLoad_Bin_Buff(const std::string& filename);

  // Trimmed, without any " ", ",", '"' or "%" (and, with end_point_remove, any ".").
  static std::string RemoveString_ForNum(std::string_view str, bool end_point_remove);
  // Blanks around, a sign, digits with "," groups before the point, a fraction, an exponent;
  // 0 for anything else, infinities and values out of float range.
  static float TryParseFloat(std::string_view str);
  // Blanks around and a sign allowed; 0 for empty text, and 0 with the line
  // " TryParseInt [" + str + "] " + reason for text that is not a 32-bit integer.
  static int32_t TryParseInt(std::string_view str);
  static bool Check_TryParseInt(std::string_view str);
  // Without "(" and ")", split on "," (empty pieces kept); empty for empty text.
  static std::vector<std::string> Read_1Dim_String(std::string_view str);
  // N(a,b,...)(c,...)...: N is the first character alone. Empty for empty text; none (logged)
  // when N is not a digit; the groups read so far (logged) at a missing or empty bracket.
  static std::optional<std::vector<std::vector<std::string>>> Read_2Dim_String(std::string_view str);
  // Index of the first element that val is at least; -1 when there is none.
  static int Find_RangeList_INT_S_TO_L(const std::vector<int>& list, int val);
  static int Find_RangeList_FLOAT_S_TO_L(const std::vector<float>& list, float val);

  // The elements as call arguments, in order (objects as QV_Object*).
  template <class T>
  static std::vector<QV_CallArg> ListT_TO_ListObj(const std::vector<T>& list) {
    std::vector<QV_CallArg> out;
    out.reserve(list.size());
    for (const T& e : list) {
      if constexpr (std::is_pointer_v<T>)
        out.emplace_back(static_cast<QV_Object*>(e));
      else
        out.emplace_back(e);
    }
    return out;
  }

  // index < 0 appends (1); index < count replaces (1); otherwise appends index - count + 1 copies
  // so that t ends at index, and returns that number.
  template <class T>
  static int List_Add_Or_Set(std::vector<T>& list, const std::type_identity_t<T>& t, int index) {
    if (index < 0) {
      list.push_back(t);
      return 1;
    }
    const size_t at = static_cast<size_t>(index);
    if (at < list.size()) {
      list[at] = t;
      return 1;
    }
    const size_t n = at - list.size() + 1;
    list.insert(list.end(), n, t);
    return static_cast<int>(n);
  }

  // A draw in [0, max) (ints) or [0, max] (floats) falls below ratio.
  static bool PerRandom(int ratio, int max);
  static bool PerRandom(float ratio, float max);
  // A uniformly chosen element; none (no value) for an empty array.
  static QV_CallArg Array_RandomObj(const std::vector<QV_CallArg>& arr) { return GetArray_Random(arr); }

  // Up to count elements of a copy of list, without repetition, in random order.
  template <class T>
  static std::vector<T> GetRandom_ListMix(const std::vector<T>& list, int count) {
    std::vector<T> pool = list;
    std::vector<T> out;
    while (static_cast<int64_t>(out.size()) < count && !pool.empty()) out.push_back(GetRandom_Pop(pool));
    return out;
  }

  // An index chosen with probability proportional to its ratio (the rule of
  // ::Random_RangeStepList::PickIndex); 0 for an empty array or all ratios 0.
  static int Random_RangeStepList(const std::vector<int>& nRatioList);
  // The element at the index picked over the elements' ratios; T's default for an empty list.
  template <class T>
  static T Random_RangeStepList_T(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(::Random_RangeStepList::PickIndex(::Random_RangeStepList::RunningSums(list)))];
  }

  // count times: a random point in the box -v3bb..v3bb (QV_Cood::Random_BoxBound) and a copy of
  // a uniformly chosen template of list_obj, under tr_par at that local position.
  static void Random_CreateBatch(QV_Transform* tr_par, QV_Vec3 v3bb, int count, const std::vector<QV_GameObject*>& list_obj);
  // A copy of the template registered as _path + "/" + (_res, or _default_res when _res is
  // empty) in the current scene; nullptr when there is none.
  static QV_GameObject* ResInst_Default(std::string_view _path, std::string_view _default_res, std::string_view _res);

  // Nothing to clear in a headless engine.
  static void ClearDevConsole() {}

  // ---- Renderers, materials, animation (QV_Engine_Render.cpp)
  // "The object and its active descendants": the object and its children at any depth that are
  // active in the hierarchy. Material changes go to each renderer's own material (material()).

  // Sets the weight of the animator's layer of that name; false for no animator or no such layer.
  static bool SetAnit_LayerName(QV_Animator* anit, std::string_view layer, float weight);
  // Enables or disables every skinned-mesh, then every mesh renderer of the object and its active
  // descendants.
  static void ObjRenderShowHide(QV_GameObject* go, bool bFlag);
  // "_MainTex" = tex on the skinned-mesh, then mesh renderers of the object and its active
  // descendants; with a non-empty meshName only on those whose object has that name.
  static void ObjTextureChange(QV_GameObject* go, const QV_Texture& tex, std::string_view meshName = {});
  // "_MainTex" = tex on each listed renderer (missing ones skipped).
  static void ObjTextureChange(const std::vector<QV_Renderer*>& rd_list, const QV_Texture& tex);
  // The colour property param_name, or "_MainColor" when it is empty. Nothing for no material.
  static void SetColor_Shader(QV_Material* mat, QV_Color col, std::string_view param_name = {});
  // The render queue of every renderer's material, of any kind, of the object and its active
  // descendants.
  static void SetRender_RenderQ(QV_GameObject* go, int rdq);
  // One frame of a flash fading to white, called with what it returned last time: -1 at once when
  // cur < 0 (or not a number). Otherwise cur loses the frame's time step; k = 1 once cur < 0,
  // else 1 - cur / total clamped to 0..1; "_Color" of every skinned-mesh and mesh renderer
  // becomes col + (white - col) x k. A total of 0 or less counts as a finished flash (k = 1).
  // Returns the reduced cur.
  static float ObjColorLerpTime(QV_GameObject* go, float cur, float total, QV_Color col);

  // -1 for no animation, an empty name or no state of that name. A speed above -999 becomes the
  // state's speed (-999 and below keep it). Unless no_play, the state plays: queued cross-fade
  // (queue and cross), queued (queue), cross-fade (cross) or plain. Returns clip length x state
  // speed x play_range.
  static float AnimationClip_CrossPlay(QV_Animation* ani, std::string_view ani_name, float speed, float play_range,
                                       bool no_play, bool cross, bool queue);
  // -1 for no animation or no clip. With a state of the clip's name, a speed above 0 becomes the
  // state's, else the state's speed is used. Plays as above unless no_play. Returns
  // |speed x clip length x play_range|.
  static float AnimationClip_CrossPlay(QV_Animation* ani, const QV_AnimationClip& clip, float speed,
                                       float play_range, bool no_play, bool cross, bool queue);
  // With both: the animator float para_name = clip length / playTime (not written when that is
  // not a finite number, as for a playTime of 0), then state_name plays.
  static void AnimatorPlay_TotalTimeSpeed(QV_Animator* anit, const QV_AnimationClip& clip,
                                          std::string_view state_name, std::string_view para_name, float playTime);
  // -1 for a missing argument; 0 (with an error line) when the animation has no state of the
  // clip's name; else clip length x state speed.
  static float GetTime_AniClip(QV_Animation* ani, const QV_AnimationClip& clip);
  // With both and a state of the clip's name: state speed = state length x normalize_time / time
  // (kept when that is not a finite number, as for a time of 0); then the clip cross-fades
  // (cross) or plays.
  static void AnimationClip_Play_Time_Ratio(QV_Animation* ani, const QV_AnimationClip& clip, float time,
                                            float normalize_time, bool cross);

  // ---- Layers, ray tests and camera checks (QV_Engine_Space.cpp)
  // "The pointer" is the pointer's screen position (QV_Input::Get().MousePosition()).

  // The object's layer becomes the layer of that name, with `child` also its direct children's
  // (one level). Nothing for no object or an unknown name.
  static void SetLayer_Obj(QV_GameObject* go, std::string_view layer_name, bool child);
  // Whether a ray from (x, y, -2000) along +z, 100000 long, hits `coll` alone.
  static bool Collider_RayCheck_ByWorld(QV_Vec3 pos_world, QV_Collider* coll);
  // Whether the ray of `_cam` (else the main camera) through the pointer, 100000 long, hits
  // `coll` alone. False without a collider or a camera.
  static bool Collider_RayCheck_ByMouse(QV_Collider* coll, QV_Camera* _cam = nullptr);
  // The same ray's hit point on `coll`, or no value.
  static std::optional<QV_Vec3> Point_RayCheck_ByMouse(QV_Collider* coll, QV_Camera* _cam = nullptr);
  // The main camera's ray through the pointer, 10000 long, on the 3D colliders of the mask's
  // layers: the nearest hit's collider (or nullptr), or every hit nearest first. Nothing
  // without a main camera.
  static QV_Collider* PickMouse_RayCast(int layer_mask);
  static std::vector<QV_RaycastHit> PickMouse_RayCastAll(int layer_mask);
  // The pointer as a world point of the main camera; the 2D colliders of the mask's layers that
  // contain it: the nearest's collider (or nullptr), or all hits.
  static QV_Collider* PickMouse_RayCast2D(int layer_mask);
  static std::vector<QV_RaycastHit2D> PickMouse_RayCast2DAll(int layer_mask);
  // Whether `pos` lies in front of `_cam` (else the camera rendering now) and inside its viewport
  // less `offset` on each side. False without a camera.
  static bool Check_InCamera(QV_Vec3 pos, QV_Camera* _cam, float offset);
  // s_to_t_nor = the unit vector from start to tar (zero when they are 1e-5 or less apart). The
  // signed distance of start + s_to_t_nor x moveLen from the plane through tar facing start:
  // positive while the step stays short of tar, negative once it passes it.
  static float CheckPlane_MoveLen(QV_Vec3 tar, QV_Vec3 start, float moveLen, QV_Vec3& s_to_t_nor);

 private:
  // An index in [0, n) from the shared source; n must be above 0.
  static size_t Index(size_t n);
};
