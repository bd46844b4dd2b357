#pragma once
// Base of every record exchanged between host and clients: a 10-byte header, then the payload.
#include <cstdint>

#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SDF_Stream.h"

class QV_SN_BaseData : public QV_SC_BaseObj {
 public:
  int32_t host_num_sender = 0;
  int32_t host_num_receiver = 0;
  uint8_t recv_header_main = 0;
  uint8_t recv_header_sub = 0;
  QV_SDF_Buffer recv_qv_Buffer;
};
