#pragma once
// Meshes as plain vertex and triangle lists, and the component that holds one for its object's
// renderer. Nothing is drawn: the lists are what generated geometry leaves for readers.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

struct QV_Mesh {
  std::string name;
  std::vector<QV_Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
};

class QV_MeshFilter : public QV_Component {
 public:
  QV_Mesh mesh;
  bool hasMesh = false;  // a mesh was set
  QV_CLONE(QV_MeshFilter)

  void SetMesh(QV_Mesh m) {
    mesh = std::move(m);
    hasMesh = true;
  }
};
