#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Node.h"
#include "core/LevelDef.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"
#include "game/progress/Ads.h"
#include "game/progress/Product.h"
#include "game/progress/SaveData.h"
#include "platform/Vector.h"
#include "ui/Anim.h"
#include "ui/DesignUI.h"

namespace Ovalisk::Platform {
class Camera;
class Input;
class UIRect;
class UIScrollView;
class UIText;
}  // namespace Ovalisk::Platform


namespace Ovalisk::Game {
class GameView;
}

namespace Ovalisk::UI {

class UIVector;

// The one shell object: the world root in which matches run, two UI layers (screens below,
// modals above), the current screen, the modal stack, the back key, the per-frame callbacks of
// screens and modals, toasts, and the small utilities every screen shares. Each screen lives in
// its own source file under app/screens/ as methods of this class.
class App : public Platform::Component {
public:
    using Screen = DesignUI::Screen;
    using Tick = std::function<void(float)>;
    using Action = std::function<void()>;

    // An entry of the modal stack.
    struct Modal {
        Screen S;
        Action Back;
        Tick Tick_;
    };

    // A started match: what it is, what it was charged and what it carries.
    struct Match {
        static constexpr int Main = 0;
        static constexpr int Daily = 1;
        static constexpr int BountyMode = 2;
        int Mode = Main;
        int Level = -1;
        int BountyIdx = -1;
        Core::LevelDef Def;
        std::vector<int> Items;
        std::set<int> Trial;
        bool Aid = false;
        bool Revived = false;
        bool Spent = false;
        // The local date ("yyyy-MM-dd") a challenge attempt was counted on; empty: today.
        std::string Day;
        // A bounty match's card as it was at the start (its attempt's day is in Day); its state
        // turns to 2 when the match met its condition after the day's cards were drawn anew.
        Game::BountyCard Card;
    };

    struct Section {
        std::string Heading;
        std::string Body;
    };

    static const std::array<const char*, 5> LoadingTips;
    static const std::array<const char*, 6> LoseTips;
    static const std::array<std::vector<Section>, 2> Agreements;
    static const std::array<uint32_t, 4> RarityColors;
    static const std::array<const char*, 7> Weekdays;
    static const std::array<Platform::Vec2, 10> RouteCells;
    static constexpr float RouteR = 74.6f;
    static const std::array<int, 5> PrepOrder;
    static const std::array<const char*, 5> PrepSlots;
    static const std::array<const char*, 4> SkinCards;
    static const std::array<const char*, 4> SkinNotes;
    static const std::array<const char*, 3> TabNames;

    // The level whose demo match runs behind the home screens.
    static constexpr int DemoLevel = 28;
    static constexpr float ToastSeconds = 1.6f;

    // The shell while it exists (nullptr before start-up and after shutdown).
    static App* I;

    ~App() override;

    void Init(Platform::Camera& cam, Platform::Node* canvasRoot);
    Platform::Node* Layer(const std::string& name);

    // One frame of the shell: the screen's tick, the modals' ticks bottom to top, the back key.
    void Frame(float dt, bool backPressed);
    // The application went to the background / came back.
    void OnPause();
    void OnResume();

    // --- Screens and modals ---
    Screen OpenScreen(const std::string& name, const std::vector<std::string>& only = {});
    void ClearScreen();
    Screen OpenModal(const std::string& name, const std::vector<std::string>& parts = {}, Action back = nullptr,
                     const std::string& panel = "", Tick tick = nullptr);
    void CloseModal(const Screen& s, Action after = nullptr);
    void CloseAllModals();
    bool HasModal() const { return !_modals.empty(); }
    void Toast(const std::string& text, const std::string& icon = "", float hold = ToastSeconds);
    // What the current screen does each frame and on the back key (cleared with the screen).
    void SetTick(Tick tick) {
        _tick = std::move(tick);
        ++_tickSerial;
    }
    void SetBack(Action back) { _back = std::move(back); }

    // --- Start-up (AppSplash.cpp) ---
    void ShowSplash();
    // The splash's progress bar, p in 0..1.
    static void SetProgress(const Screen& s, float p);

    // --- Home screens (AppMenu.cpp, AppWorld.cpp) ---
    void ShowMenu();
    void SetWorld(const Core::LevelDef* level, bool demo);
    void EnsureDemo();
    void BindTopChips(const Screen& s);
    void SpinRays(Platform::Node* rays);
    void SpinRaysAll(const Screen& s);
    UIVector* LiveOrb(Platform::Node* at, const Game::Theme::Skin& skin, float radius, int tier, float fill, bool tentacle,
                      Platform::Vec2 tentDir);
    static UIVector* NewVector(Platform::Node* parent, const std::string& name);
    void FlyParticles(Platform::Node* from, Platform::Node* to, const std::string& icon, int n, Action arrive);
    static void SetCost(Platform::Node* chip, int level);

    // --- Level map (AppLevels.cpp) ---
    void ShowLevels(int chapter);
    void ShowChapterUnlock(int ci);
    static bool ChapterUnlocked(int i);
    void BuildDishes(const Screen& s, int selected);
    void BuildRoute(const Screen& s, int chapter, int cur);
    // A route line from a to b, leaving ra and rb free at its ends, bent by `bend` to the left
    // and drawn over its first `vis` part.
    static void Curve(std::vector<Platform::Vec2>& path, Platform::Vec2 a, float ra, Platform::Vec2 b, float rb,
                      float bend, float vis);
    static void Particles(Game::VectorMesh& m, std::span<const Platform::Vec2> path, uint32_t c, float t, float seed);
    // The newest unlocked level, within the catalogue.
    static int CurrentLevel();
    // The stars won on a chapter's levels.
    static int ChapterStars(int chapter);

    // --- Starting a match (AppMatch.cpp, AppPrep.cpp) ---
    void StartLevel(int idx, bool quick);
    static bool PrepEnabled(int idx);
    void ShowPrep(int idx);
    void BeginMatch(Match m);
    static Core::LevelDef AidVersion(const Core::LevelDef& d);
    void BindAidCard(const Screen& m);
    void BuildMapPreview(const Screen& s, const Core::LevelDef& lvl);
    const std::optional<Match>& CurrentMatch() const { return _match; }
    int AidLevel() const { return _aidLevel; }
    const std::vector<int>& LastLoadout() const { return _lastLoadout; }

    // --- In the match: the HUD and its layers (AppHud.cpp) ---
    Screen BuildHud(const Match& m);
    void BuildAidBadge(const Screen& hud);
    Tick BuildBountyHint(const Screen& hud, int idx);
    // Today's challenge rules as one line for the opening hint.
    static std::string RulesText();
    void ShowHintTip(const Screen& hud, const std::string& hint);

    // --- The item bar and what the items do (AppItemBar.cpp) ---
    // The bar's per-frame callback, or none when the match carries no active item.
    Tick BuildItemBar(const Screen& hud, const Match& m);

    // --- The first match's lesson (AppTutorial.cpp) ---
    void StartTutorial(const Screen& hud);

    // --- Pause (AppPause.cpp) ---
    void ShowPause();

    // --- The end of a match (AppResult.cpp, AppRevive.cpp) ---
    void OnMatchEnded(int r, float time);
    void ShowRevive(float time);
    void ShowResult(bool win, float time);
    void BindDoubleCoins(const Screen& m, int coins, Platform::UIText* coinV);

    // --- Consent, legal texts, exit (AppLegal.cpp) ---
    void ShowPrivacy();
    void ShowTerms(int tab);
    static void FillSections(Platform::Node* body, Platform::Node* tpl, const std::vector<Section>& items);
    void ShowExit();

    // --- Ad offers and paid-out rewards (AppAds.cpp, AppAdOffer.cpp) ---
    // One offered reward: what it is, which ad pays it, and what runs when the offer is over.
    struct AdOffer {
        Game::AdSlot Slot{};
        std::string Title;
        std::string Icon;
        std::string Name;
        std::string Amount;
        std::string Desc;
        int32_t Left = -1;
        int32_t Limit = -1;
        Action Grant;
        std::string FlyTo;
        std::string Claimed;
        std::function<std::string()> After;
        Action Done;
    };
    void InitTestAds();
    void ShowAdOffer(const AdOffer& o);
    void ShowAdExhausted(const AdOffer& o);
    void ShowAdFailed(const AdOffer& o);
    void Claim(const AdOffer& o);

    // --- Stamina and gifts (AppStamina.cpp, AppGifts.cpp) ---
    // level >= 0: that level was about to start without stamina; onReady starts it.
    void ShowStaminaPanel(int level, Action onReady);
    void ShowStaminaGift(Action onReady);
    void BindRemindToggle(Platform::Node* toggle);
    void ShowItemGift(Action after);
    void ShowItemsGot(const std::string& tag, const std::string& title, const std::vector<std::pair<int, int>>& gifts,
                      Action done);

    // --- Daily challenge (AppChallenge.cpp; the header entries in AppHeaderEntries.cpp) ---
    void ShowChallenge();
    void ShowChallengeResult(bool win, float time);
    // Fills the check-in week inside `root`; `big` for the result dialog's calendar.
    static void BindWeek(Platform::Node* root, bool big);
    void BindActivityCards(const Screen& s);
    void BindHeaderEntries(const Screen& s);
    // A challenge match of today: it remembers the day on which its attempt is counted.
    static Match DailyMatch();

    // --- Bounty board (AppBounty.cpp) ---
    void ShowBounty();
    // The dialog that pays a completed card; it refuses a card that has nothing left to pay.
    void ShowBountyDone(int idx);
    void StartBounty(int idx);
    // Marks the running bounty match's card met when the finished match meets its condition: the
    // card that was played, even when the day's cards were drawn anew since it started.
    bool CompleteBounty();
    static std::string BountyIcon(int tier);

    // --- Crafting (AppCraft.cpp) ---
    // Opens the craft screen on that skin; an id that cannot be crafted selects the featured skin.
    void ShowCraft(const std::string& select);
    // The celebration of a skin just crafted.
    void ShowCrafted(const std::string& id);

    // --- Shop (AppShop.cpp: skins; AppShopItems.cpp: the items and coin tabs) ---
    void ShowShop(int tab = 0);
    void ShowShopItems();
    void ShowShopCoins();
    void BindShopTabs(const Screen& s, int current);
    void BindItemCard(const Screen& s, Platform::Node* card, int id);
    void BindFreeCoins(Platform::Node* card);
    void BuildSkinPreview(Platform::Node* card, const Game::Theme::Skin& skin);
    // The card's first direct child named "Note" or "Owned", as a text.
    static Platform::UIText* FindNote(Platform::Node* card);

    // --- Purchases (AppPurchase.cpp: coins, packs, product dialogs) ---
    // skin < 0: how to get coins; else the shortfall for that skin of the catalogue.
    void ShowCoins(int skin);
    // Flashes the screen's coin chip red: the player lacks coins.
    void FlashCoins(const Screen& s);
    void ShowPack(const Game::Product& p, Action after = {});
    void ShowPurchased(const Game::Product& p, Action after = {});
    // Makes `btn` of the dialog `m` buy `p`: on success `m` closes and the celebration opens.
    void Buy(const Screen& m, const std::string& btn, const Game::Product& p, Action after = {});
    void ShowVariant(const std::string& variant, std::function<void(const Screen&, Platform::Node*)> bind);
    void ShowMonthCard();
    void ShowNoAds();
    void ShowFirstCharge();

    // --- Settings and progress reset (AppSettings.cpp) ---
    void ShowSettings();
    void ShowReset();

    // --- Shared utilities (AppUtil.cpp) ---
    static Platform::Node* FindPrefix(const Screen& s, std::string_view prefix);
    static Platform::Node* FindStart(const Screen& s, std::string_view prefix) { return FindPrefix(s, prefix); }
    static Platform::Node* FindStartIn(Platform::Node* parent, std::string_view prefix);
    static void SetArt(Platform::Node* art, const std::string& icon);
    static void SetActive(Platform::Node* c, bool on);
    static void HideExcept(const Screen& m, std::string_view keep);
    static void CenterIn(Platform::Node* col);
    static Platform::UIScrollView* MakeScroll(Platform::Node* viewport, Platform::Node* content);
    static Platform::UIText* NewTmp(Platform::Node* parent, const std::string& s, float size, Platform::Vec4 c,
                                    Platform::Vec2 pos);
    static std::string Two(int n);
    static std::string Clock(double sec);
    static std::string TodayLabel();
    static void SetStatValue(const Screen& s, Platform::Node* stat, const std::string& v);
    // Binds the switch cards: sound, music, vibration and (a fourth card) starting levels without
    // the preparation screen, in that order; each flip is written at once.
    void BindToggles(const Screen& s, const std::vector<std::string>& cards);
    // Shrinks a one-line label's font, down to minScale of its size, until its text fits its box.
    static void FitOneLine(Platform::UIText* label, float minScale);
    // Widens a one-line label's box (and `grow`, its chip or pill) when its text needs more room
    // than the design gave it: by the excess e, shifting right by e / 2. Returns e (0 when it fits).
    static float WidenToFit(Platform::UIText* label, Platform::Node* grow, float minExcess);

    // --- What the shell shows (tests and the developer tours read these) ---
    const Screen& CurrentScreen() const { return _screen; }
    const std::string& ScreenName() const { return _screenName; }
    const std::vector<Modal>& Modals() const { return _modals; }
    Game::GameView* View() const;
    Platform::Node* ModalLayer() const { return _modalLayer; }
    Platform::Node* ScreenLayer() const { return _screenLayer; }
    Platform::Node* Root() const { return _root; }
    // Privacy refusals on the consent dialog now showing.
    int Refusals() const { return _refusals; }
    // Called (if set) instead of quitting the process; the developer tours watch for it.
    static inline std::function<void()> OnQuit;

protected:
    void OnDestroy() override;

private:
    void Quit();
    void FollowDemo(Game::GameView& view);
    void BindMenuCell(const Screen& s, int cur, int total);
    void MenuEntrance(const Screen& s);
    void BreathePill(Platform::Node* pill);

    Platform::Camera* _cam = nullptr;
    Platform::Node* _worldRoot = nullptr;
    Platform::Node* _root = nullptr;
    Platform::Node* _screenLayer = nullptr;
    Platform::Node* _modalLayer = nullptr;
    Platform::NodeRef _viewNode;
    Game::GameView* _view = nullptr;
    Screen _screen;
    std::string _screenName;
    Tick _tick;
    // Changes whenever the screen's tick is set or cleared.
    uint64_t _tickSerial = 0;
    Action _back;
    std::vector<Modal> _modals;
    int _refusals = 0;
    int _level = 0;
    int _chapterShown = 0;
    std::optional<Match> _match;
    // What the match runs each frame beside the HUD (the hint's timeout, the tutorial).
    Tick _battleTick;
    int _aidLevel = -1;
    std::vector<int> _lastLoadout;
};

}  // namespace Ovalisk::UI
