#include "core/Levels.h"

namespace Ovalisk::Core {

// Chapter 2, the acid abyss: hard shells and the first obstacle fields.
void Levels::AddChapter2(std::vector<LevelDef>& out) {
    out.push_back(L("硬壳菌", 100, {A(R, 0)},
                    {C(-480, 0, P, 40), S(-300, 130, N, 6), S(-300, -130, N, 6), S(-130, 0, N, 6),
                     S(40, 130, N, 6), S(40, -130, N, 6), S(200, 0, N, 6), C(430, 0, R, 30)},
                    std::nullopt, "带硬壳的细胞长不大，最多只能存 20 兵"));
    // Two acid pools lie crosswise, so the lanes zigzag between them.
    out.push_back(L("酸雨", 300, {A(R, 1)},
                    {C(-440, -60, P, 35), C(-260, 140, N, 12), C(-200, -170, N, 14), C(0, 10, N, 30),
                     C(200, 170, N, 14), C(260, -130, N, 12), C(450, 60, R, 22)},
                    std::vector{Ob(-90, 160, 55), Ob(90, -150, 55)}));
    // Rock walls above and below leave one gap in the middle, held by a single cell.
    out.push_back(L("隘口", 300, {A(R, 1)},
                    {C(-450, 0, P, 40), C(-250, 150, N, 18), C(-250, -150, N, 18), C(0, 0, N, 38),
                     C(250, 150, N, 18), C(250, -150, N, 18), C(450, 0, R, 52)},
                    std::vector{Ob(0, 110, 40), Ob(0, 200, 50), Ob(0, -110, 40), Ob(0, -195, 50)}));
    // Rocks fence the spring in above and below; the lanes to it run level from either side.
    out.push_back(L("毒泉", 240, {A(R, 1)},
                    {C(-400, 0, P, 86), S(-250, 170, N, 9), S(-250, -170, N, 9), C(-10, 0, N, 45),
                     C(300, 160, N, 38), C(460, 0, R, 18)},
                    std::vector{Ob(40, 120, 40), Ob(40, -120, 40), Ob(250, -130, 35)}));
    // Walls alternate above and below, so the way runs in a zigzag from cell to cell.
    out.push_back(L("深渊回廊", 230, {A(R, 1)},
                    {C(-470, -170, P, 69), C(-470, 150, N, 6), C(-300, 150, N, 10), C(-130, -160, N, 12),
                     C(40, 160, N, 12), C(210, -160, N, 14), C(380, 160, R, 23), C(470, -150, R, 34)},
                    std::vector{Ob(-300, -165, 50), Ob(-130, 155, 50), Ob(40, -155, 50), Ob(210, 155, 50)}));
    // Red shells stand in ranks in front of the red cell.
    out.push_back(L("硬壳阵", 180, {A(R, 1)},
                    {C(-460, 110, P, 50), C(-460, -110, P, 40), C(-200, 0, N, 15), S(120, 150, R, 9),
                     S(120, -150, R, 9), S(300, 60, R, 12), S(300, -60, R, 12), C(470, 0, R, 23)},
                    std::nullopt, "硬壳菌兵力少，割断冲锋一口就能吃掉"));
    out.push_back(L("接力", 120, {A(R, 0)},
                    {S(-260, 0, P, 20), S(-430, 150, N, 4), S(-430, -150, N, 4), S(330, 0, R, 20)},
                    std::nullopt, "一个细胞够不着？让伙伴在它伸触手时切断支援，把兵力接力送过去", true));
    // A column of rock leaves two crossings, one above and one below the middle.
    out.push_back(L("双桥", 270, {A(R, 2)},
                    {C(-470, 0, P, 69), C(-300, 170, N, 8), C(-130, 120, N, 12), C(-130, -120, N, 12),
                     C(130, 120, N, 15), C(130, -120, N, 15), C(330, -190, R, 10), C(470, 40, R, 30)},
                    std::vector{Ob(0, 0, 70), Ob(0, 205, 40), Ob(0, -195, 45)}));
    // A wall of rock stands across the lower field; the only way past it is over the top.
    out.push_back(L("断崖", 195, {A(R, 1)},
                    {C(-460, -150, P, 50), C(-460, 60, P, 25), C(-250, -50, N, 12), C(-180, 190, N, 10),
                     C(140, 190, N, 10), C(200, -100, N, 15), C(440, 80, R, 25), C(460, -170, R, 40)},
                    std::vector{Ob(-20, -170, 55), Ob(-20, -60, 55), Ob(-20, 50, 55)}));
    // Two jaws of rock open towards the player; a red shell guards the throat.
    out.push_back(
        L("深渊之口", 295, {A(R, 2)},
          {C(-470, 0, P, 56), C(-300, 170, N, 9), C(-300, -170, N, 13), C(-10, 0, N, 16), S(200, 20, R, 20),
           S(340, 230, N, 6), S(340, -190, N, 6), C(490, 150, R, 50), C(440, -170, R, 50)},
          std::vector{Ob(-120, 0, 45), Ob(120, 150, 60), Ob(120, -150, 60)}));
}

}  // namespace Ovalisk::Core
