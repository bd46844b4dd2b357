/*
 * Copies the base state into the working state, shows remaining health as a fraction on the
 * slider, and keeps the destruction effect inactive until Destroy_Final turns it on and plays it.
 */
#include "singleplay/Unit_Barricade.h"

#include "engine/QV_GameObject.h"

void Unit_Barricade::Start_Play() {
  inst_state = base_state.Copy();
  Update_Gage();
  if (QV_Animator* a = anit_DestroyEff.Get()) a->GetGameObject()->SetActive(false);
}

void Unit_Barricade::Update_Gage() {
  QV_Widget_Slider* s = slider.Get();
  if (!s) return;
  s->SetValue(base_state.HP > 0 ? static_cast<float>(inst_state.HP) / static_cast<float>(base_state.HP) : 0.f);
}

void Unit_Barricade::Destroy_Final() {
  QV_Animator* a = anit_DestroyEff.Get();
  if (!a) return;
  a->GetGameObject()->SetActive(true);
  a->Play("Base Layer");
}
