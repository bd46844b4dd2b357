#pragma once
// Smoothing of values that arrive at intervals: blends from the current value to each received
// one over the update time; and the transform whose state the owning side writes into bytes and
// a receiving side reads back and blends toward between updates.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Math.h"
#include "toolkit/QV_BinStream.h"

class QV_Lerp {
 public:
  float Update_Time = 0.1f;  // seconds between received values
  float Update_Time_cur = 0;
  float lerp_cur = 0;
  bool clamp = false;  // hold the factor at 1 after the update time

  virtual ~QV_Lerp() = default;
  virtual void OnUpdate() {}

  void Init_Lerp() { Update_Time_cur = 0; }
  // Once a frame by the owner.
  void Update_Lerp();
};

class QV_Lerp_Float : public QV_Lerp {
 public:
  float val_cur = 0, val_start = 0, val_next = 0;
  void Init(float v);
  void Recv(float v);
  void OnUpdate() override;
};

class QV_Lerp_Vector3 : public QV_Lerp {
 public:
  QV_Vec3 val_cur, val_start, val_next;
  void Init(QV_Vec3 v);
  void Recv(QV_Vec3 v);
  void OnUpdate() override;
};

class QV_NetLerpTrans_Mono : public QV_Component {
 public:
  // A receiver that hears nothing more goes on along the last step for at most this many
  // update times past the received state, then holds.
  static constexpr float kMaxExtrapolate = 2.0f;

  bool Local_Client = false;
  float Update_Time = 0.1f;
  float Update_Time_cur = 0;
  bool World_Trans = true;
  bool Pos_x = true, Pos_y = true, Pos_z = true;
  bool Rot_x = true, Rot_y = true, Rot_z = true;
  QV_Vec3 recv_pos_cur;
  QV_Quat recv_rot_cur;
  QV_Vec3 recv_pos_next;
  QV_Quat recv_rot_next;
  QV_Handle<QV_GameObject> go_NetSend;
  std::string func_NetSendFunc = "OnSend_QV_NetLerpTrans_Mono";
  QV_Handle<QV_GameObject> go_NetRecv;
  std::string func_NetRecvFunc = "OnRecv_QV_NetLerpTrans_Mono";
  bool first_update = false;
  QV_CLONE(QV_NetLerpTrans_Mono)

  void Start_Net(float update_time);
  void Update() override;
  void Write_State(QV_BinWriter& bw) const;
  // False (nothing changed, an error line) when the bytes are too few for the flagged values or
  // a value is not finite.
  bool Read_State(QV_BinReader& br);

  // The number of floats a state holds with the current flags.
  int StateCount() const;

 private:
  QV_Vec3 CurPos() const;
  QV_Quat CurRot() const;
};
