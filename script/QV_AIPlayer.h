#pragma once
// A scene actor's base component: its named values (whole numbers, floats and texts in one JSON
// object), its tag manager, its property registry and the root of its AI node tree.
// The battle's actor (SF_QV_AIPlayer) is a separate class: its values are fixed-point, a first
// read creates the name, and it lives in the tick engine without scene objects.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "script/QV_PropReg.h"
#include "script/QV_TagBase.h"

class QV_AINode;

class QV_AIPlayer : public QV_Component {
 public:
  QV_Handle<QV_AINode> ai_root;
  nlohmann::json jdata = nlohmann::json::object();
  std::unique_ptr<QV_TagBaseMng> playerTag;
  QV_PropReg propReg;
  QV_Handle<QV_Component> ani_root;  // set up in the scene; not used here

  QV_AIPlayer();
  // A copy has the same values and tree root, a manager and registry of its own.
  QV_AIPlayer(const QV_AIPlayer& o);
  QV_CLONE(QV_AIPlayer)

  void Awake() override;

  // The three kinds share one entry per name. An absent name reads as the neutral value (0, the
  // empty text) and Add starts from 0. A float read as a whole number is rounded to the nearest
  // (ties to even); a text that holds a number reads as that number. Any other value read as a
  // number logs an error line and reads 0.
  void ValueInt_Set(const std::string& name, int val);
  int ValueInt_Get(const std::string& name) const;
  void ValueInt_Add(const std::string& name, int val);
  void ValueFloat_Set(const std::string& name, float val);
  float ValueFloat_Get(const std::string& name) const;
  void ValueFloat_Add(const std::string& name, float val);
  void ValueStr_Set(const std::string& name, const std::string& val);
  // A number reads as its shortest text.
  std::string ValueStr_Get(const std::string& name) const;
  nlohmann::json& GetJsonValue() { return jdata; }
  void Clear_Json() { jdata = nlohmann::json::object(); }

  void PlayAni(const std::string& clip, float time) { (void)clip, (void)time; }
  // Starts the first node of the tree (depth first) with that name; an error line when none.
  void PlayAIName(const std::string& name);
  // Stops the node on `go` or its parents and starts the node `name` of the player found there.
  static void StopNode_PlayAI_Name(QV_GameObject* go, const std::string& name);
};
