#pragma once
// Static helpers over the UI widgets: playing tweens and setting panel render queues.
#include <string>
#include <vector>

#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"

class QV_Camera;
class QV_Collider;
class QV_GameObject;
class QV_UIRoot;
struct QV_RaycastHit;
class QV_Tween;
class QV_Widget_Base;
class QV_Widget_Label;
class QV_Widget_Panel;
class QV_Widget_ScrollView;

class QV_Widget {
 public:
  // With `reset` the tween first goes back to its start (factor 0 forward, 1 backward). Forward
  // activates the tween's object and plays forward; backward plays in reverse and leaves the
  // object as it is. Nothing for no tween.
  static void Play_Tween(QV_Tween* tw, bool fwd, bool reset);

  // Activates `obj`, then plays every tween of it and its active descendants in direction `fwd`,
  // always from their start (`reset` has no effect).
  static void Play_Tween_Child(QV_GameObject* obj, bool fwd, bool reset);

  // The panel starts at render queue `rq` and draws at depth `rq` (every caller passes `dp`
  // equal to `rq`). Nothing for no panel.
  static void Panel_SetRenderQ_Depth(QV_Widget_Panel* panel, int rq, int dp);

  // ---- Tweens, widgets, colours, sizes and labels (QV_Widget.cpp)

  // The tween that ends last (largest delay + duration); the earlier of equal ones; nullptr for
  // none. Missing entries are skipped.
  static QV_Tween* GetLastEnd_Tween(const std::vector<QV_Tween*>& twlist);

  // Play_Tween on each, in order.
  static void Play_Tween(const std::vector<QV_Tween*>& twlist, bool fwd, bool reset);

  // Enables the tween and plays it forward from factor 0. Nothing for no tween.
  static void Tween_Start(QV_Tween* tw);

  // `target` takes the largest size of aspect user_x : user_y that fits in `fit` (a negative
  // part stands for `target`'s own width or height), truncated to whole units. Nothing for a
  // missing widget, a size of 0 or less, or an aspect part of 0.
  static void FitIn_SclaeSize_Widget(QV_Widget_Base* fit, QV_Widget_Base* target, int user_x, int user_y);

  // Switches the object's collider (with `child` every collider of it and its active
  // descendants); with `change_color` every widget of it and its active descendants turns white
  // (enabled) or grey (0.5, 0.5, 0.5, 1). Nothing for no object.
  static void Button_Enable(QV_GameObject* go_widget, bool enable, bool child, bool change_color);

  // The colour of the object's widget, with `child` of every widget of it and its active
  // descendants.
  static void Widget_Color(QV_GameObject* go, QV_Color col, bool child);

  // The union of the drawing rectangles (each in its widget's local space) of every widget of
  // the object and its active descendants as (left, bottom, right, top); (10000, 10000, -10000,
  // -10000) when there is none.
  static QV_Vec4 GetDimensionsAll(QV_GameObject* go);

  // Gives the object a drag-scroll-view (adding one when missing) bound to `scr_v`. Nothing
  // without a view or an object.
  static void AddComp_DragScrollView(QV_GameObject* go, QV_Widget_ScrollView* scr_v);

  // The text of the first label of the object or its active descendants, when there is one.
  static void UILabel_Text(QV_GameObject* go, const std::string& str);
  // The text of the label, when there is one: the text, the decimal number, or the number with
  // one decimal ("12.5", "3.0").
  static void UILabel_Text(QV_Widget_Label* lb, const std::string& str);
  static void UILabel_Text(QV_Widget_Label* lb, int val);
  static void UILabel_Text(QV_Widget_Label* lb, float val);

  // ---- UI root, UI camera, input switch and coordinate conversions (QV_Widget_Space.cpp)
  // "The UI event camera" is the camera of the main UI event camera (QV_UICamera), else uiCamera;
  // "the pointer" is the pointer's screen position (QV_Input::Get().MousePosition()).

  // The current scene's UI root and UI camera (set by Init).
  static QV_Handle<QV_UIRoot> uiRoot;
  static QV_Handle<QV_Camera> uiCamera;
  // The world camera of the world-to-UI conversions when the caller passes none; while it is not
  // set they use the main camera, and without one they give zero.
  static QV_Handle<QV_Camera> camMain;
  // UI input on; true until Cam_EventSrc switches it.
  static bool isInput;
  // The full-screen fade tween of the fade action.
  static QV_Handle<QV_Tween> tw_FadeIn;
  // The UI's design size (1280 x 720 until Init finds a UI root, which gives its own).
  static float UIRoot_qv_width;
  static float UIRoot_qv_height;

  // Finds the object "UI Root" of the current scene and keeps its UI root (and design size);
  // the UI camera is `_uiCamera`, or the first camera of that object and its children.
  static void Init(QV_Camera* _uiCamera = nullptr);
  static QV_UIRoot* GetUIRoot();
  static bool IsInputAble();
  // isInput = b; the UI event camera takes mouse, touch, key and controller input exactly when b.
  static void Cam_EventSrc(bool b);
  // A screen point in UI units about the screen centre: ((x - w / 2) s, (y - h / 2) s, 0) with
  // s = UIRoot_qv_height / screen height (0 for a screen of no height).
  static QV_Vec3 ScreenToUICood(QV_Vec3 pos_scr);
  // The world point in the UI root's local space (unchanged without a UI root).
  static QV_Vec3 GetCood_ByRoot(QV_Vec3 worldPos);
  // The pointer as a world point of the UI event camera, z 0 (zero without a camera).
  static QV_Vec3 GetMousePosWorld();
  // GetCood_ByRoot of GetMousePosWorld.
  static QV_Vec3 GetMousePosCood();
  // Whether the UI event camera's ray through the pointer, 100000 long, hits `coll` alone (with
  // the hit). False without a collider or a camera.
  static bool IsColl_MousePos(QV_Collider* coll, QV_RaycastHit& ray_hit);
  static bool IsColl_MousePos(QV_Collider* coll);
  // The UI-root position of a world point seen by `cam` (else camMain): its viewport point less
  // (0.5, 0.5) taken to the UI event camera's screen, x the root's design height / screen height,
  // z 0.
  static QV_Vec3 WorldToUICood(QV_Vec3 worldPos, QV_Camera* cam = nullptr);
  // The world point of the UI event camera at the viewport x and y of worldPos in `cam` (else
  // camMain), in that camera's plane (viewport z 0). Zero without either camera.
  static QV_Vec3 WorldToUICood_ViewPort(QV_Vec3 worldPos, QV_Camera* cam = nullptr);
};
