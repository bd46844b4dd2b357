/*
 * Reads and writes the header that records share, in binary and as a colon-separated line, and
 * turns received bytes into a typed record. A receiving record gets its buffer from
 * AllocRecvBuffer, and Recv_ReadProtocolHeader then reads the ids from it. The typed record takes
 * over header and payload through Read_SNData, which calls its own OnDeserialize. Split and
 * ParseInt serve the text form and turn malformed numbers into 0 instead of throwing.
 */
#include "syncframe/QV_SN_BaseData.h"

#include <limits>

#include "syncframe/QV_SFW_Global.h"

void QV_SN_BaseData::Write_DataHeader(QV_SDF_Buffer& buffer) { Write_DataHeader(*buffer.Start_Writer()); }

void QV_SN_BaseData::Write_DataHeader(QV_SDF_BinaryWriter& bw) {
  bw.Write(host_num_sender);
  bw.Write(host_num_receiver);
  bw.Write(recv_header_main);
  bw.Write(recv_header_sub);
}

void QV_SN_BaseData::Read_DataHeader(QV_SDF_BinaryReader& br) {
  // Must mirror Write_DataHeader: two 4-byte host numbers and two 1-byte ids, 10 bytes in all.
  host_num_sender = br.ReadInt32();
  host_num_receiver = br.ReadInt32();
  recv_header_main = br.ReadByte();
  recv_header_sub = br.ReadByte();
}

void QV_SN_BaseData::AllocRecvBuffer() {
  // Any earlier buffer is closed first so that a reused record starts empty; the writer stays open
  // for the incoming bytes.
  recv_qv_Buffer.CloseBuffer();
  recv_qv_Buffer.AllocBuffer();
  recv_qv_Buffer.Start_Writer();
}

void QV_SN_BaseData::CloseRecvBuffer() { recv_qv_Buffer.CloseBuffer(); }

void QV_SN_BaseData::Recv_ReadProtocolHeader() {
  QV_SDF_BinaryReader* br = recv_qv_Buffer.Start_Reader();
  if (!br) return;
  Read_DataHeader(*br);
  recv_qv_Buffer.CloseReaderWriter();
}

QV_SDF_BinaryReader* QV_SN_BaseData::Start_ReadClassData() {
  QV_SDF_BinaryReader* br = recv_qv_Buffer.Start_Reader();
  if (!br) return nullptr;
  uint8_t skip[HEADER_SIZE];
  // The number of bytes read is not looked at, so the caller has to check that a whole header is
  // there, as Read_SNData does.
  br->br->Read(skip, HEADER_SIZE);
  return br;
}

bool QV_SN_BaseData::Read_SNData(QV_SN_BaseData& data) {
  // Copied before any check so that the log lines below show the ids of the failing record. After
  // a false result the payload fields may be partly filled.
  host_num_sender = data.host_num_sender;
  host_num_receiver = data.host_num_receiver;
  recv_header_main = data.recv_header_main;
  recv_header_sub = data.recv_header_sub;
  QV_SDF_BinaryReader* br = data.Start_ReadClassData();
  if (!br || data.recv_qv_Buffer.ms->Length() < HEADER_SIZE) {
    QV_SFW_Global::LogMsg(true, "Read_SNData : short header : " + Str_Inf());
    return false;
  }
  OnDeserialize(*br);
  bool ok = true;
  if (br->Failed()) {
    QV_SFW_Global::LogMsg(true, "Read_SNData : short payload : " + Str_Inf());
    ok = false;
  } else if (br->Remaining() != 0) {
    // Payloads carry no length: bytes left over mean the record is not what its ids say.
    QV_SFW_Global::LogMsg(true, "Read_SNData : over-long payload : " + std::to_string(br->Remaining()) +
                                    " : " + Str_Inf());
    ok = false;
  }
  data.recv_qv_Buffer.CloseReaderWriter();
  return ok;
}

std::vector<uint8_t> QV_SN_BaseData::ToBytes() {
  QV_SDF_Buffer buf;
  buf.AllocBuffer();
  QV_SDF_BinaryWriter* bw = buf.Start_Writer();
  Write_DataHeader(*bw);
  OnSerialize(*bw);
  // The bytes are moved out, not copied; buf is local and not used again.
  return std::move(buf.ms->data);
}

std::string QV_SN_BaseData::HeaderLine() const {
  return std::to_string(host_num_sender) + ":" + std::to_string(host_num_receiver) + ":" +
         std::to_string(recv_header_main) + ":" + std::to_string(recv_header_sub);
}

void QV_SN_BaseData::OnWriteText(QV_TextWriter& tw) { tw.WriteLine(HeaderLine()); }

int32_t QV_SN_BaseData::OnReadText(QV_TextReader& tr) {
  std::optional<std::string> line = tr.ReadLine();
  if (!line || line->empty()) return 0;
  OnReadText(*line);
  return 1;
}

int32_t QV_SN_BaseData::OnReadText(const std::string& line) {
  std::vector<std::string_view> f = Split(line);
  auto field = [&](size_t i) { return i < f.size() ? ParseInt(f[i]) : 0; };
  auto byte_field = [&](size_t i) {
    int32_t v = field(i);
    // Out-of-range ids become 0 because a plain cast would wrap: 276 would turn into 20, a valid
    // main id.
    return static_cast<uint8_t>(v >= 0 && v <= 255 ? v : 0);
  };
  host_num_sender = field(0);
  host_num_receiver = field(1);
  recv_header_main = byte_field(2);
  recv_header_sub = byte_field(3);
  return 1;
}

std::string QV_SN_BaseData::Str_Inf() const {
  return "host_num_sender : " + std::to_string(host_num_sender) +
         "   host_num_receiver : " + std::to_string(host_num_receiver) +
         "  recv_header_main :     recv_header_main : " + std::to_string(recv_header_main) +
         "   recv_header_sub : " + std::to_string(recv_header_sub);
}

std::vector<std::string_view> QV_SN_BaseData::Split(std::string_view line, char sep) {
  // The result has at least one element, so callers may read index 0 even for an empty line;
  // "a::b" gives "a", "" and "b". The views point into line, which must outlive them.
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t p = line.find(sep, start);
    if (p == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, p - start));
    start = p + 1;
  }
}

int32_t QV_SN_BaseData::ParseInt(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  // The negative range is one larger: "-2147483648" is accepted, "2147483648" gives 0.
  const int64_t limit = neg ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t mag = 0;
  for (char c : s) {
    // One stray character voids the whole number: "12a" gives 0, not 12.
    if (c < '0' || c > '9') return 0;
    mag = mag * 10 + (c - '0');
    // Tested after each digit, so mag cannot overflow 64 bits however long the text is.
    if (mag > limit) return 0;
  }
  return static_cast<int32_t>(neg ? -mag : mag);
}

std::string QV_SN_BaseData::AfterColon(std::string_view line) {
  // Only the first colon splits: "a:b:c" gives "b:c", and a line without one gives an empty
  // string.
  size_t p = line.find(':');
  return p == std::string_view::npos ? std::string() : std::string(line.substr(p + 1));
}
