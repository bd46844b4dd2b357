#pragma once
// The tick engine's text files, read from the app package under "-SyncFrameFile/".
#include <string>

#include "syncframe/QV_SDF_Stream.h"

class QV_SDF_File_Engine : public QV_SDF_File {
 public:
  // The whole text, or "" (logged) when the resource is missing; arg is not used.
  std::string LoadTextFile(const std::string& path, QV_Object* arg) override;
};
