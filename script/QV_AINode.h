#pragma once
// A step mode component in a tree of nodes: a node plays its own list of modes, files its event
// objects in its own tag manager while it runs, hands broadcasts and frame updates on to its
// children, and a node with useChildPercent starts one child picked by weight, and picks again
// whenever one of its children stops. The tree's owner calls Update_Func on the root each frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Handle.h"
#include "script/QV_StepMode_Mono.h"
#include "script/QV_TagBase.h"
#include "script/QV_TagBaseObj_Mono.h"

class QV_AIPlayer;

class QV_AINode : public QV_StepMode_Mono {
 public:
  QV_Handle<QV_AIPlayer> player;
  QV_Handle<QV_AINode> par_ai;
  std::vector<QV_Handle<QV_AINode>> chiles_ai;
  std::string AI_Name;
  int AI_Percent = 0;  // weight when the parent picks; below 0 counts as 0
  bool useChildPercent = false;
  std::unique_ptr<QV_TagBaseMng> eventTag;
  std::vector<QV_Handle<QV_TagBaseObj_Mono>> lt_event;

  QV_AINode();
  // A copy has the same links and events, a manager of its own, and plays nothing.
  QV_AINode(const QV_AINode& o);
  QV_CLONE(QV_AINode)

  void Start_AI();
  // Stops this node, then starts every direct child whatever `child` says.
  void Stop_AI(bool child);
  // Starts this node when it has the name, else (with `child`) the first match below, depth
  // first; nothing else is stopped.
  bool Play_Name(const std::string& name, bool child);
  // Starts one child picked by weight (the first when every weight is 0); the others go on.
  void PlayChild_Percent();
  void Notice_ChildEnd(QV_AINode* node);
  void FuncCall(int tag, int evt_int, const std::string& evt_str, QV_TagArgs* args);

  void OnStop() override;
  void Update_Func() override;

 private:
  int picking_ = 0;       // PlayChild_Percent calls now running on this node
  bool pick_again_ = false;  // a child stopped while being started by the running pick
};
