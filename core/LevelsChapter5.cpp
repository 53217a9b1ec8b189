#include "core/Levels.h"

namespace Ovalisk::Core {

// Chapter 5, patient zero: the strongest opponents on the most crowded fields.
void Levels::AddChapter5(std::vector<LevelDef>& out) {
    // Two rocks split the field into three lanes; both colonies come down all of them.
    out.push_back(L("决战", 250, {A(R, 2), A(O, 2)},
                    {C(-470, 150, P, 19), C(-470, -150, P, 19), C(-330, 0, P, 12), C(-150, 130, N, 15),
                     C(-150, -130, N, 15), C(0, 0, N, 35), C(220, 120, R, 120), C(220, -120, O, 120),
                     C(430, 200, R, 115), C(430, -200, O, 115)},
                    std::vector{Ob(0, 160, 45), Ob(0, -160, 45)}));
    // Red starts spread over five small cells and spreads further.
    out.push_back(L("感染扩散", 135, {A(R, 3)},
                    {C(-470, 0, P, 60), C(-360, 190, P, 20), C(-200, -110, N, 10), C(-150, 110, N, 10),
                     C(-10, 0, N, 15), C(150, 110, R, 10), C(150, -110, R, 10), C(320, 200, R, 10),
                     C(320, -200, R, 10), C(470, 0, R, 18)}));
    // Red's core lies behind a ring of rock; its outposts stand outside it.
    out.push_back(L("病灶外围", 225, {A(R, 3)},
                    {C(-470, 0, P, 58), C(-380, 180, P, 29), C(-200, -120, N, 12), C(-120, 120, N, 12),
                     C(100, 0, N, 20), C(480, 0, R, 120), C(440, 200, R, 60), C(440, -200, R, 60)},
                    std::vector{Ob(330, 100, 40), Ob(330, -100, 40), Ob(230, 0, 35)}));
    // Six rocks in a checker pattern; every way winds between them.
    out.push_back(L("血管迷宫", 160, {A(R, 2), A(O, 2)},
                    {C(-480, -180, P, 46), C(-480, 180, P, 28), C(-200, 0, N, 18), C(0, 180, N, 22),
                     C(0, -180, N, 22), C(200, 0, N, 22), C(470, 180, R, 100), C(470, -180, O, 100)},
                    std::vector{Ob(-330, 0, 45), Ob(-100, 100, 45), Ob(-100, -100, 45), Ob(100, 100, 45),
                                Ob(100, -100, 45), Ob(330, 0, 45)}));
    out.push_back(
        L("宿主", 195, {A(R, 3)},
          {C(-470, 120, P, 39), C(-470, -120, P, 39), C(-250, 0, N, 15), C(-120, 190, N, 10),
           C(-120, -190, N, 10), C(0, 0, N, 120), C(300, 150, R, 18), C(300, -150, R, 18), C(470, 0, R, 28)},
          std::nullopt, "中间的宿主细胞兵力最多，谁拿下它谁就赢了一半"));
    // A legion of red shells in formation before the red cell.
    out.push_back(
        L("硬壳军团", 185, {A(R, 3)},
          {C(-470, 100, P, 40), C(-470, -100, P, 40), C(-250, 0, N, 15), S(50, 150, R, 16),
           S(50, -150, R, 16), S(200, 0, R, 16), S(350, 150, R, 16), S(350, -150, R, 16), C(480, 0, R, 72)}));
    // A chain of neutrals; each one taken puts the next in reach, for everyone.
    out.push_back(
        L("连锁反应", 130, {A(R, 2), A(O, 3)},
          {C(-470, 0, P, 50), C(-300, 100, N, 8), C(-150, -20, N, 10), C(0, 100, N, 12), C(150, -20, N, 14),
           C(300, 150, R, 70), C(300, -190, O, 70), C(480, 180, R, 50), C(470, -60, O, 50)}));
    // The player's town is ringed by red cells, with red's stronghold far to the right.
    out.push_back(L("围城", 170, {A(R, 3)},
                    {C(-420, 0, P, 30), C(-490, 160, P, 20), C(-490, -160, P, 20), C(-250, 200, R, 35),
                     C(-250, -200, R, 35), C(-140, 0, R, 35), C(150, 150, R, 35), C(150, -150, R, 35),
                     C(460, 0, R, 120)}));
    // The player holds a line behind three rocks and must hold it before striking back.
    out.push_back(L(
        "最后防线", 120, {A(R, 3), A(O, 2)},
        {C(-470, 150, P, 58), C(-470, 0, P, 17), C(-470, -150, P, 57), C(-100, 80, N, 8), C(-100, -80, N, 16),
         C(250, 150, R, 20), C(250, -150, O, 21), C(470, 40, R, 62), C(470, -200, O, 101)},
        std::vector{Ob(-280, 150, 45), Ob(-280, 0, 45), Ob(-280, -150, 45)}));
    out.push_back(L("零号病灶", 280, {A(R, 3), A(O, 3)},
                    {C(-480, -200, P, 60), C(-480, 200, P, 40), C(-260, 0, N, 25), C(-60, 220, N, 20),
                     C(-60, -230, N, 20), S(80, 0, N, 15), C(260, 200, O, 50), C(260, -200, R, 50),
                     C(470, 0, R, 100), C(470, 230, O, 30), C(470, -240, R, 30)},
                    std::vector{Ob(-150, 100, 35), Ob(-150, -100, 35), Ob(150, 90, 30), Ob(150, -90, 30)}));
}

}  // namespace Ovalisk::Core
