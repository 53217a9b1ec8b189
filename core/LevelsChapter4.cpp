#include "core/Levels.h"

namespace Ovalisk::Core {

// Chapter 4, the resistant lab: fewer cells, fuller enemies, sharper opponents.
void Levels::AddChapter4(std::vector<LevelDef>& out) {
    // Red holds the centre of a ring of neutrals; taking the ring closes it in.
    out.push_back(
        L("包围", 285, {A(R, 1)},
          {C(-470, 0, P, 48), C(-400, 180, P, 24), C(100, 120, N, 46), C(100, -120, N, 4), C(260, 200, N, 21),
           C(260, -200, N, 9), C(430, 130, N, 13), C(430, -130, N, 25), C(280, 0, R, 62)}));
    // One full cell against five small red ones.
    out.push_back(L("以少胜多", 270, {A(R, 1)},
                    {C(-450, 0, P, 53), C(-170, 0, N, 10), C(130, 170, R, 22), C(130, -170, R, 33),
                     C(290, 0, R, 29), C(460, 170, R, 24), C(460, -170, R, 32)}));
    // Red rings the player against the left edge; its home is far to the right.
    out.push_back(
        L("突围", 120, {A(R, 1)},
          {C(-480, 80, P, 57), C(-480, -80, P, 25), C(-330, 200, R, 10), C(-330, -200, R, 15),
           C(-250, 0, R, 20), C(60, 150, N, 6), C(60, -150, N, 7), C(250, 0, N, 16), C(460, 0, R, 53)},
          std::nullopt, "被围住时，先集中兵力打穿一个缺口"));
    // The middle cell is an island ringed by rock, open only on the diagonals.
    out.push_back(L("孤岛", 255, {A(R, 1)},
                    {C(-460, 30, P, 46), C(-260, 180, N, 21), C(-260, -170, N, 15), C(0, 0, N, 103),
                     C(260, 170, N, 9), C(260, -180, N, 7), C(460, -30, R, 22)},
                    std::vector{Ob(-130, 0, 50), Ob(130, 0, 50), Ob(0, 140, 45), Ob(0, -140, 45)}));
    // One huge red cell that no single tentacle wears down.
    out.push_back(L("耐药株", 175, {A(R, 1)},
                    {C(-470, 160, P, 21), C(-470, -160, P, 28), C(-300, 0, P, 19), C(-100, 160, N, 12),
                     C(-100, -160, N, 8), C(300, 0, R, 94), C(470, 0, R, 15)},
                    std::nullopt, "大细胞很难啃，几条触手同时割断，冲锋叠加"));
    // Seven cheap neutrals and a quick opponent: whoever spreads fastest wins.
    out.push_back(
        L("时间赛跑", 215, {A(R, 2)},
          {C(-470, 0, P, 47), C(-280, 150, N, 12), C(-280, -150, N, 16), C(-90, 0, N, 14), C(90, 190, N, 15),
           C(90, -190, N, 18), C(270, 0, N, 14), C(460, 110, R, 45), C(460, -140, R, 71)}));
    // A line of red shells blocks the way; the shells between the camps hold too little to carry an
    // attack alone.
    out.push_back(
        L("硬壳封锁", 190, {A(R, 1)},
          {C(-420, 0, P, 82), S(-330, 180, P, 20), S(-220, -130, N, 4), S(-180, 120, N, 10),
           S(-40, -40, N, 19), S(120, 170, R, 20), S(120, 10, R, 20), S(120, -160, R, 13), C(380, 0, R, 22)},
          std::nullopt, "硬壳菌存不下多少兵，靠割断把兵力接力送出去"));
    // The player starts far forward; red is thin but strikes back hard.
    out.push_back(
        L("反扑", 185, {A(R, 2)},
          {C(-470, 0, P, 52), C(-220, 160, P, 40), C(-220, -160, P, 40), C(-40, 0, N, 25), C(180, 190, R, 46),
           C(180, -190, R, 46), C(360, 0, R, 69), C(480, 180, R, 34), C(480, -200, N, 10)}));
    // Red presses on the upper lane and orange on the lower one, both at once.
    out.push_back(L("双线压制", 150, {A(R, 2), A(O, 2)},
                    {C(-470, 120, P, 40), C(-470, -120, P, 40), C(-200, 170, N, 12), C(-200, -170, N, 12),
                     C(200, 180, R, 25), C(460, 150, R, 25), C(200, -180, O, 25), C(460, -150, O, 25)}));
    // Benches of rock, a red shell in front of them and three full red cells behind.
    out.push_back(L(
        "耐药实验室", 200, {A(R, 2)},
        {C(-470, 100, P, 120), C(-470, -100, P, 37), C(-250, 0, N, 6), S(-80, 170, N, 9), S(-80, -170, N, 5),
         S(140, -20, R, 16), C(260, 120, R, 47), C(300, -200, R, 24), C(470, 30, R, 59)},
        std::vector{Ob(30, 100, 40), Ob(30, -100, 40), Ob(-130, 100, 30)}));
}

}  // namespace Ovalisk::Core
