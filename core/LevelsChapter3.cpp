#include "core/Levels.h"

namespace Ovalisk::Core {

// Chapter 3, the parasite city: red and orange, who fight each other as well as the player.
void Levels::AddChapter3(std::vector<LevelDef>& out) {
    out.push_back(L("三方混战", 130, {A(R, 1), A(O, 1)},
                    {C(-460, -200, P, 55), C(-460, 120, N, 12), C(0, 220, R, 40), C(460, -200, O, 40),
                     C(-230, 10, N, 12), C(230, 10, N, 15), C(0, -220, N, 25), C(0, -20, N, 40)}));
    // Red and orange sit close together with a prize between them, far from the player.
    out.push_back(L("渔翁得利", 160, {A(R, 1), A(O, 1)},
                    {C(-470, 0, P, 39), C(-250, 130, N, 6), C(-250, -130, N, 8), C(0, 0, N, 19),
                     C(260, 0, N, 26), C(360, 190, R, 27), C(360, -190, O, 20)},
                    std::nullopt, "红菌和橙菌也是死对头，让它们先打"));
    // A narrow strip of cells runs between red above and orange below to the prize at its end.
    out.push_back(L("夹缝", 260, {A(R, 1), A(O, 1)},
                    {C(-460, 0, P, 58), C(-230, 0, N, 17), C(0, 0, N, 15), C(230, 0, N, 15),
                     C(60, 220, R, 23), C(160, -230, O, 54), C(470, 0, N, 40)}));
    // Red has no home: its shells live on the neutral hosts between the player and orange.
    out.push_back(L("寄生", 220, {A(R, 0), A(O, 1)},
                    {C(-470, 110, P, 75), C(-470, -110, P, 59), C(-260, 0, N, 56), S(-110, 190, R, 15),
                     S(-70, -140, R, 9), C(60, 0, N, 46), S(230, 140, R, 12), S(140, -120, R, 8),
                     C(300, 0, N, 48), C(480, 140, O, 11), C(520, -120, O, 19)}));
    // A wall of rock with two gates, one for each colony; a last rock inside parts the colonies.
    out.push_back(L("城墙", 320, {A(R, 1), A(O, 1)},
                    {C(-470, 0, P, 33), C(-300, 160, N, 15), C(-300, -160, N, 6), C(-90, 65, N, 20),
                     C(-90, -65, N, 21), C(330, 90, R, 80), C(330, -90, O, 41), C(-250, 0, N, 19)},
                    std::vector{Ob(120, 205, 40), Ob(120, 130, 40), Ob(120, 0, 35), Ob(120, -130, 40),
                                Ob(120, -200, 40), Ob(290, 0, 40)}));
    // Blocks of neutral shells between the player and the two colonies.
    out.push_back(L("硬壳之城", 295, {A(R, 1), A(O, 1)},
                    {C(-470, 120, P, 38), C(-470, -120, P, 45), S(-230, 100, N, 5), S(-230, -100, N, 4),
                     S(-50, 180, N, 4), S(-50, 0, N, 6), S(-50, -180, N, 13), S(130, 100, N, 5),
                     S(130, -100, N, 4), C(300, 200, R, 35), C(300, -200, O, 47)}));
    // The player's two cells stand back to back: red comes from above, orange from below.
    out.push_back(L(
        "背靠背", 295, {A(R, 1), A(O, 1)},
        {C(-160, 75, P, 37), C(-160, -75, P, 45), C(-420, 180, N, 9), C(-420, -180, N, 17), C(330, 0, N, 18),
         C(100, 200, R, 44), C(360, 200, R, 60), C(100, -200, O, 40), C(360, -200, O, 47)}));
    // Three camps at the corners of a triangle, a neutral at each side and one in the middle.
    out.push_back(L("三角", 185, {A(R, 2), A(O, 1)},
                    {C(-400, 0, P, 40), C(-180, 115, N, 10), C(-180, -115, N, 10), C(-100, 0, N, 30),
                     C(40, 0, N, 15), C(40, 225, R, 120), C(40, -230, O, 120)}));
    // Thirteen cells packed close, most of them shells.
    out.push_back(
        L("拥挤街区", 170, {A(R, 1), A(O, 1)},
          {C(-470, 0, P, 88), S(-330, 130, P, 14), S(-330, -130, N, 4), C(-190, 0, N, 4), S(-60, 150, N, 4),
           S(-60, -150, N, 4), C(70, 0, N, 31), S(200, 150, N, 9), S(200, -150, N, 6), C(340, 20, R, 12),
           C(340, -190, O, 24), C(480, 170, R, 7), C(480, -60, O, 6)}));
    // Red's king sits behind two rocks; orange waits at the top.
    out.push_back(L("寄生之王", 160, {A(R, 2), A(O, 2)},
                    {C(-470, 120, P, 45), C(-470, -120, P, 40), C(-250, 0, N, 15), C(-60, 170, N, 12),
                     C(-60, -170, N, 12), C(100, 0, N, 25), C(330, 170, O, 20), C(330, -170, R, 10),
                     C(460, 0, R, 50), C(470, 200, O, 15)},
                    std::vector{Ob(260, 60, 35), Ob(260, -60, 35)}));
}

}  // namespace Ovalisk::Core
