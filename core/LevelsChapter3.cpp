#include "core/Levels.h"

namespace Ovalisk::Core {

// Chapter 3, the parasite city: red and orange, who fight each other as well as the player.
void Levels::AddChapter3(std::vector<LevelDef>& out) {
    out.push_back(L("三方混战", 130, {A(R, 1), A(O, 1)},
                    {C(-460, -200, P, 55), C(-460, 120, N, 12), C(0, 220, R, 40), C(460, -200, O, 40),
                     C(-230, 10, N, 12), C(230, 10, N, 15), C(0, -220, N, 25), C(0, -20, N, 40)}));
    // Red and orange sit close together with a prize between them, far from the player.
    out.push_back(L("渔翁得利", 160, {A(R, 1), A(O, 1)},
                    {C(-470, 0, P, 45), C(-250, 130, N, 10), C(-250, -130, N, 10), C(0, 0, N, 20),
                     C(260, 0, N, 30), C(360, 190, R, 30), C(360, -190, O, 30)},
                    std::nullopt, "红菌和橙菌也是死对头，让它们先打"));
    // A narrow strip of cells runs between red above and orange below to the prize at its end.
    out.push_back(L("夹缝", 260, {A(R, 1), A(O, 1)},
                    {C(-460, 0, P, 45), C(-230, 0, N, 12), C(0, 0, N, 20), C(230, 0, N, 15),
                     C(60, 220, R, 35), C(160, -230, O, 35), C(470, 0, N, 30)}));
    // Red has no home: its shells live on the neutral hosts between the player and orange.
    out.push_back(L("寄生", 220, {A(R, 0), A(O, 1)},
                    {C(-470, 110, P, 45), C(-470, -110, P, 35), C(-260, 0, N, 20), S(-110, 170, R, 8),
                     S(-110, -170, R, 8), C(60, 0, N, 30), S(190, 180, R, 8), S(190, -180, R, 8),
                     C(300, 0, N, 20), C(470, 120, O, 18), C(470, -120, O, 14)}));
    // A wall of rock with two gates, one for each colony; a last rock inside parts the colonies.
    out.push_back(L("城墙", 320, {A(R, 1), A(O, 1)},
                    {C(-470, 0, P, 50), C(-300, 160, N, 10), C(-300, -160, N, 10), C(-90, 65, N, 15),
                     C(-90, -65, N, 15), C(330, 90, R, 45), C(330, -90, O, 45), C(-250, 0, N, 20)},
                    std::vector{Ob(120, 205, 40), Ob(120, 130, 40), Ob(120, 0, 35), Ob(120, -130, 40),
                                Ob(120, -200, 40), Ob(290, 0, 40)}));
    // Blocks of neutral shells between the player and the two colonies.
    out.push_back(L("硬壳之城", 295, {A(R, 1), A(O, 1)},
                    {C(-470, 120, P, 45), C(-470, -120, P, 35), S(-230, 100, N, 6), S(-230, -100, N, 6),
                     S(-50, 180, N, 6), S(-50, 0, N, 8), S(-50, -180, N, 6), S(130, 100, N, 6),
                     S(130, -100, N, 6), C(300, 200, R, 45), C(300, -200, O, 45)}));
    // The player's two cells stand back to back: red comes from above, orange from below.
    out.push_back(L(
        "背靠背", 295, {A(R, 1), A(O, 1)},
        {C(-160, 75, P, 40), C(-160, -75, P, 40), C(-420, 180, N, 12), C(-420, -180, N, 12), C(330, 0, N, 30),
         C(100, 200, R, 42), C(360, 200, R, 56), C(100, -200, O, 42), C(360, -200, O, 56)}));
    // Three camps at the corners of a triangle, a neutral at each side and one in the middle.
    out.push_back(L("三角", 185, {A(R, 2), A(O, 1)},
                    {C(-400, 0, P, 40), C(-180, 115, N, 10), C(-180, -115, N, 10), C(-100, 0, N, 30),
                     C(40, 0, N, 15), C(40, 225, R, 120), C(40, -230, O, 96)}));
    // Thirteen cells packed close, most of them shells.
    out.push_back(
        L("拥挤街区", 170, {A(R, 1), A(O, 1)},
          {C(-470, 0, P, 55), S(-330, 130, P, 15), S(-330, -130, N, 6), C(-190, 0, N, 10), S(-60, 150, N, 6),
           S(-60, -150, N, 6), C(70, 0, N, 15), S(200, 150, N, 6), S(200, -150, N, 6), C(340, 20, R, 12),
           C(340, -190, O, 12), C(480, 170, R, 8), C(480, -60, O, 8)}));
    // Red's king sits behind two rocks; orange waits at the top.
    out.push_back(L("寄生之王", 160, {A(R, 2), A(O, 2)},
                    {C(-470, 120, P, 45), C(-470, -120, P, 40), C(-250, 0, N, 15), C(-60, 170, N, 12),
                     C(-60, -170, N, 12), C(100, 0, N, 25), C(330, 170, O, 20), C(330, -170, R, 10),
                     C(460, 0, R, 50), C(470, 200, O, 15)},
                    std::vector{Ob(260, 60, 35), Ob(260, -60, 35)}));
}

}  // namespace Ovalisk::Core
