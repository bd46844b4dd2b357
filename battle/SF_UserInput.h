#pragma once
// The five input records through which a participant changes the battle (main id 20).
#include <cstdint>
#include <string>

#include "battle/SF_Marbix_Ids.h"
#include "syncframe/QV_SF_TickData.h"

class SF_UserInput_SummonOrb : public QV_SF_UserIOBaseData {
 public:
  SF_UserInput_SummonOrb()
      : QV_SF_UserIOBaseData(QV_SC_PROTOCOL_ID::QV_SN_Data_Tick, QV_SC_PROTOCOL_ID_Marbix::Tick_Sub_SummonOrb) {}
};

class SF_UserInput_OrbDragStart : public QV_SF_UserIOBaseData {
 public:
  int32_t instID_orb = 0;  // the dragged orb's local id

  SF_UserInput_OrbDragStart()
      : QV_SF_UserIOBaseData(QV_SC_PROTOCOL_ID::QV_SN_Data_Tick, QV_SC_PROTOCOL_ID_Marbix::Tick_Sub_OrbDragStart) {}
  explicit SF_UserInput_OrbDragStart(int32_t orb) : SF_UserInput_OrbDragStart() { instID_orb = orb; }
  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  void OnWriteText(QV_TextWriter& tw) override;
  int32_t OnReadText_After(QV_TextReader& tr) override;
};

class SF_UserInput_OrbDragEnd : public QV_SF_UserIOBaseData {
 public:
  int32_t instID_orb = 0;
  int32_t instID_orb_slot = -1;  // the orb dropped on; -1 for none or itself

  SF_UserInput_OrbDragEnd()
      : QV_SF_UserIOBaseData(QV_SC_PROTOCOL_ID::QV_SN_Data_Tick, QV_SC_PROTOCOL_ID_Marbix::Tick_Sub_OrbDragEnd) {}
  SF_UserInput_OrbDragEnd(int32_t orb, int32_t orb_slot) : SF_UserInput_OrbDragEnd() {
    instID_orb = orb;
    instID_orb_slot = orb_slot;
  }
  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  void OnWriteText(QV_TextWriter& tw) override;
  int32_t OnReadText_After(QV_TextReader& tr) override;
};

class SF_UserInput_GiveUp : public QV_SF_UserIOBaseData {
 public:
  SF_UserInput_GiveUp()
      : QV_SF_UserIOBaseData(QV_SC_PROTOCOL_ID::QV_SN_Data_Tick, QV_SC_PROTOCOL_ID_Marbix::Tick_Sub_GiveUp) {}
};

class SF_UserInput_EqSlotUpgrade : public QV_SF_UserIOBaseData {
 public:
  int32_t clickSlot_Index = 0;  // deck position 0 to 4

  SF_UserInput_EqSlotUpgrade()
      : QV_SF_UserIOBaseData(QV_SC_PROTOCOL_ID::QV_SN_Data_Tick, QV_SC_PROTOCOL_ID_Marbix::Tick_Sub_EqSlotUpgrade) {}
  explicit SF_UserInput_EqSlotUpgrade(int32_t idx) : SF_UserInput_EqSlotUpgrade() { clickSlot_Index = idx; }
  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  void OnWriteText(QV_TextWriter& tw) override;
  int32_t OnReadText_After(QV_TextReader& tr) override;
};
