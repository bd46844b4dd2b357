#pragma once
// One call per role sets up every hook a battle of that role needs, in the one order that works:
// the pools' error receiver (their hand-out failures go to the engine log), the skill library
// (its class factory for the skill acts and effect objects, and the links through which skill
// tables load and units find their template acts), then the role's engine global, then the
// balance document, whose skill tables build their template acts through the skill library.
// A battle without them refuses to start (SF_MarbixLogicFrame::Missing_BattleHooks).
// A process has one role. Every call is safe to repeat: the receiver, the skills and the document
// are set up by the first one only.
#include <functional>

class Marbix_Setup {
 public:
  // The battle host server; QV_SFW_Global::Server_Init then starts its workers.
  static void Host();
  // The headless battle client: the host's networked global, the client switches and the relay
  // client objects.
  static void Client();
  // Local-test battles in one process: tests and benchmarks.
  static void LocalTest();
  // Any role: `init_global` makes the role's engine global the process's and initialises it;
  // the battle scene passes its own.
  static void Battle(const std::function<void()>& init_global);
};
