/*
 * Notes quit and address requests in one process-wide record, which lasts until it is cleared.
 */
#include "engine/QV_Application.h"

#include "engine/QV_MainLoop.h"

namespace {

struct Record {
  int quits = 0;
  std::vector<std::string> urls;
};

Record& record() {
  static Record r;
  return r;
}

}  // namespace

void QV_Application::Quit() {
  // Counted first, so a request made without a running main loop is still recorded.
  ++record().quits;
  if (QV_MainLoop* loop = QV_MainLoop::Current()) loop->Quit();
}

void QV_Application::OpenURL(std::string url) { record().urls.push_back(std::move(url)); }

int QV_Application::QuitCount() { return record().quits; }

const std::vector<std::string>& QV_Application::OpenedURLs() { return record().urls; }

void QV_Application::ClearRecord() { record() = Record{}; }
