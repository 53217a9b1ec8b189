#pragma once

// The shell fixture with touches: taps go through SDL events into the input and the canvas, so
// what a dialog covers or lets through is what a player's finger would meet.

#include <SDL.h>

#include <string>

#include "game/progress/Ads.h"
#include "platform/Input.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "tests/app/shell/AppFixture.h"

namespace Ovalisk::UI::Testing {

class TapTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Game::Ads::Reset();
        input.SetScreen(ScreenW, ScreenH, {1, 1});
        canvas->SetInput(&input);
        // A plain screen in place of the splash, which would open the menu or the consent dialog.
        StoreDialog("t_screen");
        app->OpenScreen("t_screen");
    }

    void TearDown() override {
        canvas->SetInput(nullptr);
        Game::Ads::Reset();
        AppTest::TearDown();
    }

    // A press and a release on the node's centre, a frame each. False when it cannot be tapped.
    bool Tap(Platform::Node* node) {
        Platform::UIRect* rect = Platform::UIRect::Of(node);
        if (!rect || !node->ActiveInHierarchy() || node->IsDestroyed()) return false;
        canvas->Refresh();
        const Platform::Vec2 at = canvas->CanvasToScreen(rect->CanvasCenter());
        Send(SDL_MOUSEBUTTONDOWN, at);
        Step();
        Send(SDL_MOUSEBUTTONUP, at);
        Step();
        return true;
    }

    void Back() {
        Frame(1.0f / 60, true);
        input.BeginFrame();
    }

    // The design of the topmost dialog, empty when none is open.
    std::string Top() const { return app->HasModal() ? app->Modals().back().S.Name : std::string(); }
    Platform::Node* OnTop(const std::string& name) const { return app->Modals().back().S.Find(name); }

    // A toast with this text is showing.
    bool Toasting(const std::string& text) const {
        Platform::Node* layer = app->ModalLayer();
        for (size_t i = 0; i < layer->ChildCount(); ++i) {
            Platform::Node* row = layer->Child(i)->Find("Toast · 培养液已返还");
            Platform::UIText* label = row ? DesignUI::Screen::TextOf(row->Find("Pill")) : nullptr;
            if (label && label->Text() == text && !layer->Child(i)->IsDestroyed()) return true;
        }
        return false;
    }

    // The child of the modal layer with this name, not yet destroyed.
    Platform::Node* OnModalLayer(const std::string& name) const {
        Platform::Node* layer = app->ModalLayer();
        for (size_t i = 0; i < layer->ChildCount(); ++i) {
            Platform::Node* n = layer->Child(i);
            if (n->Name() == name && !n->IsDestroyed()) return n;
        }
        return nullptr;
    }

    static std::string TextIn(Platform::Node* node, const std::string& name) {
        Platform::UIText* t = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(node, name));
        return t ? t->Text() : std::string();
    }

    Platform::Input input;

private:
    void Step() {
        Frame();
        input.BeginFrame();
    }

    void Send(Uint32 type, Platform::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.X);
        e.button.y = static_cast<Sint32>(at.Y);
        input.HandleEvent(e);
    }
};

}  // namespace Ovalisk::UI::Testing
