/*
 * Defines the fixed tables declared in App: texts, colours, positions and names, read by index.
 * The order of entries therefore carries meaning, and the sizes are set in the class declaration.
 * Agreements is the one table assembled by code, through MakeAgreements; the others are written
 * out as literals.
 */
#include "app/screens/AgreementTexts.h"
#include "app/shell/App.h"
#include "game/draw/Theme.h"

namespace Ovalisk::UI {

namespace {

// Keeps the tab index and the order of sections from AgreementTexts, so tab 1 here is tab 1 there.
std::array<std::vector<App::Section>, 2> MakeAgreements() {
    std::array<std::vector<App::Section>, 2> all;
    for (size_t tab = 0; tab < all.size(); ++tab) {
        for (const AgreementSection& s : AgreementTexts[tab]) all[tab].push_back({s.Heading, s.Body});
    }
    return all;
}

}  // namespace

const std::array<const char*, 5> App::LoadingTips = {
    "小贴士：划过自己的触手再松手，兵力会一次性冲锋",
    "小贴士：在根部割断，几乎整条触手的兵力都会冲过去",
    "小贴士：先吞并附近的中立细胞，壮大兵力再进攻",
    "小贴士：敌人连着你时反连回去，可以在中点顶住它",
    "小贴士：细胞越大，长得越快，输送也越猛",
};

// With fewer entries than the declared size this would still compile, leaving null pointers at the
// end.
const std::array<const char*, 6> App::LoseTips = {
    "先吞并附近的中立细胞，壮大兵力再进攻",
    "划断满载的触手，爆发冲锋能一口气击穿敌方",
    "敌人连着你时反连回去，可以在中点顶住它",
    "多个细胞连同一个目标，输送会叠加",
    "在根部割断，几乎整条触手的兵力都会冲过去",
    "兵力不够时别急着远攻，触手伸到一半会缩回来",
};

const std::array<std::vector<App::Section>, 2> App::Agreements = MakeAgreements();

const std::array<uint32_t, 4> App::RarityColors = {
    Game::PackRgba(150, 162, 180, 255),
    Game::PackRgba(92, 216, 255, 255),
    Game::PackRgba(190, 110, 255, 255),
    Game::PackRgba(255, 196, 80, 255),
};

// TodayLabel relies on this order, with 周日 at 0 and 周六 at 6.
const std::array<const char*, 7> App::Weekdays = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

// X grows by 182 from cell to cell, while Y swings between larger and smaller values to give a
// zigzag.
const std::array<Platform::Vec2, 10> App::RouteCells = {{
    {340, 702.5f},
    {522, 449.7f},
    {704, 751.8f},
    {886, 460.7f},
    {1068, 719.2f},
    {1250, 400},
    {1432, 658.9f},
    {1614, 368.4f},
    {1796, 670.9f},
    {1978, 418.3f},
}};

// Each index from 0 to 4 occurs exactly once; a repeated one would push another out.
const std::array<int, 5> App::PrepOrder = {0, 3, 1, 2, 4};

const std::array<const char*, 5> App::PrepSlots = {
    "Item Card · 增殖培养基", "Item Card · 荧光显影", "Item Card · 冰封抑菌",
    "Item Card · 疾速鞭毛",   "Item Card · 壁膜加固",
};

const std::array<const char*, 4> App::SkinCards = {
    "Skin Card / 荧光绿",
    "Skin Card / 荧光蓝",
    "Skin Card / 暗黑紫",
    "Skin Card / 星空流光",
};

const std::array<const char*, 4> App::SkinNotes = {
    "初始菌株",
    "购买后立即装备",
    "购买后立即装备",
    "限定流光特效 · 触手带星尘拖尾",
};

const std::array<const char*, 3> App::TabNames = {"Tab · 皮肤", "Tab · 道具", "Tab · 金币"};

}  // namespace Ovalisk::UI
