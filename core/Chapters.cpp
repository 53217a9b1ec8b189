/*
 * Holds the table of chapters and maps level indices onto it by integer division, with
 * out-of-range input clamped.
 */
#include "core/Chapters.h"

#include <algorithm>

#include "core/Levels.h"

namespace Ovalisk::Core {

const std::array<Chapter, Chapters::Count>& Chapters::All() {
    static const std::array<Chapter, Count> chapters = {{
        {0, "第一培养区", "绿藻湿地", 0},
        {1, "第二培养区", "酸性深渊", 18},
        {2, "第三培养区", "寄生之城", 38},
        {3, "第四培养区", "耐药实验室", 58},
        {4, "第五培养区", "零号病灶", 78},
    }};
    return chapters;
}

const Chapter& Chapters::Of(int level) {
    // Level 57 gives 5, which is clamped to 4, the last index.
    return All()[std::clamp(level / Chapter::LevelsPer, 0, Count - 1)];
}

int Chapters::LevelsIn(int chapter) {
    // Without this guard chapter -1 would leave 60 levels and be clamped to 10.
    if (chapter < 0) return 0;
    const long long levels = static_cast<long long>(Levels::All().size());
    const long long left = levels - static_cast<long long>(chapter) * Chapter::LevelsPer;
    return static_cast<int>(std::clamp<long long>(left, 0, Chapter::LevelsPer));
}

}  // namespace Ovalisk::Core
