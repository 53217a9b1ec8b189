/*
 * Defines the booster item table and changes the player's stock of those items in the save record.
 * Use and Buy both go through Add, which alters the count, stores the record and raises Changed.
 * The ad allowance lives apart, in the daily counters of Meta, so it starts again when the local
 * date changes.
 */
#include "game/progress/Items.h"

#include <algorithm>
#include <limits>

#include "game/progress/Meta.h"
#include "game/progress/Save.h"

namespace Ovalisk::Game {

namespace {

// The name is passed on twice: it also fills Icon.
ItemDef Def(int32_t id, const char* name, const char* shortText, const char* desc, ItemKind kind,
            int32_t price, float duration, bool needsTarget) {
    return ItemDef{id, name, desc, shortText, name, kind, price, duration, needsTarget};
}

bool Valid(int32_t id) {
    return id >= 0 && id < Items::Count;
}

std::string AdKey(int32_t id) {
    return "itemAd" + std::to_string(id);
}

}  // namespace

// Entries stand in id order, because Buy uses the id as the index.
const std::array<ItemDef, Items::Count> Items::All{
    Def(Boost, "增殖培养基", "开局全体 +20 兵", "开局己方所有细胞 +20 兵", ItemKind::Start, 120, 0, false),
    Def(Freeze, "冰封抑菌", "敌方 8 秒不决策", "局内释放：敌方 AI 8 秒不做新决策", ItemKind::Active, 150, 8,
        false),
    Def(Haste, "疾速鞭毛", "30 秒伸得更快", "局内释放：30 秒内触手伸出更快、消耗更少", ItemKind::Active, 100,
        30, false),
    Def(Scout, "荧光显影", "预告敌方目标", "本局显示敌方下一步要攻击谁", ItemKind::Start, 120, 0, false),
    Def(Wall, "壁膜加固", "选中细胞伤害减半", "局内点选一个己方细胞：20 秒内受到的伤害减半", ItemKind::Active,
        100, 20, true),
    Def(Revive, "最后火种", "失败瞬间复活", "失败瞬间复活：最后失守的细胞回到己方，兵力 40", ItemKind::Revive,
        0, 0, false),
};

Core::Event<> Items::Changed;

int32_t Items::Have(int32_t id) {
    const std::vector<int32_t>& items = Save::Data().items;
    // A list that does not reach this id reads as none held, so nothing has to be resized for a
    // lookup.
    if (id < 0 || static_cast<size_t>(id) >= items.size()) return 0;
    return items[static_cast<size_t>(id)];
}

void Items::Add(int32_t id, int32_t n) {
    if (!Valid(id)) return;
    std::vector<int32_t>& items = Save::Data().items;
    if (items.size() < static_cast<size_t>(Count)) items.resize(Count, 0);
    // Summed in 64 bits and then clamped: 1 plus -3 gives 0, and a full int32 count plus 1 stays
    // where it is.
    int64_t sum = int64_t(items[static_cast<size_t>(id)]) + n;
    items[static_cast<size_t>(id)] =
        static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    Save::Write();
    Changed.Raise();
}

bool Items::Use(int32_t id) {
    // Add would quietly stop at 0, so an empty stock has to be refused here.
    if (Have(id) < 1) return false;
    Add(id, -1);
    return true;
}

bool Items::Buy(int32_t id) {
    if (!Valid(id)) return false;
    int32_t price = All[static_cast<size_t>(id)].Price;
    SaveData& d = Save::Data();
    if (price <= 0 || d.coins < price) return false;
    // The coins go first, so that the write inside Add stores the payment and the item together.
    d.coins -= price;
    Add(id, 1);
    return true;
}

int32_t Items::AdLeft(int32_t id) {
    // With 2 units counted today 1 is left; a count above AdDaily still gives 0.
    return std::max(0, AdDaily - Meta::Count(AdKey(id)));
}

void Items::MarkAd(int32_t id) {
    Meta::Add(AdKey(id), 1);
}

}  // namespace Ovalisk::Game
