/*
 * Drives the app shell from outside: screens, dialogs, toasts, the demo match and the helpers that
 * fill or animate nodes. Most tests store a small design document, open it with OpenScreen or
 * OpenModal, let time pass with Frame or Seconds, and then read the node tree, the layout or the
 * save data. The second argument of DocNode is the parent's index in the stored list, with
 * RootNode as 0, so inserting a node means renumbering the parents after it. Destroyed nodes can
 * stay in the tree for a while, which is why several checks flush first.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/shell/App.h"
#include "app/shell/Boot.h"
#include "core/Levels.h"
#include "game/match/GameView.h"
#include "game/progress/SaveData.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIGraphic.h"
#include "platform/UIText.h"
#include "tests/app/shell/AppFixture.h"
#include "platform/UIImage.h"
#include "ui/ToggleView.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;
using Platform::UIRect;

TEST_F(AppTest, BackKeyActsOnTheTopmostLayerOnly) {
    StoreDialog("t_dialog");
    int screenBacks = 0, lowerBacks = 0, upperBacks = 0;
    app->OpenScreen("t_dialog");
    app->SetBack([&] { ++screenBacks; });
    app->OpenModal("t_dialog", {}, [&] { ++lowerBacks; });
    app->OpenModal("t_dialog", {}, [&] { ++upperBacks; });
    // Passing true presses the back key for this one frame. The counters are not reset, so the
    // later checks build on this press.
    Frame(1.0f / 60, true);
    EXPECT_EQ(upperBacks, 1);
    EXPECT_EQ(lowerBacks, 0);
    EXPECT_EQ(screenBacks, 0);

    // A top dialog without a back action swallows the key: the screen below does not leave.
    app->OpenModal("t_dialog");
    Frame(1.0f / 60, true);
    // The 1 is left over from the first press; a key handed down to a lower layer would make it 2.
    EXPECT_EQ(upperBacks + lowerBacks + screenBacks, 1);

    app->CloseAllModals();
    Frame(1.0f / 60, true);
    EXPECT_EQ(screenBacks, 1);
}

TEST_F(AppTest, ADialogClosingWhileAScreenOpensFinishesItsFade) {
    StoreDialog("t_dialog");
    DesignUI::Screen m = app->OpenModal("t_dialog");
    // Unlike m.Root, this reference can still be asked once the node is destroyed, which the check
    // after the fade relies on.
    Platform::NodeRef root = m.Root->Ref();
    int after = 0;
    app->CloseModal(m, [&] { ++after; });
    EXPECT_FALSE(app->HasModal());
    app->OpenScreen("t_dialog");
    EXPECT_TRUE(root) << "the fading dialog is no longer on the stack, so opening a screen leaves it";
    Seconds(0.3f);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(root);

    // Closing it again only calls the follow-up.
    app->CloseModal(m, [&] { ++after; });
    // No time passes between the call and this check, so the follow-up runs inside CloseModal and
    // 1 becomes 2.
    EXPECT_EQ(after, 2);
}

TEST_F(AppTest, ADialogTakesEveryTouchFromOpeningUntilItStartsClosing) {
    StoreDialog("t_dialog");
    app->OpenScreen("t_dialog");
    // A point on the scrim, far from the panel.
    const Platform::Vec2 corner{60, 60};
    canvas->Refresh();
    EXPECT_EQ(canvas->Raycast(corner), nullptr) << "the screen alone takes no touch there";

    DesignUI::Screen m = app->OpenModal("t_dialog");
    canvas->Refresh();
    Platform::UIGraphic* hit = canvas->Raycast(corner);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(m.Root->IsAncestorOf(hit->GetNode()));

    app->CloseModal(m);
    canvas->Refresh();
    EXPECT_EQ(canvas->Raycast(corner), nullptr) << "a closing dialog lets touches through at once";
}

TEST_F(AppTest, ToastWidensItsPillForALongTextOnly) {
    // The label is 200 wide in a pill of 300, which leaves 100 around the text; the pill must keep
    // that margin when it grows.
    Store("win2", {RootNode(), DocNode("Toast · 培养液已返还", 0, 1200, 900, 800, 100),
                   DocNode("Pill", 1, 1200, 900, 300, 80, {{"bg", {0, 0, 0, 0.8}}}),
                   DocNode("Label", 2, 1200, 900, 200, 60,
                           {{"k", "text"}, {"text", {{"s", "短"}, {"size", 36}, {"align", "center"}}}})});
    auto pillWidth = [&](const std::string& text) {
        app->Toast(text);
        // A new toast is the last child of the layer. The first one is still there when the second
        // comes, so a search by name could return the older toast.
        Node* toast = app->ModalLayer()->Child(app->ModalLayer()->ChildCount() - 1);
        Node* pill = toast->Find("Pill");
        auto* label = DesignUI::Screen::TextOf(pill);
        EXPECT_EQ(label->Text(), text);
        EXPECT_FALSE(app->HasModal()) << "a toast is not a dialog";
        return std::make_pair(UIRect::Of(pill)->Size().X, label->PreferredWidth());
    };
    auto [shortWidth, shortText] = pillWidth("好");
    EXPECT_FLOAT_EQ(shortWidth, 300);
    auto [longWidth, longText] = pillWidth("通关第 10 关解锁每日挑战，赢下更多关卡吧");
    // Guards the next line, whose formula only holds for text wider than the label: 260 must give
    // a pill of 360, while narrower text keeps 300.
    ASSERT_GT(longText, 200);
    EXPECT_NEAR(longWidth, 300 + (longText - 200), 0.01f);

    // Both toasts go away by themselves.
    Seconds(2.3f);
    scene.FlushDestroyed();
    EXPECT_EQ(app->ModalLayer()->Find("Toast · 培养液已返还"), nullptr);
}

TEST_F(AppTest, TheShellFollowsTheDemoAcrossItsRestarts) {
    app->EnsureDemo();
    Game::GameView* first = app->View();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Demo());
    // A restart may replace the view, so View() is asked anew each time and `first` is not touched
    // from here on.
    for (int i = 0; i < 3; ++i) {
        app->View()->RestartDemo();
        scene.FlushDestroyed();
    }
    Game::GameView* now = app->View();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->Demo());
    app->EnsureDemo();
    EXPECT_EQ(app->View(), now) << "no second demo";
    Node* world = scene.Root().Find("World");
    ASSERT_NE(world, nullptr);
    int demos = 0;
    // Each match of the name adds 1. A restart that left its old view in the world would show up
    // here even while View() returns the right one.
    for (size_t i = 0; i < world->ChildCount(); ++i) demos += world->Child(i)->Name() == "DemoView";
    EXPECT_EQ(demos, 1);

    // A real match replaces the demo, restarted or not.
    app->SetWorld(&Core::Levels::All()[0], false);
    scene.FlushDestroyed();
    EXPECT_FALSE(app->View()->Demo());
    EXPECT_EQ(world->ChildCount(), 1u);
}

TEST_F(AppTest, FindPrefixFollowsTheDocumentAndPartialBuilds) {
    // Star 2 is listed before Star 1, so a search for plain "Star" must give Star 2: the
    // document's order decides, not the number in the name.
    Store("t_stars", {RootNode(), DocNode("Card", 0, 1200, 540, 400, 400), DocNode("Star 2 · 暗", 1, 1100, 540, 50, 50),
                      DocNode("Star 1 · 亮", 1, 1200, 540, 50, 50), DocNode("Other", 0, 300, 540, 100, 100),
                      DocNode("Star 1 · 外", 4, 300, 540, 50, 50)});
    DesignUI::Screen all = app->OpenScreen("t_stars");
    EXPECT_EQ(App::FindPrefix(all, "Star 1")->Name(), "Star 1 · 亮");
    EXPECT_EQ(App::FindStart(all, "Star")->Name(), "Star 2 · 暗");
    EXPECT_EQ(App::FindPrefix(all, "Moon"), nullptr);
    // Only Other and what lies below it is built, so the Star 1 inside Card does not exist here
    // and the same prefix finds the one whose parent is index 4.
    DesignUI::Screen part = app->OpenScreen("t_stars", {"Other"});
    EXPECT_EQ(App::FindPrefix(part, "Star 1")->Name(), "Star 1 · 外");
    EXPECT_EQ(App::FindStartIn(part.Find("Other"), "Star")->Name(), "Star 1 · 外");
    EXPECT_EQ(App::FindStartIn(nullptr, "Star"), nullptr);
}

TEST(AppFormats, ClockTwoAndFrameRate) {
    // Seconds are cut, not rounded (59.99 stays 00:59), minutes run on past 59 (3600 gives 60:00),
    // and negative or infinite input shows 00:00.
    const std::pair<double, const char*> clocks[] = {{59.99, "00:59"}, {-3, "00:00"}, {75.9, "01:15"},
                                                    {0, "00:00"},      {3600, "60:00"}, {1.0 / 0.0, "00:00"}};
    for (auto [sec, text] : clocks) EXPECT_EQ(App::Clock(sec), text) << sec;
    EXPECT_EQ(App::Clock(std::nan("")), "00:00");
    EXPECT_EQ(App::Two(7), "07");
    EXPECT_EQ(App::Two(12), "12");
    // A rate slightly off its nominal value settles on it, 59.94 on 60 and 90.5 on 90. A rate of
    // 30 is raised to 60, which is also the answer for a value that is not a number.
    const std::pair<double, int> rates[] = {{59.94, 60}, {60, 60}, {90, 90}, {119.88, 120}, {30, 60},
                                            {89.5, 90},  {90.5, 90}, {std::nan(""), 60}};
    for (auto [hz, fps] : rates) EXPECT_EQ(Game::Boot::FrameRateFor(hz), fps) << hz;
}

TEST_F(AppTest, TodayLabelCountsWeekdaysFromSunday) {
    EXPECT_EQ(App::TodayLabel(), "12 月 24 日 周四");
    // Sunday 2026-12-27, late in the evening.
    Platform::Clock::Set(FixedUtcMs + (3 * 24 + 14) * 3600 * 1000LL, 8 * 3600);
    // Three days take Thursday the 24th to Sunday the 27th; the 14 hours on top must not spill
    // over into the 28th.
    EXPECT_EQ(App::TodayLabel(), "12 月 27 日 周日");
}

TEST_F(AppTest, CostChipShowsWhenAndWhatALevelCosts) {
    Store("t_cost", {RootNode(), DocNode("Cost ⚡1", 0, 1200, 540, 80, 50),
                     DocNode("N", 1, 1200, 540, 40, 50,
                             {{"k", "text"}, {"text", {{"s", "1"}, {"size", 36}, {"align", "center"}}}})});
    DesignUI::Screen s = app->OpenScreen("t_cost");
    Node* chip = s.Find("Cost ⚡1");
    auto text = [&] { return DesignUI::Screen::TextOf(chip)->Text(); };
    App::SetCost(chip, 8);
    EXPECT_FALSE(chip->ActiveSelf()) << "the first ten levels are free";
    App::SetCost(chip, 12);
    EXPECT_TRUE(chip->ActiveSelf());
    EXPECT_EQ(text(), "1");
    EXPECT_FLOAT_EQ(UIRect::Of(chip)->Size().X, 80);
    // The free retry holds for the lost level alone: 12 turns free, while 13 still costs 1 with
    // the flag set.
    Game::Save::Data().freeRetry = true;
    Game::Save::Data().lossLevel = 12;
    App::SetCost(chip, 12);
    EXPECT_EQ(text(), "免费");
    EXPECT_TRUE(chip->ActiveSelf()) << "a free retry shows its chip";
    EXPECT_GT(UIRect::Of(chip)->Size().X, 80) << "the wider word widens the chip";
    App::SetCost(chip, 13);
    EXPECT_EQ(text(), "1");
    App::SetCost(nullptr, 12);
}

TEST_F(AppTest, SectionsStackWithoutLeftoversWhenRefilled) {
    Json text = {{"k", "text"}, {"text", {{"s", "正文"}, {"size", 30}, {"wrap", true}}}};
    Store("t_reader", {RootNode(), DocNode("Reading Panel", 0, 1200, 540, 1000, 600),
                       DocNode("Column", 1, 1200, 540, 900, 600), DocNode("Section · 导言", 2, 1200, 300, 900, 200),
                       DocNode("H", 3, 1200, 240, 900, 50, {{"k", "text"}, {"text", {{"s", "标题"}, {"size", 36}}}}),
                       DocNode("Body", 3, 1200, 330, 860, 100), DocNode("P", 5, 1200, 330, 860, 100, text)});
    DesignUI::Screen s = app->OpenScreen("t_reader");
    Node* column = s.Find("Column");
    Node* tpl = s.Find("Section · 导言");
    App::MakeScroll(s.Find("Reading Panel"), column);
    // The 300 letters wrap over many lines in a body 860 wide while the second text fits on one,
    // so stacking the sections at a fixed step would fail the gap check below.
    const std::vector<App::Section> many = {{"一", std::string(300, 'a')}, {"二", "短"}, {"三", "中等长度的一段文字"}};
    App::FillSections(column, tpl, many);
    scene.FlushDestroyed();
    canvas->Refresh();
    std::vector<Node*> shown;
    for (size_t i = 0; i < column->ChildCount(); ++i) {
        if (column->Child(i)->ActiveSelf()) shown.push_back(column->Child(i));
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(tpl->ActiveSelf());
    EXPECT_EQ(shown[0]->Name(), "Section · 一");
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        const Platform::RectF upper = UIRect::Of(shown[i])->Rect();
        // Y grows upwards on the canvas: a section centred at 100 and 200 high ends at 0, so the
        // next one must begin at -36.
        const float upperBottom = UIRect::Of(shown[i])->CanvasCenter().Y - upper.Height / 2;
        const float lowerTop = UIRect::Of(shown[i + 1])->CanvasCenter().Y + UIRect::Of(shown[i + 1])->Rect().Height / 2;
        EXPECT_NEAR(upperBottom - lowerTop, 36, 0.5f);
    }
    EXPECT_GT(UIRect::Of(shown[0])->Size().Y, UIRect::Of(shown[1])->Size().Y) << "a long text makes a tall section";

    // Three sections are on show at this point; a fill that only added to them would leave four
    // active.
    App::FillSections(column, tpl, {{"四", "只有一节"}});
    scene.FlushDestroyed();
    int sections = 0;
    for (size_t i = 0; i < column->ChildCount(); ++i) sections += column->Child(i)->ActiveSelf();
    EXPECT_EQ(sections, 1);
    EXPECT_NE(column->Find("Section · 四"), nullptr);
}

}  // namespace
}  // namespace Ovalisk::UI::Testing

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;
using Platform::UIRect;

TEST_F(AppTest, FlyingIconsTravelToTheirTargetThenArriveOnce) {
    Store("t_fly", {RootNode(), DocNode("From", 0, 300, 800, 100, 100), DocNode("To", 0, 2100, 100, 100, 100)});
    DesignUI::Screen s = app->OpenScreen("t_fly");
    canvas->Refresh();
    int arrived = 0;
    // Three icons share one callback, which must run once for the whole flight and not once per
    // icon.
    app->FlyParticles(s.Find("From"), s.Find("To"), "金币", 3, [&] { ++arrived; });
    auto flying = [&] {
        std::vector<Node*> nodes;
        for (size_t i = 0; i < app->ModalLayer()->ChildCount(); ++i) {
            Node* n = app->ModalLayer()->Child(i);
            // The test does not flush, so an icon that has landed may still hang in the layer,
            // marked as destroyed.
            if (n->Name() == "Fly" && !n->IsDestroyed()) nodes.push_back(n);
        }
        return nodes;
    };
    EXPECT_EQ(flying().size(), 3u);
    Seconds(0.5f);
    EXPECT_EQ(arrived, 0);
    Seconds(0.3f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(flying().empty());

    // Without the icon nothing flies and the arrival is not held back.
    app->FlyParticles(s.Find("From"), s.Find("To"), "no such icon", 3, [&] { ++arrived; });
    EXPECT_EQ(arrived, 2);
}

TEST_F(AppTest, LiveOrbTakesThePlaceOfItsNode) {
    Store("t_orb", {RootNode(), DocNode("Slot", 0, 1200, 540, 600, 600), DocNode("Before", 1, 1100, 540, 10, 10),
                    DocNode("Cell", 1, 1200, 540, 200, 200), DocNode("After", 1, 1300, 540, 10, 10)});
    DesignUI::Screen s = app->OpenScreen("t_orb");
    Node* cell = s.Find("Cell");
    UIVector* orb = app->LiveOrb(cell, Game::Theme::CurrentSkin(), 60, 0, 0.5f, true, {1, 0});
    ASSERT_NE(orb, nullptr);
    EXPECT_FALSE(cell->ActiveSelf());
    Node* slot = s.Find("Slot");
    // Slot holds Before, Cell and After, so the cell was child 1; an orb simply appended would
    // come after After.
    EXPECT_EQ(slot->Child(1), orb->GetNode()) << "the orb stands where the cell stood among its siblings";
    EXPECT_NEAR(UIRect::Of(orb->GetNode())->Size().X, 480, 0.01f);
    EXPECT_NEAR(UIRect::Of(orb->GetNode())->Size().Y, 480, 0.01f);
    Frame();
    EXPECT_GT(orb->V.VertexCount(), 0u) << "the orb draws itself every frame";
}

TEST_F(AppTest, TogglesFlipTheSavedSwitchesAndWriteThem) {
    Json on = {{"bg", {0, 1, 0, 1}}};
    Store("t_toggles", {RootNode(), DocNode("Row · 音效", 0, 1200, 300, 800, 100),
                        DocNode("Toggle On", 1, 1500, 300, 120, 60, on), DocNode("Row · 音乐", 0, 1200, 500, 800, 100),
                        DocNode("Toggle Off", 3, 1500, 500, 120, 60), DocNode("Row · 震动", 0, 1200, 700, 800, 100),
                        DocNode("Toggle On", 5, 1500, 700, 120, 60, on)});
    // The saved values agree with the drawn toggles, music being the one that is off, so Set(true)
    // below is a real change.
    Game::Save::Data().sound = true;
    Game::Save::Data().music = false;
    Game::Save::Data().haptics = true;
    DesignUI::Screen s = app->OpenScreen("t_toggles");
    app->BindToggles(s, {"Row · 音效", "Row · 音乐", "Row · 震动"});
    ToggleView* music = nullptr;
    for (size_t i = 0; i < s.Find("Row · 音乐")->ChildCount() && !music; ++i)
        music = s.Find("Row · 音乐")->Child(i)->GetComponent<ToggleView>();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->State());
    music->Set(true);
    EXPECT_TRUE(Game::Save::Data().music);
    // Loading replaces the values in memory with the written ones; without it the check would only
    // see what Set left in memory.
    Game::Save::Load();
    EXPECT_TRUE(Game::Save::Data().music) << "the switch is written at once";
}

TEST_F(AppTest, RaysTurnClockwiseAtTwelveDegreesASecond) {
    Store("t_rays", {RootNode(), DocNode("Deco · 光芒 1", 0, 600, 540, 300, 300),
                     DocNode("Holder", 1, 600, 540, 300, 300), DocNode("Deco · 光芒 2", 0, 1800, 540, 300, 300)});
    DesignUI::Screen s = app->OpenScreen("t_rays");
    // The image sits two levels below its rays node, so a search through direct children alone
    // would miss it.
    Node* image = UIRect::Create(s.Find("Holder"), "Rays")->GetNode();
    image->AddComponent<Platform::UIImage>();
    app->SpinRaysAll(s);
    Seconds(1.0f);
    EXPECT_EQ(s.Find("Deco · 光芒 1")->LocalRotation, 0);
    // Clockwise is negative: 12 degrees a second for 1 s gives -12. The tolerance of 0.5 degrees
    // allows for about 0.04 s, some two frames at 60 a second.
    EXPECT_NEAR(image->LocalRotation, -12, 0.5f) << "the first image below the rays turns";
    EXPECT_NEAR(s.Find("Deco · 光芒 2")->LocalRotation, -12, 0.5f) << "rays without an image turn themselves";
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
