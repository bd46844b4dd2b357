#pragma once
// A UI as the widget toolkit sets one up, for components that read the pointer: a 1280 x 720
// screen, the "UI Root" at the origin scaled so that one unit is one design pixel of a 720-high
// design, its orthographic UI camera at the root. Screen point (640, 360) is UI point (0, 0) and
// one screen pixel is one UI unit.
#include <gtest/gtest.h>

#include "engine/QV_Camera.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "toolkit/QV_Widget.h"

class UIPointerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_Screen::SetResolution(1280, 720);
    root = loop.Scene().CreateObject("UI Root");
    root->GetTransform()->SetLocalScale(QV_Vec3::One() * (2.0f / 720));
    root->AddComponent<QV_UIRoot>()->manualHeight = 720;
    QV_GameObject* cam_obj = loop.Scene().CreateObject("Camera", root);
    auto* cam = cam_obj->AddComponent<QV_Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1;
    cam->nearClipPlane = -10;
    cam_obj->AddComponent<QV_UICamera>();
    QV_Widget::Init();
  }
  void TearDown() override {
    QV_Camera::SetCurrent(nullptr);
    QV_Widget::uiRoot = nullptr;
    QV_Widget::uiCamera = nullptr;
    QV_Widget::camMain = nullptr;
    QV_Widget::UIRoot_qv_width = 1280;
    QV_Widget::UIRoot_qv_height = 720;
  }

  // A touch area of the UI, `w` x `h` UI units around a UI point.
  QV_Collider* TouchArea(const char* name, QV_Vec3 ui_pos, float w, float h) {
    QV_GameObject* o = loop.Scene().CreateObject(name, root);
    o->GetTransform()->SetLocalPosition(ui_pos);
    auto* c = o->AddComponent<QV_Collider>();
    c->size = {w, h, 1};
    return c;
  }
  // Screen point of a UI point.
  static QV_Vec2 Screen(float ui_x, float ui_y) { return {640 + ui_x, 360 + ui_y}; }

  QV_MainLoop loop;
  QV_GameObject* root = nullptr;
};
