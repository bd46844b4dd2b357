/*
 * Holds the inputs of one tick by host number and moves them to and from a binary and a text form.
 * Both forms carry the tick and the group count, then for each group its host number, its input
 * count and the records. A record starts with its header, which is parsed first into a plain
 * QV_SN_BaseData so that NewInput can pick the class that reads the rest. The binary reader gives
 * up the whole record on an unknown class, while the text reader skips that one line.
 */
#include "syncframe/QV_SF_TickData.h"

#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Data.h"

QV_SF_TickData::QV_SF_TickData()
    : QV_SN_BaseData(QV_SC_PROTOCOL_ID::QV_SN_Data_Tick, QV_SC_PROTOCOL_ID::QV_SN_Data_Tick_SC_TickData) {}

int32_t QV_SF_TickData::OnClassID() { return QV_SC_CLASSID::QV_SF_TickData; }

void QV_SF_TickData::AddData(int32_t host_num, std::unique_ptr<QV_SF_UserIOBaseData> input) {
  // Tested before the map is touched: operator[] below would create an empty group, and
  // Check_UserInput would then report input.
  if (!input) return;
  QV_SFW_Global::LogMsg(false, "Add Input UserIOBaseData : " + std::to_string(input->host_num_sender) + " : " +
                                   std::to_string(input->recv_header_sub));
  dic_UserIOBaseData[host_num].push_back(std::move(input));
}

size_t QV_SF_TickData::InputCount() const {
  size_t n = 0;
  for (const auto& [h, l] : dic_UserIOBaseData) n += l.size();
  return n;
}

std::unique_ptr<QV_SF_UserIOBaseData> QV_SF_TickData::NewInput(int32_t main, int32_t sub) {
  QV_SC_Pool* pool = QV_SFW_Global::GetPool_Base();
  if (!pool || !pool->classFactory()) return nullptr;
  std::unique_ptr<QV_SN_BaseData> rec = pool->classFactory()->OnNewInst_Net(main, sub);
  auto* in = dynamic_cast<QV_SF_UserIOBaseData*>(rec.get());
  if (!in) return nullptr;
  // Ownership moves only after the cast succeeded; on the return above rec still owns the object
  // and frees it.
  rec.release();
  return std::unique_ptr<QV_SF_UserIOBaseData>(in);
}

void QV_SF_TickData::OnSerialize(QV_SDF_BinaryWriter& bw) {
  bw.Write(Tick);
  bw.Write(static_cast<int32_t>(dic_UserIOBaseData.size()));
  for (auto& [host, list] : dic_UserIOBaseData) {
    bw.Write(host);
    bw.Write(static_cast<int32_t>(list.size()));
    for (auto& in : list) {
      in->Write_DataHeader(bw);
      in->OnSerialize(bw);
    }
  }
}

void QV_SF_TickData::OnDeserialize(QV_SDF_BinaryReader& br) {
  dic_UserIOBaseData.clear();
  Tick = br.ReadInt32();
  int32_t groups = QV_ReadCount(br, 8);  // a group is at least its host number and count
  for (int32_t g = 0; g < groups && !br.Failed(); ++g) {
    int32_t host = br.ReadInt32();
    int32_t n = QV_ReadCount(br, HEADER_SIZE);
    if (br.Failed()) break;
    QV_SFW_Global::LogMsg(false, "QV_SF_TickData : Tick : host_num : " + std::to_string(host) +
                                     "   count_io : " + std::to_string(n));
    // A host number that appears twice appends to its first group, and a group with a count of 0
    // still gets an entry.
    InputList& list = dic_UserIOBaseData[host];
    for (int32_t i = 0; i < n && !br.Failed(); ++i) {
      QV_SN_BaseData header;
      header.Read_DataHeader(br);
      if (br.Failed()) break;
      std::unique_ptr<QV_SF_UserIOBaseData> in = NewInput(header.recv_header_main, header.recv_header_sub);
      if (!in) {
        QV_SFW_Global::LogMsg(true, "QV_SF_TickData : unknown input record : " +
                                        std::to_string(header.recv_header_main) + " : " +
                                        std::to_string(header.recv_header_sub));
        br.Fail();
        break;
      }
      in->OnDeserialize(br);
      list.push_back(std::move(in));
    }
  }
  // No partly read groups are left after a failure, though Tick keeps the value read.
  if (br.Failed()) dic_UserIOBaseData.clear();
}

void QV_SF_TickData::OnWriteText(QV_TextWriter& tw) {
  tw.WriteLine("TICK_host_count:" + std::to_string(Tick) + ":" + std::to_string(dic_UserIOBaseData.size()));
  for (auto& [host, list] : dic_UserIOBaseData) {
    tw.WriteLine(std::to_string(host) + ":" + std::to_string(list.size()));
    for (auto& in : list) in->OnWriteText(tw);
  }
}

int32_t QV_SF_TickData::OnReadText(QV_TextReader& tr) {
  std::optional<std::string> line = tr.ReadLine();
  // The 0 tells QV_SF_TickRecvMng::OnReadText that the records have ended; the old content is
  // still untouched then.
  if (!line || line->empty()) return 0;
  dic_UserIOBaseData.clear();
  // f[0] is the label: "TICK_host_count:12:2" gives Tick 12 and two groups.
  std::vector<std::string_view> f = Split(*line);
  Tick = f.size() > 1 ? ParseInt(f[1]) : 0;
  int32_t groups = f.size() > 2 ? ParseInt(f[2]) : 0;
  for (int32_t g = 0; g < groups; ++g) {
    std::optional<std::string> gl = tr.ReadLine();
    if (!gl) break;
    std::vector<std::string_view> gf = Split(*gl);
    int32_t host = ParseInt(gf[0]);
    int32_t n = gf.size() > 1 ? ParseInt(gf[1]) : 0;
    InputList& list = dic_UserIOBaseData[host];
    for (int32_t i = 0; i < n; ++i) {
      std::optional<std::string> il = tr.ReadLine();
      if (!il) break;
      QV_SN_BaseData header;
      header.OnReadText(*il);
      std::unique_ptr<QV_SF_UserIOBaseData> in = NewInput(header.recv_header_main, header.recv_header_sub);
      if (!in) {
        QV_SFW_Global::LogMsg(true, "QV_SF_TickData : unknown input record : " + *il);
        // The skipped line still counts as one of the n.
        continue;
      }
      in->OnReadText(*il);
      in->OnReadText_After(tr);
      list.push_back(std::move(in));
    }
  }
  return 1;
}
