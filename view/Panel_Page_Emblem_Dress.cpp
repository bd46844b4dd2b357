// The dragon page built by code: what the page and its slots drive and what tests touch.
#include <string>
#include <vector>

#include "engine/QV_GameObject.h"
#include "engine/QV_Localization.h"
#include "engine/QV_Scene.h"
#include "engine/QV_WidgetLists.h"
#include "engine/QV_Widgets.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIItemInf_Dress.h"
#include "view/Panel_Page_Emblem.h"
#include "view/UIDeck_Beads.h"
#include "view/UISlot_EmblemItem.h"

namespace {

// A drop-down of `items` whose change calls `method` on the page with its label object.
QV_Widget_PopupList* Dress_SortList(QV_Scene& scene, const std::string& name, QV_GameObject* parent,
                                    Panel_Page_Emblem* page, const std::string& method,
                                    std::vector<std::string> items) {
  auto* list = Dress_Widget<QV_Widget_PopupList>(scene, name, parent);
  list->items = std::move(items);
  list->textLabel = Dress_LocalizedLabel(scene, "Label", list->GetGameObject());
  list->onChange.push_back(QV_CallTarget::Of(page, method));
  return list;
}

// The list's one slot; the list fill clones it. Its large card draws 40 above its neighbours.
void Dress_Slot(QV_Scene& scene, QV_GameObject* grid) {
  QV_GameObject* o = scene.CreateObject("UISlot_EmblemItem", grid);
  auto* slot = o->AddComponent<UISlot_EmblemItem>();
  slot->qV_Widget_Depth = o->AddComponent<QV_Widget_Depth>();
  QV_GameObject* small = scene.CreateObject("go_SmallPlane", o);
  slot->go_SmallPlane = small;
  slot->ui_img_emblem = Dress_UIEmblemInf(scene, small);
  QV_GameObject* large = scene.CreateObject("go_LargePlane", o);
  slot->go_LargePlane = large;
  Dress_Widget<QV_Widget_Sprite>(scene, "spr_Back", large);
  Dress_Button(scene, "BT_Use", large, slot, "OnClick_Use");
  Dress_Button(scene, "BT_EmblemInf", large, slot, "OnClick_EmblemInf");
  Dress_Button(scene, "BT_Upgrade", large, slot, "OnClick_Upgrade");
  large->SetActive(false);
  Dress_Button(scene, "BT_Body", o, slot, "OnClick_Body");
}

}  // namespace

Panel_Page_Emblem* Dress_Panel_Page_Emblem(QV_PopupSys* sys) {
  QV_Scene& scene = *sys->GetScene();
  auto* page = Dress_Popup<Panel_Page_Emblem>(sys, "Panel_Page_Emblem");
  QV_GameObject* o = page->GetGameObject();

  page->uiEmblemInf = Dress_UIEmblemInf(scene, o);
  page->deckSlot = Dress_UIDeck_Beads(scene, o);

  // Entry 0 of each order list keeps its default direction (high first); the entry texts are
  // localisation terms.
  std::vector<std::string> elements = {"Element"};
  for (int e = 1; e < static_cast<int>(_SF_ORB_PROP_TYPE::MAX); ++e)
    elements.emplace_back(SF_EnumName(static_cast<_SF_ORB_PROP_TYPE>(e)));
  page->elementList = Dress_SortList(scene, "elementList", o, page, "SetSortingElement", elements);
  page->levelList = Dress_SortList(scene, "levelList", o, page, "SetSortingLevel", {"Level", "High", "Low"});
  page->growthList = Dress_SortList(scene, "growthList", o, page, "SetSortingGrowth", {"Growth", "High", "Low"});
  page->rarityList = Dress_SortList(scene, "rarityList", o, page, "SetSortingRarity", {"Rarity", "High", "Low"});

  QV_GameObject* view = scene.CreateObject("scrv_ItemList", o);
  auto* clip = view->AddComponent<QV_Widget_Panel>();
  clip->baseClipRegion = {0, 0, 1000, 400};
  auto* scrv = view->AddComponent<QV_Widget_ScrollView>();
  scrv->movement = QV_Widget_ScrollView::Movement::Vertical;
  page->scrv_ItemList = scrv;
  auto* grid = Dress_Widget<QV_Widget_Grid>(scene, "grid_ItemList", view);
  grid->cellWidth = 200;
  grid->cellHeight = 260;
  grid->maxPerLine = 5;
  page->grid_ItemList = grid;
  Dress_Slot(scene, grid->GetGameObject());
  return page;
}
