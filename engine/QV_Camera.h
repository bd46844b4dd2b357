#pragma once
// The screen, cameras, and the UI root and UI event camera components.
//
// Points: a world point; a viewport point (x, y from 0 to 1 across the camera's pixel rectangle,
// z the distance in front of the camera along its forward); a screen point (x, y in pixels, z as
// for the viewport). A camera looks along its transform's forward from its world position; its
// scale is not used. Degenerate cases never give NaN or infinity: a zero orthographic size or
// field of view, a zero-sized screen, or a point in the plane of a perspective camera maps to the
// viewport centre (or, from the screen, to viewport 0).
//
// Main() is the first enabled camera (in the order they were enabled) on an object tagged
// "MainCamera". Nothing is drawn here, so "the camera rendering now" (Current) is whichever camera
// the caller set with SetCurrent while it stays enabled, else the main camera.
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"
#include "engine/QV_Physics.h"

class QV_RenderTexture;

// The process-wide screen size in pixels (1280 x 720 until set).
class QV_Screen {
 public:
  static int width();
  static int height();
  // Negative sizes count as 0.
  static void SetResolution(int w, int h);
};

// What a camera fills its view with before it draws; held only (nothing is drawn here).
enum class QV_CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class QV_Camera : public QV_Component {
 public:
  QV_CameraClearFlags clearFlags = QV_CameraClearFlags::Skybox;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float fieldOfView = 60;      // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // drawing order: lower first
  QV_Handle<QV_RenderTexture> targetTexture;  // drawn into instead of the screen; none: the screen
  QV_CLONE(QV_Camera)

  void OnEnable() override;
  void OnDisable() override;

  // The whole screen unless a pixel rectangle was set.
  QV_Rect PixelRect() const;
  void SetPixelRect(QV_Rect r);
  void ResetPixelRect();
  float PixelWidth() const { return PixelRect().width; }
  float PixelHeight() const { return PixelRect().height; }
  // Pixel width / height; 1 while either is 0.
  float Aspect() const;

  QV_Vec3 WorldToViewportPoint(QV_Vec3 p) const;
  QV_Vec3 ViewportToWorldPoint(QV_Vec3 v) const;
  QV_Vec3 WorldToScreenPoint(QV_Vec3 p) const;
  QV_Vec3 ScreenToWorldPoint(QV_Vec3 s) const;
  QV_Vec3 ScreenToViewportPoint(QV_Vec3 s) const;
  QV_Vec3 ViewportToScreenPoint(QV_Vec3 v) const;
  // From the near plane through the point: along forward (orthographic) or away from the camera.
  QV_Ray ViewportPointToRay(QV_Vec3 v) const;
  QV_Ray ScreenPointToRay(QV_Vec3 s) const;

  static QV_Camera* Main();
  static QV_Camera* Current();
  // nullptr goes back to the main camera.
  static void SetCurrent(QV_Camera* cam);
  // The enabled cameras on active objects, by depth (equal depths in the order they were enabled).
  static std::vector<QV_Camera*> AllCameras();

 private:
  bool has_pixel_rect_ = false;
  QV_Rect pixel_rect_;
};

// The root of a screen's UI: its transform is the UI space, laid out for a design size in pixels.
class QV_UIRoot : public QV_Component {
 public:
  int manualWidth = 1280;
  int manualHeight = 720;
  QV_CLONE(QV_UIRoot)
};

// The UI's event camera: sits beside a camera and takes pointer, touch, key and controller
// input for the UI while the matching flag is on.
class QV_UICamera : public QV_Component {
 public:
  bool useMouse = true;
  bool useTouch = true;
  bool useKeyboard = true;
  bool useController = true;
  QV_CLONE(QV_UICamera)

  void OnEnable() override;
  void OnDisable() override;

  // The camera on the same object, or nullptr.
  QV_Camera* Camera() const;

  // The main UI event camera: of the enabled ones, the one whose camera draws last (highest
  // depth; on equal depths the first enabled); nullptr when there is none.
  static QV_UICamera* MainUICamera();
  // Its camera, or nullptr.
  static QV_Camera* MainCamera();
};
