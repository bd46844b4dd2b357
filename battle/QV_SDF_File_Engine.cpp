/*
 * Maps a name to its resource: "path_enemy" is read from "-SyncFrameFile/path_enemy".
 */
#include "battle/QV_SDF_File_Engine.h"

#include "data/QV_CSV_Read.h"

std::string QV_SDF_File_Engine::LoadTextFile(const std::string& path, QV_Object* arg) {
  (void)arg;
  return QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/" + path);
}
