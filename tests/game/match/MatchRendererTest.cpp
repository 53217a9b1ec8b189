/*
 * Checks the drawing of a match with a real view and renderer on a small test window. Tests bring
 * about a state through the world, its events or touches, call Draw, and look at the result in one
 * of three ways: pixels read back after Present, vertices in the drawing's meshes, or the
 * renderer's own lists of flashes, sparks, floaters and labels. Simulation and drawing advance
 * separately: Run steps both, while DrawFor ages the effects with the view's clock at rest. A
 * changed state reaches the meshes only with the next Draw.
 */
#include "game/match/MatchRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Fac.h"
#include "core/LevelDef.h"
#include "game/draw/CellAtlas.h"
#include "game/match/GameView.h"
#include "game/match/MatchLabels.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorBatch.h"
#include "platform/Camera.h"
#include "platform/Mat4.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game {
namespace {

using Core::Fac;

// One step at 60 frames per second. Tests add or take off a few of these to stay clear of rounding
// at a time limit.
constexpr float Frame = 1.0f / 60;

// A match view on the shared test window (320 x 180 pixels showing 640 x 360 world units, two
// units per pixel, origin in the middle) with its drawing made by the test, so the test holds it.
class MatchRendererTest : public Platform::Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        _cam.SetViewport(Width, Height);
        _cam.OrthoHalfHeight = 180;
        _cam.Position = {0, 0, -10};
        // Both are shared by all views and could carry over from an earlier test. Touches in these
        // tests go straight to the view.
        GameView::InputSource = nullptr;
        GameView::OverUI = nullptr;
    }
    void TearDown() override {
        // The renderer refers to the view, so it goes before the scene's nodes. The loop by index
        // relies on Destroy leaving the child list unchanged until FlushDestroyed, and all of this
        // comes before the base class takes its part down.
        _renderer.reset();
        for (size_t i = 0; i < _scene.Root().ChildCount(); ++i) _scene.Root().Child(i)->Destroy();
        _scene.FlushDestroyed();
        GlTest::TearDown();
    }

    static Core::LevelDef Level(std::vector<Core::CellDef> cells,
                                std::vector<Core::ObstacleDef> obstacles = {}) {
        Core::LevelDef l;
        l.Name = "render test";
        l.Cells = std::move(cells);
        l.Obstacles = std::move(obstacles);
        return l;
    }

    // Player left, red right, a neutral cell above the middle.
    static Core::LevelDef Duel() {
        return Level(
            {{-150, 0, Fac::Player, 30, 0}, {150, 0, Fac::Red, 30, 0}, {0, 110, Fac::Neutral, 10, 0}});
    }

    // May be called again within a test. The new renderer is built before the old one is
    // destroyed, and the earlier view stays in the scene until TearDown, so the old renderer can
    // still remove its handlers from that view's world. References to the old renderer are invalid
    // afterwards.
    MatchRenderer& Start(const Core::LevelDef& level, bool demo = false) {
        _view = GameView::Create(_scene.Root(), level, _cam, demo, false);
        _renderer = std::make_unique<MatchRenderer>(*_view);
        _renderer->Setup();
        return *_renderer;
    }

    // Frames of the view (simulation) each followed by the drawing, for `seconds`.
    void Run(float seconds, float dt = Frame) {
        // The small margin keeps rounding in the running sum from adding a frame: 0.1 s gives 6
        // steps. A time that is no multiple of dt is rounded up to the next whole step.
        for (float t = 0; t < seconds - 1e-5f; t += dt) {
            _view->Frame(dt);
            _renderer->Draw(dt);
        }
    }

    // The drawing alone, for `seconds` (the view's clock stands still).
    void DrawFor(float seconds, float dt = Frame) {
        for (float t = 0; t < seconds - 1e-5f; t += dt) _renderer->Draw(dt);
    }

    Core::Cell& CellAt(size_t i) { return _view->World()->Cells[i]; }

    Platform::Vec2 Screen(float x, float y) const { return _cam.WorldToScreen({x, y}); }

    // Draws the given layers into the window with the match camera.
    void Present(bool background, bool field, bool labels, bool trails) {
        // Submits the meshes as the last Draw left them and builds nothing itself. A failed
        // assertion here leaves only this function; the calling test goes on.
        Platform::Renderer r;
        Platform::Material* mat = VectorBatch::SharedMaterial();
        ASSERT_NE(mat, nullptr) << VectorBatch::MaterialError();
        const Platform::Mat4 id = Platform::Mat4::Identity();
        if (background) r.Submit(_renderer->Background()->GetMesh(), *mat, id, 0);
        if (field) r.Submit(_renderer->Field()->GetMesh(), *mat, id, 10);
        if (trails) r.Submit(_renderer->Trails()->GetMesh(), *mat, id, 30);
        if (labels) MatchLabels::SubmitAll(r);
        r.Flush(_cam);
    }

    // The brightest channel sum over a square of pixels around a world point.
    int Brightest(float x, float y, int half = 2) const {
        // half counts the pixels on each side of the middle one: 2 searches 5 x 5 pixels, or 10 x
        // 10 world units at the usual zoom. The sum runs from 0 for black to 765 for white.
        const Platform::Vec2 s = Screen(x, y);
        int best = 0;
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                const auto p = PixelAt(static_cast<int>(s.X) + dx, static_cast<int>(s.Y) + dy);
                best = std::max(best, p.R + p.G + p.B);
            }
        }
        return best;
    }

    // Vertices of a mesh within `r` of a world point.
    static int VerticesNear(const VectorMesh& m, float x, float y, float r) {
        int n = 0;
        for (const auto& p : m.Positions()) n += std::hypot(p.X - x, p.Y - y) <= r ? 1 : 0;
        return n;
    }

    // Vertices of a mesh within `r` of a world point for which pred(colour, shape channel 0) holds
    // (channel 0 carries the shape type in z and its glow in w).
    template <class Pred>
    static int VerticesWhere(const VectorMesh& m, float x, float y, float r, Pred pred) {
        // The three arrays run in parallel, one entry per vertex. pred is called only for vertices
        // inside the radius, so a test can also use it to visit them.
        const auto pos = m.Positions();
        const auto col = m.Colors();
        const auto u0 = m.Channel(0);
        int n = 0;
        for (size_t i = 0; i < pos.size(); ++i)
            n += std::hypot(pos[i].X - x, pos[i].Y - y) <= r && pred(col[i], u0[i]) ? 1 : 0;
        return n;
    }

    // Colours without their alpha, to find a hue whatever its fade.
    static uint32_t Rgb(uint32_t c) { return c & 0x00FFFFFFu; }
    static bool IsType(const Platform::Vec4& u0, int type) { return static_cast<int>(u0.Z) == type; }

    // Positions of the field's sprites above the given height, in drawing order.
    std::vector<Platform::Vec3> SpritesAbove(float y) const {
        // Gives back a copy that outlives the next Draw. Two results can be compared entry by
        // entry only while the same sprites are drawn in the same order.
        std::vector<Platform::Vec3> out;
        const VectorMesh& m = _renderer->Field()->V;
        const auto pos = m.Positions();
        const auto u0 = m.Channel(0);
        for (size_t i = 0; i < pos.size(); ++i)
            if (IsType(u0[i], VectorMesh::TSprite) && pos[i].Y > y) out.push_back(pos[i]);
        return out;
    }

    Platform::Scene _scene;
    Platform::Camera _cam;
    // Held by the scene; this points at the view that Start made last.
    GameView* _view = nullptr;
    std::unique_ptr<MatchRenderer> _renderer;
};

TEST_F(MatchRendererTest, CellsAreDrawnWhereTheyStandAndTheFieldStaysDark) {
    MatchRenderer& r = Start(Duel());
    r.Draw(Frame);
    Present(false, true, false, false);
    struct Spot {
        float X, Y;
        bool Lit;
    };
    const Spot spots[] = {{-150, 0, true},  {150, 0, true},      {0, 110, true},
                          {0, -120, false}, {-260, -140, false}, {260, 130, false}};
    for (const Spot& s : spots) {
        // A lit spot is searched over 25 x 25 pixels, 50 units across, to take in the cell; a dark
        // one over 5 x 5, so that it does not catch anything nearby.
        const int light = Brightest(s.X, s.Y, s.Lit ? 12 : 2);
        if (s.Lit)
            EXPECT_GT(light, 250) << "no cell drawn at " << s.X << ", " << s.Y;
        else
            EXPECT_LT(light, 120) << "something bright at empty " << s.X << ", " << s.Y;
    }
    // The player's cell reads green, the red one red.
    const Platform::Vec2 p = Screen(-150, -20);
    const Platform::Vec2 q = Screen(150, -20);
    const auto mine = PixelAt(static_cast<int>(p.X), static_cast<int>(p.Y));
    const auto theirs = PixelAt(static_cast<int>(q.X), static_cast<int>(q.Y));
    EXPECT_GT(mine.G, mine.R);
    EXPECT_GT(theirs.R, theirs.G);
}

TEST_F(MatchRendererTest, BackgroundCoversTheViewAndShowsObstacles) {
    // The obstacle has a radius of 50, so the point (0, 50) checked below is on its rim and (0,
    // 90) is open field 40 units outside it.
    MatchRenderer& r = Start(Level({{-200, 0, Fac::Player, 30, 0}, {200, 0, Fac::Red, 30, 0}}, {{0, 0, 50}}));
    r.Draw(Frame);
    Present(true, false, false, false);
    const auto corner = PixelAt(1, 1);
    EXPECT_EQ(corner.A, 255);
    EXPECT_GT(corner.B, corner.R) << "the field's dark blue reaches the corners";
    // The obstacle's rim line is lighter than the field around it.
    EXPECT_GT(Brightest(0, 50, 2), Brightest(0, 90, 1));
    EXPECT_GT(VerticesNear(r.Background()->V, 0, 0, 60), 40);
}

TEST_F(MatchRendererTest, SpotlightDimsCellsOutsideIt) {
    MatchRenderer& r = Start(Duel());
    r.Draw(Frame);
    Present(false, true, false, false);
    const int lit = Brightest(150, 0, 14);
    // Only the player's cell is named, so the red one must lose more than a quarter of the
    // brightness just measured while the player's stays bright. The change shows after another
    // Draw.
    _view->Spotlight = std::set<int>{CellAt(0).Id};
    r.Draw(Frame);
    Present(false, true, false, false);
    EXPECT_LT(Brightest(150, 0, 14), lit * 3 / 4);
    EXPECT_GT(Brightest(-150, 0, 14), 250);
}

TEST_F(MatchRendererTest, LabelsShowTheNumbersOverTheCells) {
    MatchRenderer& r = Start(Duel());
    r.Draw(Frame);
    for (size_t i = 0; i < 3; ++i) {
        const MatchLabels::Label& label = *r.Cells()[i].Label;
        // The label shows the whole part of the energy, not a rounded value.
        EXPECT_EQ(label.Text.Text(), std::to_string(static_cast<int>(CellAt(i).Energy)));
        EXPECT_NEAR(label.Pos.X, CellAt(i).X, 0.01f);
        EXPECT_NEAR(label.Pos.Y, CellAt(i).Y, 5.0f);
    }
    Present(false, false, true, false);
    EXPECT_GT(Brightest(-150, 0, 6), 500) << "the number is drawn in white";
    EXPECT_LT(Brightest(0, -120, 2), 30);
}

// Sparks is the number thrown by one capture: a demo match gets 6 where a played one gets 18.
struct CaptureCase {
    bool Demo;
    size_t Sparks;
};

class MatchRendererCaptureTest : public MatchRendererTest,
                                 public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(MatchRendererCaptureTest, CaptureBurstsIntoRingsAndSparksThatAgeOut) {
    MatchRenderer& r = Start(Duel(), GetParam().Demo);
    r.Draw(Frame);
    // Announces the capture at once, so the effects exist before any Draw. Draw alone ages them:
    // both rings are left after 0.1 s, one after 0.2 s, and rings and sparks are gone after 0.65
    // s. The player's first cell has no effects around it and serves as the measure for the vertex
    // count.
    _view->World()->Revive(CellAt(2), Fac::Player, 20, 0);
    ASSERT_EQ(r.Flashes().size(), 2u);
    EXPECT_EQ(r.Sparks().size(), GetParam().Sparks);
    EXPECT_EQ(r.Cells()[2].Shown, -1) << "the label is rewritten for its new owner";
    DrawFor(0.1f);
    EXPECT_EQ(r.Flashes().size(), 2u);
    EXPECT_FALSE(r.Sparks().empty());
    EXPECT_GT(VerticesNear(r.Field()->V, 0, 110, 100), VerticesNear(r.Field()->V, -150, 0, 100));
    DrawFor(0.1f);
    EXPECT_EQ(r.Flashes().size(), 1u) << "the quick white ring is over, the coloured one goes on";
    DrawFor(0.45f);
    EXPECT_TRUE(r.Flashes().empty());
    EXPECT_TRUE(r.Sparks().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchRendererCaptureTest,
                         ::testing::Values(CaptureCase{false, 18}, CaptureCase{true, 6}));

TEST_F(MatchRendererTest, SparksFlyOutAndShrink) {
    MatchRenderer& r = Start(Duel());
    // Both speed values are 100, so without slowing down the spark would cover 100 * 0.1 = 10
    // units in the first 0.1 s.
    r.AddSpark({0, 0}, Theme::White, 100, 100);
    const float max = r.Sparks()[0].Max;
    DrawFor(0.1f);
    ASSERT_EQ(r.Sparks().size(), 1u);
    const MatchRenderer::Spark& s = r.Sparks()[0];
    const float travelled = std::hypot(s.P.X, s.P.Y);
    EXPECT_GT(travelled, 7.0f);
    EXPECT_LT(travelled, 10.0f) << "sparks slow down as they fly";
    // The spark is already 0.1 s old, so another full lifetime surely ends it. The reference s
    // points into the list and must not be used after this.
    DrawFor(max);
    EXPECT_TRUE(r.Sparks().empty());
}

TEST_F(MatchRendererTest, FloatingNumbersReusePooledLabels) {
    MatchRenderer& r = Start(Duel());
    r.Draw(Frame);
    const size_t labels = r.Labels()->Labels().size();
    const size_t pool = MatchRenderer::MaxFloaters;
    ASSERT_EQ(r.FloaterPoolSize(), pool) << "the labels are made at set-up";
    // A clash cut floats one number for each side. The amount 0.4 would round to 0 but is raised
    // to 1. Both labels come from the pool and go back to it when the numbers end.
    _view->World()->OnClashCut.Raise(10, 20, 0.4f, Fac::Player, Fac::Red);
    ASSERT_EQ(r.Floaters().size(), 2u);
    EXPECT_EQ(r.Floaters()[0].Label->Text.Text(), "-1") << "small amounts still show 1";
    EXPECT_EQ(r.Labels()->Labels().size(), labels) << "no new label in a match frame";
    EXPECT_EQ(r.FloaterPoolSize(), pool - 2);
    DrawFor(0.45f);
    ASSERT_EQ(r.Floaters().size(), 2u);
    // The numbers start 16 above the event's height of 20, at 36, and must have climbed more than
    // 10 units after 0.45 s.
    EXPECT_GT(r.Floaters()[0].Label->Pos.Y, 20 + 16 + 10) << "floaters rise";
    DrawFor(0.5f);
    EXPECT_TRUE(r.Floaters().empty());
    EXPECT_EQ(r.FloaterPoolSize(), pool);
    // A label that went back to the pool must be hidden, or its last number would stay on the
    // field. The three cells' own labels are left out of the check.
    for (const auto& label : r.Labels()->Labels()) {
        const bool cellLabel = label.get() == r.Cells()[0].Label || label.get() == r.Cells()[1].Label ||
                               label.get() == r.Cells()[2].Label;
        if (!cellLabel) {
            EXPECT_FALSE(label->Visible);
        }
    }
}

// More numbers at once than there are labels: the newest takes the oldest one's label.
TEST_F(MatchRendererTest, FloatingNumbersBeyondThePoolTakeTheOldestLabel) {
    MatchRenderer& r = Start(Duel());
    const size_t labels = r.Labels()->Labels().size();
    // Uses up the pool exactly. The list is in order of age, so the next number must push out the
    // front entry and appear at the back with that entry's label. Comparing pointers shows that
    // the label is reused and none is made.
    for (int i = 0; i < MatchRenderer::MaxFloaters; ++i) r.Float({0, 0}, "+1", Theme::White);
    const MatchLabels::Label* oldest = r.Floaters().front().Label;
    const MatchLabels::Label* second = r.Floaters()[1].Label;
    r.Float({5, 5}, "+9", Theme::White);
    ASSERT_EQ(r.Floaters().size(), static_cast<size_t>(MatchRenderer::MaxFloaters));
    EXPECT_EQ(r.Floaters().front().Label, second);
    EXPECT_EQ(r.Floaters().back().Label, oldest);
    EXPECT_EQ(oldest->Text.Text(), "+9");
    EXPECT_EQ(r.Labels()->Labels().size(), labels);
}

// The darkest and brightest channel sums over the whole window.
std::pair<int, int> DarkestAndBrightest(const Platform::Image& image) {
    // Starts from the largest possible sum, so that the first pixel sets both limits.
    int lo = 3 * 255;
    int hi = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const auto p = image.At(x, y);
            lo = std::min(lo, p.R + p.G + p.B);
            hi = std::max(hi, p.R + p.G + p.B);
        }
    }
    return {lo, hi};
}

TEST_F(MatchRendererTest, FloatersFadeWithTheirOutlineAndShadow) {
    // The cells stand at x = -300 and 300, far outside the zoomed view, which is only about 85
    // units wide. Whatever is measured belongs to the floater.
    MatchRenderer& r = Start(Level({{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}}));
    // Zoomed in on the floater, on a grey field that shows both its light face and dark rim.
    _cam.OrthoHalfHeight = 24;
    _cam.Position = {0, 20, -10};
    r.Float({0, 0}, "-88", Theme::White);
    struct Moment {
        float Age;
        bool Seen;
    };
    float age = 0;
    for (const Moment& m : {Moment{0.1f, true}, Moment{0.89f, false}}) {
        // DrawFor takes whole frames: 0.1 s is 6 of them and the remaining 0.79 s is rounded up to
        // 48, so the second look comes at about 0.9 s.
        DrawFor(m.Age - age);
        age = m.Age;
        // This grey has a channel sum of about 384. The limits 330 and 440 lie on either side of
        // it, so a leftover outline and a leftover face would both be noticed.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Present(false, false, true, false);
        const auto [dark, light] = DarkestAndBrightest(ReadPixels());
        if (m.Seen) {
            EXPECT_GT(light, 600) << "the face is drawn";
            EXPECT_LT(dark, 250) << "with its dark outline";
        } else {
            EXPECT_GT(dark, 330) << "no dark rim is left behind at age " << m.Age;
            EXPECT_LT(light, 440);
        }
    }
    _cam.Position = {0, 0, -10};
}

TEST_F(MatchRendererTest, FloatersAreTakenBackOnceTheMatchHasEnded) {
    // No enemy: the match is won in the first frame.
    MatchRenderer& r = Start(Level({{-150, 0, Fac::Player, 30, 0}, {150, 0, Fac::Neutral, 10, 0}}));
    _view->Frame(Frame);
    ASSERT_TRUE(_view->Ended());
    _view->World()->OnClashCut.Raise(0, 0, 3, Fac::Player, Fac::Red);
    ASSERT_EQ(r.Floaters().size(), 2u);
    // The event still adds its two numbers after the end of the match. It is the next Draw that
    // removes them and returns their labels.
    r.Draw(Frame);
    EXPECT_TRUE(r.Floaters().empty());
    EXPECT_EQ(r.FloaterPoolSize(), static_cast<size_t>(MatchRenderer::MaxFloaters));
}

// A demo leaves out only the numbers; the clash still gets its flash.
TEST_F(MatchRendererTest, DemoMatchesFloatNoNumbers) {
    MatchRenderer& r = Start(Duel(), true);
    _view->World()->OnClashCut.Raise(0, 0, 3, Fac::Player, Fac::Red);
    EXPECT_TRUE(r.Floaters().empty());
    EXPECT_EQ(r.Flashes().size(), 1u);
}

TEST_F(MatchRendererTest, RetractionRefundsFloatOnlyFromHalfAUnit) {
    MatchRenderer& r = Start(Duel());
    // Not part of the world; it only serves as the event's argument.
    Core::Tentacle t(99, &CellAt(0), &CellAt(2), Fac::Player);
    struct Case {
        float Refund;
        size_t Floaters;
    };
    // No Draw runs in between, so the floaters add up over the cases. The refund of 0.5 shows as
    // +1 because of the minimum: rounding halves to even would make it 0, just as it turns 12.5
    // into 12.
    for (const Case& c : {Case{0.4f, 0}, Case{0.5f, 1}, Case{12.5f, 2}}) {
        _view->World()->OnRetracted.Raise(t, c.Refund);
        EXPECT_EQ(r.Floaters().size(), c.Floaters) << "refund " << c.Refund;
    }
    EXPECT_EQ(r.Floaters()[0].Label->Text.Text(), "+1");
    EXPECT_EQ(r.Floaters()[1].Label->Text.Text(), "+12") << "halves round to even";
}

TEST_F(MatchRendererTest, FingerTrailsFadeOutAfterRelease) {
    MatchRenderer& r = Start(Duel());
    // A swipe through empty field, well away from every cell.
    _view->Began(1, Screen(-60, -120));
    _view->Frame(Frame);
    _view->Moved(1, Screen(0, -120));
    _view->Frame(Frame);
    _view->Moved(1, Screen(60, -120));
    r.Draw(Frame);
    EXPECT_GT(VerticesNear(r.Trails()->V, 0, -120, 80), 0) << "a held swipe is drawn";
    _view->Ended_(1, Screen(60, -120), false);
    r.Draw(Frame);
    const size_t fresh = r.Trails()->V.VertexCount();
    EXPECT_GT(fresh, 0u);
    // Run and not DrawFor, because the trail's age is measured on the view's clock, which only
    // Frame moves on. After 0.15 s it is still fading; the next 0.1 s brings it to 0.25 s, past
    // its end.
    Run(0.15f);
    EXPECT_GT(r.Trails()->V.VertexCount(), 0u) << "still fading";
    Run(0.1f);
    EXPECT_EQ(r.Trails()->V.VertexCount(), 0u) << "gone 0.22 s after release";
}

TEST_F(MatchRendererTest, LinkDragsShowAPreviewInsteadOfATrail) {
    MatchRenderer& r = Start(Duel());
    _view->Began(1, Screen(-150, 0));
    _view->Frame(Frame);
    _view->Moved(1, Screen(-80, -40));
    _view->Frame(Frame);
    _view->Moved(1, Screen(-40, -60));
    r.Draw(Frame);
    EXPECT_EQ(r.Trails()->V.VertexCount(), 0u);
    // A drag that began on an own cell is drawn into the field mesh. The line from the cell to the
    // finger passes (-80, -38), inside the circle searched here.
    EXPECT_GT(VerticesNear(r.Field()->V, -80, -30, 30), 0) << "scales run from the cell to the finger";
}

// A finger dragged far off the field: the preview must neither eat memory point by point nor
// stall where adding 8 no longer changes a float that large.
TEST_F(MatchRendererTest, ALinkDragFarOffTheFieldDrawsABoundedPreview) {
    // At 3e7 a walk in steps of 8 would lay about four million points. At 2e8 neighbouring floats
    // are 16 apart, so adding 8 can round back to the same value and the walk would not end.
    const float distances[] = {2000, 3e7f, 2e8f};
    for (float far : distances) {
        SCOPED_TRACE(far);
        MatchRenderer& r = Start(Duel());
        _view->Began(1, Screen(-150, 0));
        _view->Frame(Frame);
        _view->Moved(1, Screen(-80, -40));
        _view->Frame(Frame);
        _view->Moved(1, Screen(-150 - far, -far * 0.5f));
        r.Draw(Frame);
        // The finger is always in the direction (-1, -0.5) from the cell, so (-220, -35) lies on
        // the line whatever the distance.
        EXPECT_GT(VerticesNear(r.Field()->V, -220, -35, 40), 0) << "the preview still leaves the cell";
        EXPECT_LT(r.Field()->V.VertexCount(), 40000u);
    }
}

TEST_F(MatchRendererTest, BubbleExplainsARefusedLinkWhileDragging) {
    MatchRenderer& r = Start(Duel());
    // A tier-0 cell keeps one tentacle out; it is taken.
    ASSERT_EQ(_view->World()->CreateTentacle(CellAt(0), CellAt(1), Fac::Player), Core::CreateResult::Ok);
    _view->Began(1, Screen(-150, 0));
    _view->Frame(Frame);
    _view->Moved(1, Screen(-60, 60));
    _view->Frame(Frame);
    _view->Moved(1, Screen(-20, 100));
    r.Draw(Frame);
    ASSERT_NE(r.BubbleLabel(), nullptr);
    EXPECT_TRUE(r.BubbleLabel()->Visible);
    EXPECT_EQ(r.BubbleLabel()->Text.Text(), "触手已满 1/1");
    EXPECT_GT(r.BubbleLabel()->Pos.Y, 100.0f) << "the bubble floats above the finger";
    EXPECT_GT(VerticesNear(r.Labels()->Back, r.BubbleLabel()->Pos.X, r.BubbleLabel()->Pos.Y, 60), 0);
    // Leaves the neutral cell at (0, 110) for empty field. Without a target there is no refusal to
    // explain, so label and backing must both go.
    _view->Moved(1, Screen(-60, -120));
    r.Draw(Frame);
    EXPECT_FALSE(r.BubbleLabel()->Visible) << "aiming at nothing hides it";
    EXPECT_EQ(r.Labels()->Back.VertexCount(), 0u);
}

TEST_F(MatchRendererTest, BackgroundFollowsTheVisibleArea) {
    MatchRenderer& r = Start(Duel());
    r.Draw(Frame);
    const size_t small = r.Background()->V.VertexCount();
    // Doubles the visible height and width. The next Draw has to rebuild the grid up to y = 360 at
    // least, or the larger view would show bare edges.
    _cam.OrthoHalfHeight = 360;
    r.Draw(Frame);
    EXPECT_GT(r.Background()->V.VertexCount(), small) << "more grid lines for the larger view";
    float reach = 0;
    for (const auto& p : r.Background()->V.Positions()) reach = std::max(reach, p.Y);
    EXPECT_GE(reach, 360.0f);
}

// With the source lost, Gone is only an upper limit, as the line is dropped soon after the cell
// changes its owner.
struct FailCase {
    const char* Name;
    bool LoseSource;
    float Gone;  // seconds until the line is gone
};

class MatchRendererFailTest : public MatchRendererTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(MatchRendererFailTest, RefusedLinksSnapBackAndVanish) {
    MatchRenderer& r = Start(Duel());
    r.FailRetract(CellAt(0), {-20, -80});
    r.Draw(Frame);
    ASSERT_EQ(r.FailLines().size(), 1u);
    EXPECT_GT(VerticesNear(r.Field()->V, -60, -55, 20), 0) << "dots between the finger and the cell";
    if (GetParam().LoseSource) CellAt(0).Faction = Fac::Red;
    // The Draw above already aged the line by one frame, so this stops one frame short of Gone,
    // where a line that merely ages must still be there. The three frames after it pass the limit
    // by two. A line whose source was lost is gone after these first 4 frames.
    DrawFor(GetParam().Gone - 2 * Frame);
    EXPECT_EQ(r.FailLines().size(), GetParam().LoseSource ? 0u : 1u);
    DrawFor(3 * Frame);
    EXPECT_TRUE(r.FailLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchRendererFailTest,
                         ::testing::Values(FailCase{"Ages", false, 0.2f}, FailCase{"SourceLost", true, 0.1f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MatchRendererTest, AnnouncedIntentsExpire) {
    MatchRenderer& r = Start(Duel());
    _view->AddIntent(CellAt(1), CellAt(2));
    DrawFor(0.5f);
    ASSERT_EQ(_view->Intents().size(), 1u);
    EXPECT_GT(VerticesNear(r.Field()->V, 75, 55, 25), 0) << "dashes between the cells";
    // The intent is now 1.45 s old and must still be there; at 1.55 s it must be gone. The list
    // belongs to the view, but Draw ages it, as no Frame runs here.
    DrawFor(0.95f);
    EXPECT_EQ(_view->Intents().size(), 1u);
    DrawFor(0.1f);
    EXPECT_TRUE(_view->Intents().empty());
}

TEST_F(MatchRendererTest, IntentsEndWhenThePlayerTakesTheirSource) {
    MatchRenderer& r = Start(Duel());
    _view->AddIntent(CellAt(1), CellAt(2));
    r.Draw(Frame);
    // The owner changes without an event, so Draw itself has to notice it.
    CellAt(1).Faction = Fac::Player;
    r.Draw(Frame);
    EXPECT_TRUE(_view->Intents().empty());
}

TEST_F(MatchRendererTest, FogHidesNumbersOutOfReach) {
    // The player's 10 energy reach 140 units beyond its rim.
    MatchRenderer& r = Start(Level({{-300, 0, Fac::Player, 10, 0},
                                    {-180, 0, Fac::Neutral, 10, 0},
                                    {-150, 60, Fac::Red, 20, 0},
                                    {300, 0, Fac::Red, 20, 0},
                                    {250, 120, Fac::Neutral, 10, 0}}));
    _view->World()->Mods.Fog = true;
    r.Draw(Frame);
    // With radii of 24 the second cell's rim gap is 120 - 48 = 72 and the third one's about 162 -
    // 48 = 114, both within 140. The last two cells are more than 500 units away. The player's own
    // number is shown too.
    const char* expected[] = {"10", "10", "20", "?", "?"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.Cells()[i].Label->Text.Text(), expected[i]) << "cell " << i;
    _view->World()->Mods.Fog = false;
    r.Draw(Frame);
    EXPECT_EQ(r.Cells()[3].Label->Text.Text(), "20");
}

TEST_F(MatchRendererTest, RisingNumbersPulseAndFallingOnesDoNot) {
    MatchRenderer& r = Start(Duel());
    r.Draw(Frame);
    // The fall from 30 to 20 must not pulse but sets the new base: the rise to 25 then pulses
    // although 25 is still below the 30 at the start.
    CellAt(0).Energy = 20;
    r.Draw(Frame);
    EXPECT_LE(r.Cells()[0].Pop, 0.0f);
    CellAt(0).Energy = 25;
    r.Draw(Frame);
    EXPECT_GT(r.Cells()[0].Pop, 0.0f);
    EXPECT_EQ(r.Cells()[0].Label->Text.Text(), "25");
}

TEST_F(MatchRendererTest, AnAttackedCellDentsWhenItsNumberDrops) {
    MatchRenderer& r = Start(Level({{-150, 0, Fac::Player, 12, 0}, {150, 0, Fac::Red, 140, 0}}));
    Core::World& w = *_view->World();
    ASSERT_EQ(w.CreateTentacle(CellAt(1), CellAt(0), Fac::Red), Core::CreateResult::Ok);
    Core::Tentacle* t = nullptr;
    // The tentacle is looked up again after each frame instead of being kept over it. The limit of
    // 600 frames, 10 s, ends the wait if it never attaches.
    for (int i = 0; i < 600 && (t == nullptr || t->State != Core::TState::Attached); ++i) {
        Run(Frame);
        t = w.Find(CellAt(1), CellAt(0));
    }
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->State, Core::TState::Attached);
    Run(0.1f);
    EXPECT_EQ(r.Cells()[0].Attacker, Fac::Red);
    int dents = 0;
    for (int i = 0; i < 300; ++i) {
        const int shown = static_cast<int>(CellAt(0).Energy);
        Run(Frame);
        // Compares whole numbers, as the label shows them, so a loss within the same number is no
        // hit. HitT starts again from 0 at a drop and then grows. It is not checked before the
        // first dent.
        if (static_cast<int>(CellAt(0).Energy) < shown) {
            EXPECT_LT(r.Cells()[0].HitT, 0.01f) << "the drop dents the cell at once";
            ++dents;
        } else if (dents > 0) {
            EXPECT_GT(r.Cells()[0].HitT, 0.0f);
        }
    }
    EXPECT_GE(dents, 2);
    EXPECT_EQ(r.Cells()[1].Attacker, 0);
}

TEST_F(MatchRendererTest, BurstHitsFlashAndFloatTheirEnergy) {
    MatchRenderer& r = Start(Duel());
    // The energy of 6.5 is a half and rounds to the even 6. Friendly is false, so the number
    // carries a minus. Flash, number and dent all come from the event itself, before any Draw.
    Core::Burst b(-100, 0, &CellAt(2), Fac::Player, 6.5f, 120);
    b.Friendly = false;
    _view->World()->OnBurstHit.Raise(b);
    ASSERT_EQ(r.Floaters().size(), 1u);
    EXPECT_EQ(r.Floaters()[0].Label->Text.Text(), "-6");
    EXPECT_EQ(r.Cells()[2].HitT, 0.0f);
    EXPECT_EQ(r.Flashes().size(), 1u);
}

TEST_F(MatchRendererTest, CutsThrowScaleBitsThatAgeOut) {
    MatchRenderer& r = Start(Duel());
    Core::World& w = *_view->World();
    ASSERT_EQ(w.CreateTentacle(CellAt(0), CellAt(1), Fac::Player), Core::CreateResult::Ok);
    // Lets the tentacle grow from the cell's rim at about x = -126 past x = -100, where the cut
    // crosses it from y = -50 to 50.
    Run(0.3f);
    ASSERT_EQ(w.Cut(Fac::Player, -100, -50, -100, 50), 1);
    EXPECT_EQ(r.Bits().size(), 6u);
    EXPECT_EQ(r.Flashes().size(), 1u);
    DrawFor(0.5f);
    EXPECT_TRUE(r.Bits().empty());
}

TEST_F(MatchRendererTest, LeavesNoHandlersBehind) {
    Start(Duel());
    Core::World& w = *_view->World();
    const size_t withDrawing = w.OnCapture.ListenerCount() + w.OnCut.ListenerCount();
    _renderer.reset();
    // OnCapture and OnCut may have other listeners, so only the drop is checked, one handler for
    // each. The other three events must have none left.
    EXPECT_EQ(w.OnCapture.ListenerCount() + w.OnCut.ListenerCount(), withDrawing - 2);
    EXPECT_EQ(w.OnBurstHit.ListenerCount() + w.OnClashCut.ListenerCount() + w.OnRetracted.ListenerCount(),
              0u);
    // Raises OnCapture once more; a handler left behind would now run on a destroyed renderer.
    w.Revive(CellAt(2), Fac::Player, 20, 0);
}

TEST_F(MatchRendererTest, AStalledTipBlinksRedByItsStallTime) {
    MatchRenderer& r = Start(Duel());
    Core::World& w = *_view->World();
    ASSERT_EQ(w.CreateTentacle(CellAt(0), CellAt(1), Fac::Player), Core::CreateResult::Ok);
    Run(0.3f);
    Core::Tentacle* t = w.Find(CellAt(0), CellAt(1));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->State, Core::TState::Extend);
    ASSERT_GT(t->Len, 5.0f);
    const Core::V2 tip = t->PointAt(t->Len);
    // The tentacle is the player's and the red cell is far from its tip, so discs of this colour
    // near the tip come from the blinking. The alpha is left out of the comparison.
    const uint32_t red = Rgb(Theme::FactionColors[Fac::Red]);
    struct Case {
        float Stall;
        bool Red;
    };
    // 0.08 s on, 0.08 s off from the moment the tentacle ran short.
    for (const Case& c : {Case{0, false}, Case{0.04f, true}, Case{0.12f, false}, Case{0.2f, true}}) {
        // Set by hand and followed by Draw alone, so neither the tip nor the stall time moves on.
        // 0.04 falls into the first lit span, 0.12 into the dark one after it and 0.2 into the lit
        // one from 0.16 to 0.24; at 0 the tentacle is not short at all.
        t->Stall = c.Stall;
        r.Draw(Frame);
        const int redTip = VerticesWhere(r.Field()->V, tip.X, tip.Y, 24, [&](uint32_t col, const auto& u0) {
            return Rgb(col) == red && IsType(u0, VectorMesh::TDisc);
        });
        EXPECT_EQ(redTip > 0, c.Red) << "stalled for " << c.Stall << " s";
    }
}

TEST_F(MatchRendererTest, TwoClashingTentaclesShowOneMeetingPoint) {
    MatchRenderer& r = Start(Duel());
    Core::World& w = *_view->World();
    ASSERT_EQ(w.CreateTentacle(CellAt(0), CellAt(1), Fac::Player), Core::CreateResult::Ok);
    ASSERT_EQ(w.CreateTentacle(CellAt(1), CellAt(0), Fac::Red), Core::CreateResult::Ok);
    Core::Tentacle* mine = nullptr;
    // The tentacles must grow towards each other before they clash; 900 frames, 15 s, limit the
    // wait.
    for (int i = 0; i < 900 && (mine == nullptr || mine->State != Core::TState::Clash); ++i) {
        Run(Frame);
        mine = w.Find(CellAt(0), CellAt(1));
    }
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->State, Core::TState::Clash);
    r.Draw(Frame);
    const Core::V2 meet = mine->PointAt(mine->Len);
    // The white core of the meeting point is one quad, however many sides the clash has.
    const int cores = VerticesWhere(r.Field()->V, meet.X, meet.Y, 40, [](uint32_t col, const auto& u0) {
        return col == Theme::White && IsType(u0, VectorMesh::TDisc) && u0.W == 2.5f;
    });
    // One quad has four vertices. A core drawn once for each tentacle would give 8.
    EXPECT_EQ(cores, 4);
}

struct PreviewCase {
    const char* Name;
    bool SlotsFull;
};

class MatchRendererPreviewTest : public MatchRendererTest,
                                 public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(MatchRendererPreviewTest, ARefusedPreviewIsRedAndStandsStill) {
    MatchRenderer& r = Start(Duel());
    // A tier-0 cell keeps one tentacle out.
    if (GetParam().SlotsFull) {
        ASSERT_EQ(_view->World()->CreateTentacle(CellAt(0), CellAt(1), Fac::Player), Core::CreateResult::Ok);
    }
    _view->Began(1, Screen(-150, 0));
    _view->Frame(Frame);
    _view->Moved(1, Screen(-60, 60));
    _view->Frame(Frame);
    _view->Moved(1, Screen(-20, 100));
    r.Draw(Frame);
    // Above the existing tentacle: only the preview's scales can move while the clock stands still.
    const std::vector<Platform::Vec3> before = SpritesAbove(30);
    // The scales march by the time given to Draw, not by the view's clock, so two draws in a row
    // are enough to tell marching from standing still.
    r.Draw(Frame);
    const std::vector<Platform::Vec3> after = SpritesAbove(30);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    bool moved = false;
    for (size_t i = 0; i < before.size(); ++i)
        moved = moved || before[i].X != after[i].X || before[i].Y != after[i].Y;
    EXPECT_EQ(moved, !GetParam().SlotsFull) << "the scales march only towards an allowed target";
    const Core::Cell& target = CellAt(2);
    const int redRing =
        VerticesWhere(r.Field()->V, target.X, target.Y, 100, [](uint32_t col, const auto& u0) {
            return Rgb(col) == Rgb(Theme::FactionColors[Fac::Red]) && IsType(u0, VectorMesh::TRing);
        });
    EXPECT_EQ(redRing > 0, GetParam().SlotsFull);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchRendererPreviewTest,
                         ::testing::Values(PreviewCase{"Allowed", false}, PreviewCase{"NoSlot", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MatchRendererTest, CutScalesFlyApartAcrossTheTentacle) {
    MatchRenderer& r = Start(Duel());
    Core::World& w = *_view->World();
    ASSERT_EQ(w.CreateTentacle(CellAt(0), CellAt(1), Fac::Player), Core::CreateResult::Ok);
    Run(0.3f);
    // Read before the cut, while the tentacle is sure to be found.
    const Core::V2 dir = w.Find(CellAt(0), CellAt(1))->Dir();
    ASSERT_EQ(w.Cut(Fac::Player, -100, -50, -100, 50), 1);
    const auto& bits = r.Bits();
    ASSERT_EQ(bits.size(), 6u);
    // Pairs behind the tip, ahead of it and further behind, one to each side.
    const float along[6] = {0, 0, 22.4f, 22.4f, -22.4f, -22.4f};
    for (size_t i = 0; i < 6; ++i) {
        const MatchRenderer::ScaleBit& b = bits[i];
        const float dx = b.P.X - bits[0].P.X;
        const float dy = b.P.Y - bits[0].P.Y;
        // The two products split the offset from the first bit into a part along the tentacle and
        // a part across it. Here dir is (1, 0), so bits 2 and 3 start 22.4 units further right,
        // bits 4 and 5 22.4 units further left, and all of them on the tentacle's line.
        EXPECT_NEAR(dx * dir.X + dy * dir.Y, along[i], 0.01f) << "bit " << i;
        EXPECT_NEAR(dy * dir.X - dx * dir.Y, 0, 0.01f) << "bit " << i;
        const float side = b.V.Y * dir.X - b.V.X * dir.Y;
        const float ahead = b.V.X * dir.X + b.V.Y * dir.Y;
        // Even bits fly to the left of the tentacle's direction and odd ones to the right, so the
        // sign is turned for the odd ones before the lower limit is checked.
        EXPECT_GE(i % 2 == 0 ? side : -side, 40.0f) << "bit " << i;
        EXPECT_LE(std::fabs(side), 110.0f);
        EXPECT_LE(std::fabs(ahead), 50.0f);
        EXPECT_NEAR(b.Rot, std::atan2(dir.Y, dir.X), 1e-5f);
        EXPECT_EQ(b.Key, CellAtlas::Key(Fac::Player));
        EXPECT_EQ(b.C, Theme::White);
    }
}

TEST_F(MatchRendererTest, ClashCutsSplitTheirColoursBetweenBothSides) {
    MatchRenderer& r = Start(Duel());
    _view->World()->OnClashCut.Raise(10, 20, 3, Fac::Player, Fac::Red);
    const uint32_t player = Theme::FactionColor(Fac::Player, 0);
    const uint32_t red = Theme::FactionColor(Fac::Red, 0);
    ASSERT_EQ(r.Sparks().size(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        const MatchRenderer::Spark& s = r.Sparks()[i];
        EXPECT_EQ(s.C, i % 2 == 0 ? player : red) << "spark " << i;
        const float speed = std::hypot(s.V.X, s.V.Y);
        EXPECT_GE(speed, 60.0f);
        EXPECT_LE(speed, 200.0f);
    }
    // Each side loses the amount: the right-hand number in the first faction's colour.
    ASSERT_EQ(r.Floaters().size(), 2u);
    struct Expect {
        float X;
        uint32_t Colour;
    };
    // The event is at (10, 20): the numbers stand 14 to either side of it and 16 above, at x = -4
    // and 24 and at y = 36.
    const Expect expected[2] = {{10 - 14, red}, {10 + 14, player}};
    for (size_t i = 0; i < 2; ++i) {
        const MatchRenderer::Floater& f = r.Floaters()[i];
        EXPECT_FLOAT_EQ(f.P.X, expected[i].X);
        EXPECT_FLOAT_EQ(f.P.Y, 36);
        EXPECT_NEAR(f.Label->Color.X, Theme::R(expected[i].Colour) / 255.0f, 1e-4f) << "floater " << i;
        EXPECT_NEAR(f.Label->Color.Y, Theme::G(expected[i].Colour) / 255.0f, 1e-4f) << "floater " << i;
        EXPECT_EQ(f.Label->Text.Text(), "-3");
    }
}

TEST_F(MatchRendererTest, MotesAndMiniCellsFollowTheLevelName) {
    // The neutral cells with 5, 5.5 and 3 energy count as small and get looks 1, 2 and 1 in the
    // order of the list. The one with 10 has too much energy and the one with 4 is capped; neither
    // uses up a turn.
    Core::LevelDef level = Level({{-300, 0, Fac::Player, 30, 0},
                                  {-100, 0, Fac::Neutral, 5, 0},
                                  {0, 0, Fac::Neutral, 10, 0},
                                  {100, 0, Fac::Neutral, 5.5f, 0},
                                  {200, 0, Fac::Neutral, 4, 20},
                                  {0, 120, Fac::Neutral, 3, 0},
                                  {300, 0, Fac::Red, 30, 0}});
    MatchRenderer& first = Start(level);
    // A copy, because the next Start destroys this renderer and its values are still needed for
    // the comparison.
    const std::vector<MatchRenderer::Mote> motes = first.Motes();
    ASSERT_EQ(motes.size(), 110u);
    for (const MatchRenderer::Mote& m : motes) {
        EXPECT_GE(m.R, MatchRenderer::K);
        EXPECT_LT(m.R, 3 * MatchRenderer::K);
        EXPECT_GE(m.A, 30);
        EXPECT_LE(m.A, 89);
        EXPECT_LE(std::fabs(m.V.X), 4.0f);
        EXPECT_LE(std::fabs(m.V.Y), 4.0f);
    }
    // Small neutral cells (not capped cells) take the two small looks in turn.
    const int minis[7] = {0, 1, 0, 2, 0, 1, 0};
    std::vector<float> phases;
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(first.Cells()[i].Mini, minis[i]) << "cell " << i;
        phases.push_back(first.Cells()[i].Phase);
    }

    // Start() replaces the renderer: `first` is gone from here on.
    MatchRenderer& again = Start(level);
    for (size_t i = 0; i < motes.size(); ++i) {
        EXPECT_EQ(again.Motes()[i].P.X, motes[i].P.X);
        EXPECT_EQ(again.Motes()[i].A, motes[i].A);
    }
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(again.Cells()[i].Phase, phases[i]);
    // Only the name changes, so a different first mote shows that the scatter depends on the name
    // and not just on the cells.
    level.Name = "another level";
    MatchRenderer& other = Start(level);
    EXPECT_NE(other.Motes()[0].P.X, motes[0].P.X);

    // A small cell taken by a faction keeps its owner's full look from then on.
    _view->World()->Revive(CellAt(1), Fac::Player, 20, 0);
    other.Draw(Frame);
    EXPECT_EQ(other.Cells()[1].Mini, 0);
}

TEST_F(MatchRendererTest, TheShieldBlinksThroughItsLastTwoSeconds) {
    MatchRenderer& r = Start(Duel());
    struct Case {
        float Shield;
        float Alpha;  // of the shield's bright arcs, 0 for none
    };
    // At 5 s the arcs are steady. Below two seconds they switch between full alpha, as at 1.4, and
    // 0.35 of it, about 0.33, as at 1.25 and 0.1. The view's clock stands still, so the phase
    // comes from the remaining shield time alone.
    for (const Case& c : {Case{5, 0.95f}, Case{1.4f, 0.95f}, Case{1.25f, 0.95f * 0.35f},
                          Case{0.1f, 0.95f * 0.35f}, Case{0, 0}}) {
        CellAt(0).Shield = c.Shield;
        r.Draw(Frame);
        int arcs = 0;
        // Called to visit the vertices and not for its count: the predicate picks out the arcs by
        // type and glow and checks the alpha of each one.
        VerticesWhere(r.Field()->V, CellAt(0).X, CellAt(0).Y, 120, [&](uint32_t col, const auto& u0) {
            if (!IsType(u0, VectorMesh::TArc) || u0.W != 0.6f) return false;
            ++arcs;
            EXPECT_NEAR(Theme::Alpha(col) / 255.0f, c.Alpha, 0.01f) << "shield " << c.Shield;
            return true;
        });
        EXPECT_EQ(arcs > 0, c.Alpha > 0) << "shield " << c.Shield;
    }
}

TEST_F(MatchRendererTest, FrozenOpponentsWearIce) {
    Core::LevelDef level = Duel();
    // Duel() names no AI, and the test needs one for red that it can freeze.
    level.AI = {Core::AIDef(Fac::Red, 0)};
    MatchRenderer& r = Start(level);
    const uint32_t ice = Rgb(PackRgba(0x8C, 0xE1, 0xFF));
    auto iceNear = [&](const Core::Cell& c) {
        return VerticesWhere(r.Field()->V, c.X, c.Y, 80, [&](uint32_t col, const auto& u0) {
            return Rgb(col) == ice && IsType(u0, VectorMesh::TRing);
        });
    };
    r.Draw(Frame);
    EXPECT_EQ(iceNear(CellAt(1)), 0);
    // Set on the AI and not on a cell, so Draw has to find out which cells that AI plays. No Frame
    // runs, so the second is not used up before the check.
    _view->AIs()[0]->FrozenFor = 1;
    r.Draw(Frame);
    EXPECT_GT(iceNear(CellAt(1)), 0);
    EXPECT_EQ(iceNear(CellAt(0)), 0) << "the player's cells are never frozen";
    EXPECT_EQ(iceNear(CellAt(2)), 0);
}

}  // namespace
}  // namespace Ovalisk::Game
