#pragma once
// The match popups: the wait popup that asks the matchmaking socket for a match each time it
// opens and loads the battle scene once the room is full, and the older "Fight!" notice whose
// button loads it. Both open by name through the popup system.
#include <string>

#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_PopupSys.h"

class RequestMatch_SF;
class RequestMatch_SF_SockIO;

// The battle scene a complete match enters.
inline const char* const MATCH_BATTLE_SCENE_NAME = "InGame_SF";

class PanelPopup_Match_Wait_SF : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  static QV_Handle<PanelPopup_Match_Wait_SF> g;  // the live instance
  QV_CLONE(PanelPopup_Match_Wait_SF)
  // The scene's own match requesters, when it has them; the socket one is reset on an error.
  QV_Handle<RequestMatch_SF_SockIO> requestMatch_SF_SockIO;
  QV_Handle<RequestMatch_SF> requestMatch_SF;

  void Awake() override { g = this; }
  // Asks for a match in the lobby's game mode, answering to the three methods below.
  void OnOpen_Start() override;
  void Match_Wait(const QV_CallArgs& args);
  // Logs the current deck and loads the battle scene.
  void Match_OK(const QV_CallArgs& args);
  // Resets the socket requester, closes itself and opens "PanelPopup_Error" (its text is left
  // as it was).
  void Match_Error();
  // Bound to the cancel button: cancels the request and closes itself.
  void OnCancel();
};

class PanelPopup_Matching_inf : public QV_PopupObj {
 public:
  QV_CALL_TABLE()
  QV_Handle<QV_Widget_Label> lb_Msg;
  QV_Handle<QV_GameObject> cancelButton;
  QV_CLONE(PanelPopup_Matching_inf)

  // Hides the cancel button.
  void Awake() override;
  // The message is "Fight!", whatever the argument.
  void Set_Text(const std::string& str);
  // Bound to its button: loads the battle scene.
  void OnClick_OK();
};

// Under the popup system: "PanelPopup_Match_Wait_SF" with its cancel button "cancelBT", and
// "PanelPopup_Matching_inf" with its label "lb_Msg", its hidden "cancelButton" and its button
// "okBT". Both hidden.
void Dress_MatchPopups(QV_PopupSys* sys);
