#pragma once
// Base of every record exchanged between host and clients: a 10-byte header (sender, receiver,
// main id, sub id), then the payload of the class. Every record also has a line-based text form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syncframe/QV_SC_BaseObj.h"
#include "syncframe/QV_SDF_Stream.h"

class QV_SN_BaseData : public QV_SC_BaseObj {
 public:
  static constexpr size_t HEADER_SIZE = 10;

  int32_t host_num_sender = 0;
  int32_t host_num_receiver = 0;
  uint8_t recv_header_main = 0;
  uint8_t recv_header_sub = 0;
  QV_SDF_Buffer recv_qv_Buffer;  // a record rebuilt from its chunks

  QV_SN_BaseData() = default;
  QV_SN_BaseData(int32_t main, int32_t sub)
      : recv_header_main(static_cast<uint8_t>(main)), recv_header_sub(static_cast<uint8_t>(sub)) {}

  void Write_DataHeader(QV_SDF_Buffer& buffer);
  void Write_DataHeader(QV_SDF_BinaryWriter& bw);
  void Read_DataHeader(QV_SDF_BinaryReader& br);

  void AllocRecvBuffer();
  void CloseRecvBuffer();
  // Header fields from the start of the receive buffer; the stream goes back to position 0.
  void Recv_ReadProtocolHeader();
  // The receive buffer's reader, just after the header; nullptr without a buffer.
  QV_SDF_BinaryReader* Start_ReadClassData();
  // Takes data's header fields and reads this record's payload from data's buffer. False (and an
  // error log) when the payload is shorter or longer than this class reads.
  bool Read_SNData(QV_SN_BaseData& data);

  // Header and payload as one byte string.
  std::vector<uint8_t> ToBytes();

  // "sender:receiver:main:sub".
  void OnWriteText(QV_TextWriter& tw) override;
  // One line; 0 for an empty or missing line.
  int32_t OnReadText(QV_TextReader& tr) override;
  // The four header fields of a ':'-separated line; a field that does not parse gives 0.
  int32_t OnReadText(const std::string& line) override;

  std::string HeaderLine() const;
  virtual std::string Str_Inf() const;

  // Text helpers shared by the records' text forms.
  static std::vector<std::string_view> Split(std::string_view line, char sep = ':');
  // Decimal int32 with optional sign and surrounding blanks; 0 when it does not parse.
  static int32_t ParseInt(std::string_view s);
  // The text after the first ':' (empty when there is none).
  static std::string AfterColon(std::string_view line);
};
