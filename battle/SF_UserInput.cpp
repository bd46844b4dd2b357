#include "battle/SF_UserInput.h"

#include "syncframe/QV_SDF_Stream.h"

namespace {
int32_t ReadIntLine(QV_TextReader& tr) {
  return QV_SN_BaseData::ParseInt(tr.ReadLine().value_or(std::string()));
}
}  // namespace

void SF_UserInput_OrbDragStart::OnSerialize(QV_SDF_BinaryWriter& bw) {
  QV_SF_UserIOBaseData::OnSerialize(bw);
  bw.Write(instID_orb);
}
void SF_UserInput_OrbDragStart::OnDeserialize(QV_SDF_BinaryReader& br) { instID_orb = br.ReadInt32(); }
void SF_UserInput_OrbDragStart::OnWriteText(QV_TextWriter& tw) {
  QV_SN_BaseData::OnWriteText(tw);
  tw.WriteLine(std::to_string(instID_orb));
}
int32_t SF_UserInput_OrbDragStart::OnReadText_After(QV_TextReader& tr) {
  instID_orb = ReadIntLine(tr);
  return 1;
}

void SF_UserInput_OrbDragEnd::OnSerialize(QV_SDF_BinaryWriter& bw) {
  QV_SF_UserIOBaseData::OnSerialize(bw);
  bw.Write(instID_orb);
  bw.Write(instID_orb_slot);
}
void SF_UserInput_OrbDragEnd::OnDeserialize(QV_SDF_BinaryReader& br) {
  instID_orb = br.ReadInt32();
  instID_orb_slot = br.ReadInt32();
}
void SF_UserInput_OrbDragEnd::OnWriteText(QV_TextWriter& tw) {
  QV_SN_BaseData::OnWriteText(tw);
  tw.WriteLine(std::to_string(instID_orb));
  tw.WriteLine(std::to_string(instID_orb_slot));
}
int32_t SF_UserInput_OrbDragEnd::OnReadText_After(QV_TextReader& tr) {
  instID_orb = ReadIntLine(tr);
  instID_orb_slot = ReadIntLine(tr);
  return 1;
}

void SF_UserInput_EqSlotUpgrade::OnSerialize(QV_SDF_BinaryWriter& bw) {
  QV_SF_UserIOBaseData::OnSerialize(bw);
  bw.Write(clickSlot_Index);
}
void SF_UserInput_EqSlotUpgrade::OnDeserialize(QV_SDF_BinaryReader& br) { clickSlot_Index = br.ReadInt32(); }
void SF_UserInput_EqSlotUpgrade::OnWriteText(QV_TextWriter& tw) {
  QV_SN_BaseData::OnWriteText(tw);
  tw.WriteLine(std::to_string(clickSlot_Index));
}
int32_t SF_UserInput_EqSlotUpgrade::OnReadText_After(QV_TextReader& tr) {
  clickSlot_Index = ReadIntLine(tr);
  return 1;
}
