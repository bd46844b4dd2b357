#pragma once
// The app's requests to its platform, recorded: quitting (which also quits the current main
// loop) and opening a web address (nothing is opened). Tests read what was asked.
#include <string>
#include <vector>

class QV_Application {
 public:
  // Recorded; the current main loop quits (OnApplicationQuit, later steps do nothing).
  static void Quit();
  // Recorded only.
  static void OpenURL(std::string url);

  static int QuitCount();
  // Every address asked for, in order.
  static const std::vector<std::string>& OpenedURLs();
  static void ClearRecord();
};
