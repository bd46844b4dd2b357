// The lobby's profile, ticket, shop and sign-up popups built by code: the profile's labels from
// the account reader (win rate, currency cut, the deck's dragon), the ticket popup's timed calls
// and untouched labels, the shop's countdown to local midnight on the engine clock, and the
// sign-up form's empty error line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/QV_Clock.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "ui/PanelPopup_Lobby_Dress.h"
#include "ui/QV_UI_Dress.h"
#include "ui/UIItemInf.h"

namespace {

class UserPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_ = Dress_PopupSys(loop_.Scene());
    Dress_UserPopups(sys_);
    loop_.Step(0.02);
  }
  void TearDown() override { UIUserProfile_Link::user = nullptr; }

  template <class P>
  P* Open(const std::string& name) {
    auto* p = dynamic_cast<P*>(QV_PopupSys::OpenPopup(name));
    EXPECT_NE(p, nullptr) << name;
    loop_.Step(0.02);
    return p;
  }
  std::string Text(QV_Component* root, const std::string& path) {
    QV_Transform* t = root->GetTransform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject()->GetComponent<QV_Widget_Label>()->text : "?";
  }
  void Click(QV_Component* root, const std::string& path) {
    QV_Transform* t = root->GetTransform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_TRUE(t->GetGameObject()->GetComponent<QV_Widget_Button>()->Click()) << path;
  }

  QV_MainLoop loop_;
  QV_PopupSys* sys_ = nullptr;
};

TEST(UserProfileText, WinRateIsTheTruncatedPercentOfGamesWon) {
  struct Case {
    int32_t win, lose;
    const char* shown;
  } cases[] = {
      {3, 1, "75%"}, {1, 2, "33%"}, {2, 1, "66%"}, {0, 0, "0%"}, {0, 5, "0%"}, {4, 0, "100%"},
      // A float quotient times 100 lands under 29 here; whole numbers do not.
      {29, 71, "29%"},
      // The sum of two large counts does not wrap.
      {2147483647, 2147483647, "50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(UIUserProfileInf::WinRate_Text(c.win, c.lose), c.shown) << c.win << "/" << c.lose;
}

TEST(UserProfileText, CurrencyTextsLongerThanSevenCharactersAreCut) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"1234567", "1234567"},
      {"12345678", "1234567..."},
      {"1500.250000", "1500.25..."},
      // Characters, not bytes: a cut never splits one.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"\xE2\x82\xAC" "1234567", "\xE2\x82\xAC" "123456..."},
  };
  for (const Case& c : cases) EXPECT_EQ(UIUserProfileInf::Currency_Text(c.text), c.shown) << c.text;
}

TEST_F(UserPopups, ProfileShowsTheAccountUserOnOpenAndRefresh) {
  auto dragon = std::make_shared<Item_have_dragon_tbl>();
  dragon->id = "dragon-07";
  UIUserProfile_User user;
  user.email = "tester@example.com";
  user.win = 3;
  user.lose = 1;
  user.mmr = 1200;
  user.wallet = "0xABCDEF0123";
  user.tqp = "12345678";
  user.qelt = "1234567";
  user.dragon = dragon;
  UIUserProfile_Link::user = [&user] { return user; };

  auto* p = Open<PanelPopup_UserProfileInf>("PanelPopup_UserProfileInf");
  const std::vector<std::pair<const char*, const char*>> shows = {
      {"UIUserProfileInf/lb_userID", "tester@example.com"}, {"UIUserProfileInf/lb_userWinNum", "3"},
      {"UIUserProfileInf/lb_userLoseNum", "1"},             {"UIUserProfileInf/lb_userWinRate", "75%"},
      {"UIUserProfileInf/lb_userMMR", "1200"},              {"UIUserProfileInf/lb_userWallet", "0xABCDEF0123"},
      {"UIUserProfileInf/lb_userTqp", "1234567..."},        {"UIUserProfileInf/lb_userQelt", "1234567"},
      {"UIUserProfileInf/UIEmblemInf/lb_nft_id", "NFTID:dragon-07"}};
  for (const auto& [path, text] : shows) EXPECT_EQ(Text(p, path), text) << path;

  // The lobby's refresh: a user without a deck has no dragon, and the view shows an empty one.
  user.win = 1;
  user.lose = 2;
  user.dragon = nullptr;
  p->Update_UserProfile();
  EXPECT_EQ(Text(p, "UIUserProfileInf/lb_userWinRate"), "33%");
  EXPECT_EQ(Text(p, "UIUserProfileInf/UIEmblemInf/lb_nft_id"), "NFTID:");
}

TEST_F(UserPopups, ProfileWithoutAccountReaderWritesNothing) {
  UIUserProfileInf* v = Dress_UIUserProfileInf(loop_.Scene(), nullptr, "Loose");
  v->lb_userID->text = "before";
  QV_LogCapture log;
  v->Update_UserProfile();
  EXPECT_TRUE(log.Contains("no account reader"));
  EXPECT_EQ(v->lb_userID->text, "before");
  // The battle's panel only names its player; the older record changes nothing.
  v->Set_UserID("other@example.com");
  EXPECT_EQ(v->lb_userID->text, "other@example.com");
}

TEST_F(UserPopups, TicketPopupRepeatsWhileOpenAndKeepsItsLabels) {
  auto* p = dynamic_cast<PanelPopup_UserTicketInf*>(sys_->GetTransform()->Find("PanelPopup_UserTicketInf")->GetGameObject()->GetComponent<QV_PopupObj>());
  ASSERT_NE(p, nullptr);
  // The scene's texts.
  p->lb_coin->text = "120";
  p->lb_ticketNum_VS->text = "5/5";
  p->lb_ticketTime_Single->text = "00:10:00";
  ASSERT_EQ(Open<PanelPopup_UserTicketInf>("PanelPopup_UserTicketInf"), p);
  EXPECT_TRUE(p->IsInvoking("Repeat"));
  loop_.StepFrames(3, 1.0);
  EXPECT_EQ(p->lb_coin->text, "120");
  EXPECT_EQ(p->lb_ticketNum_VS->text, "5/5");
  EXPECT_EQ(p->lb_ticketTime_Single->text, "00:10:00");
  EXPECT_EQ(p->lb_userID->text, "");

  Click(p, "closeBT");
  loop_.Step(0.02);
  EXPECT_FALSE(p->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(p->IsInvoking("Repeat"));
  // Opened again, the calls start again.
  Open<PanelPopup_UserTicketInf>("PanelPopup_UserTicketInf");
  EXPECT_TRUE(p->IsInvoking("Repeat"));
}

TEST(ShopTimer, TimeLeftUntilLocalMidnight) {
  struct Case {
    int h, m, s, ms;
    const char* shown;
  } cases[] = {
      {23, 59, 30, 0, "00:00:30"}, {23, 59, 29, 500, "00:00:30"}, {0, 0, 0, 0, "00:00:00"},
      {0, 0, 1, 0, "23:59:59"},    {12, 0, 0, 0, "12:00:00"},      {9, 45, 15, 999, "14:14:44"},
  };
  for (const Case& c : cases) {
    QV_DateTime t{2026, 3, 1, c.h, c.m, c.s, c.ms};
    EXPECT_EQ(Panel_Shop::Time_ToMidnight(t), c.shown) << t.ToString() << "." << c.ms;
  }
}

TEST_F(UserPopups, ShopCountsDownOnTheEngineClockInLocalTime) {
  QV_FakeClock clock;
  // 21:59:30 UTC is 23:59:30 two hours east.
  clock.Set_Ticks(QV_DateTime{2026, 3, 1, 21, 59, 30, 0}.ToTicks());
  clock.Set_LocalOffsetMinutes(120);
  QV_ScopedClock use(clock);

  QV_LogCapture log;
  auto* shop = Open<Panel_Shop>("Panel_Shop");
  EXPECT_TRUE(log.Contains("Panel_Shop OnEnd_Tween_Open_User"));
  EXPECT_EQ(shop->label_timer->text, "00:00:30");
  clock.Advance_MS(1000);
  loop_.Step(1.0);
  EXPECT_EQ(shop->label_timer->text, "00:00:29");
  clock.Advance_MS(30000);
  loop_.Step(1.0);
  EXPECT_EQ(shop->label_timer->text, "23:59:59");
}

TEST_F(UserPopups, JoinMemberEmptiesItsErrorLineWhenCreated) {
  QV_Transform* t = sys_->GetTransform()->Find("PanelPopup_JoinMember");
  ASSERT_NE(t, nullptr);
  auto* join = t->GetGameObject()->GetComponent<PanelPopup_JoinMember>();
  join->lb_error_msg->text = "left from the scene";
  ASSERT_EQ(Open<PanelPopup_JoinMember>("PanelPopup_JoinMember"), join);
  EXPECT_EQ(join->lb_error_msg->text, "");
  EXPECT_NE(join->lb_userID.Get(), nullptr);
  EXPECT_NE(join->lb_pass.Get(), nullptr);
  // The notice is no popup: opening it by name is refused.
  QV_LogCapture log;
  EXPECT_EQ(QV_PopupSys::OpenPopup("PanelPopup_Notice_LessTicket"), nullptr);
}

}  // namespace
