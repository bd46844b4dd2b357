#pragma once
// The shared screen widgets built by code, so tests and every screen make them one way: the
// popup system with its back plane, message box and error popup, and the loading panel.
#include <string>

#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Widgets.h"
#include "ui/QVDefaultMsgBox.h"
#include "ui/QV_PopupSys.h"
#include "ui/QV_Widget_LoadScene.h"

// The small pieces every builder makes. A widget of class W on a new child `name` of `parent`.
template <class W>
W* Dress_Widget(QV_Scene& scene, const std::string& name, QV_GameObject* parent) {
  return scene.CreateObject(name, parent)->AddComponent<W>();
}

// A button on a new child whose click calls `method` by name on `target`.
QV_Widget_Button* Dress_Button(QV_Scene& scene, const std::string& name, QV_GameObject* parent, QV_Component* target,
                               const std::string& method);

// A label whose text follows its localisation term.
QV_Widget_Label* Dress_LocalizedLabel(QV_Scene& scene, const std::string& name, QV_GameObject* parent);

// A text input showing its value in its child label "Label".
QV_Widget_Input* Dress_Input(QV_Scene& scene, const std::string& name, QV_GameObject* parent);

// A hidden popup of class P named `name` under the system, with its own panel.
template <class P>
P* Dress_Popup(QV_PopupSys* sys, const std::string& name) {
  QV_GameObject* o = sys->GetScene()->CreateObject(name, sys->GetGameObject());
  o->AddComponent<QV_Widget_Panel>();
  P* p = o->AddComponent<P>();
  o->SetActive(false);
  return p;
}

// "_QV_PopupSys" under `parent` (or at the top) with its hidden back plane "Panel_Black" and the
// popups "QVDefaultMsgBox" (message "Label_Msg"; groups "Group_0" with "BT_0", "Group_1" with
// "BT_0" and "BT_1", each button with its label "Label") and "PanelPopup_Error" (message
// "Label", close button "closeBT").
QV_PopupSys* Dress_PopupSys(QV_Scene& scene, QV_GameObject* parent = nullptr);

// The hidden loading panel "Panel_LoadScene" with its bar "ProgressBar" and label "Label_Per".
QV_Widget_LoadScene* Dress_LoadScene(QV_Scene& scene, QV_GameObject* parent = nullptr);

// The hidden waiting overlay "Panel_Waiting" over the screen, its sprite "Sprite_Waiting" turning
// while a request is out.
QV_GameObject* Dress_Panel_Waiting(QV_Scene& scene, QV_GameObject* parent = nullptr);
