#include "core/Levels.h"

namespace Ovalisk::Core {

// Chapter 1, the wetland: one lesson per level, then the first real fights.
void Levels::AddChapter1(std::vector<LevelDef>& out) {
    out.push_back(L("初次接触", 60, {A(R, 0)},
                    {C(-400, 0, P, 30), C(-100, 120, N, 8), C(-100, -120, N, 8), C(400, 0, R, 6)},
                    std::nullopt, "按住绿色细胞，拖到灰色细胞上松开，伸出触手"));
    // A fat neutral in the middle is cheapest to take with a burst.
    out.push_back(
        L("割断", 75, {A(R, 0)},
          {C(-420, 0, P, 52), C(-180, 130, N, 8), C(-180, -130, N, 8), C(80, 0, N, 22), C(420, 0, R, 12)},
          std::nullopt, "划过自己的触手再松手：切点前段冲向目标，后段收回"));
    // A full cell at the back and a thin one at the front: feed the front.
    out.push_back(L("支援", 90, {A(R, 1)},
                    {C(-470, 90, P, 60), C(-270, -70, P, 10), C(-60, 150, N, 12), C(-40, -150, N, 15),
                     C(180, 30, N, 20), C(450, 110, R, 25)},
                    std::nullopt, "触手连向自己的细胞，可以源源不断地输送兵力"));
    // A mirrored field: both sides reach the middle at once and meet head on.
    out.push_back(L("对撞", 100, {A(R, 1)},
                    {C(-440, 0, P, 45), C(-220, 150, N, 5), C(-220, -150, N, 5), C(0, 0, N, 12),
                     C(220, 150, N, 5), C(220, -150, N, 5), C(440, 0, R, 30)},
                    std::nullopt, "敌人连着你时反连回去，两边会在中点顶住，割断才能打破僵局"));
    out.push_back(L("障碍", 110, {A(R, 1)},
                    {C(-480, -200, P, 40), C(-480, 200, N, 15), C(0, 220, N, 20), C(0, -220, N, 20),
                     C(480, 200, R, 40), C(480, -200, N, 15)},
                    std::vector{Ob(0, 0, 110), Ob(-250, 0, 40), Ob(250, 0, 40)},
                    "触手无法穿过障碍物，换个角度绕过去"));
    // One stem splitting into an upper and a lower branch that meet again at the red cell.
    out.push_back(L("分岔", 145, {A(R, 0)},
                    {C(-460, 0, P, 40), C(-260, 0, N, 12), C(-60, 140, N, 15), C(-60, -140, N, 15),
                     C(180, 200, N, 18), C(180, -200, N, 18), C(430, 0, R, 25)}));
    // Both camps are as far from the big middle cell as each other.
    out.push_back(L("抢占中心", 255, {A(R, 0)},
                    {C(-460, 0, P, 36), C(-250, 160, N, 10), C(-250, -160, N, 10), C(0, 0, N, 50),
                     C(250, 160, N, 10), C(250, -160, N, 10), C(460, 0, R, 18)},
                    std::nullopt, "中间的大细胞长得快，先抢到手"));
    // Red comes from the upper and the lower right at once.
    out.push_back(L("两线作战", 175, {A(R, 0)},
                    {C(-430, 0, P, 36), C(-210, 150, N, 12), C(-210, -150, N, 12), C(60, 180, N, 15),
                     C(60, -180, N, 15), C(410, 190, R, 12), C(410, -190, R, 12)}));
    // A rock fills the middle; the way to red runs over the top or the bottom.
    out.push_back(L("绕行", 195, {A(R, 1)},
                    {C(-450, 0, P, 50), C(-260, 170, N, 15), C(-260, -170, N, 15), C(60, 205, N, 22),
                     C(60, -205, N, 22), C(280, 0, N, 30), C(460, 0, R, 46)},
                    std::vector{Ob(-40, 0, 100), Ob(200, 150, 35), Ob(200, -150, 35)}));
    // Red sits on the biggest cell of the wetland with two guards.
    out.push_back(L(
        "湿地之王", 160, {A(R, 1)},
        {C(-460, 120, P, 40), C(-460, -120, P, 30), C(-220, 0, N, 15), C(-60, 170, N, 12),
         C(-60, -170, N, 12), C(130, 0, N, 30), C(300, 160, R, 10), C(300, -160, R, 10), C(460, 0, R, 40)}));
}

}  // namespace Ovalisk::Core
