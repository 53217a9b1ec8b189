/*
 * Builds a card with visual components, a button and two children, copies it with NodeCopy::Copy
 * and compares the result with the values set on the source. Layout, look, children and active
 * state must carry over, while the button must not. The last checks change the source after
 * copying and pass a null source.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIImage.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/ImageInfo.h"
#include "ui/NodeCopy.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {
namespace {

using Platform::Node;
using Platform::UIRect;

TEST(NodeCopyTest, CopiesPicturesNotBehaviours) {
    Platform::Scene scene;
    Node* root = scene.CreateNode("Root")->AddComponent<UIRect>()->GetNode();
    UIRect* card = UIFactory::Rect(root, "Card", {300, 120}, {10, 20});
    card->GetNode()->LocalRotation = 15;
    card->GetNode()->AddComponent<Platform::UICanvasGroup>()->Alpha = 0.5f;
    card->GetNode()->AddComponent<Platform::UIClip>();
    auto* box = card->GetNode()->AddComponent<DesignBox>();
    box->HasFill = true;
    // Four different radii, so that a copy which mixed up the corners would fail.
    box->Radius = {1, 2, 3, 4};
    box->Shadows.push_back({1, {1, 0, 0, 1}, {2, 3}, 4, 5});
    DesignButton::Make(card->GetNode(), [] {});
    Node* art = UIFactory::Rect(card->GetNode(), "Art", {64, 64}, {0, 0})->GetNode();
    art->AddComponent<Platform::UIImage>()->SetSprite({nullptr, {24, 24, 24, 24}, 50});
    art->AddComponent<ImageInfo>()->Avg = {0.1f, 0.2f, 0.3f, 1};
    Node* label = UIFactory::Rect(card->GetNode(), "Text", {200, 40}, {0, -30})->GetNode();
    auto* text = label->AddComponent<Platform::UIText>();
    text->SetText("第一关");
    text->SetFontSize(28);
    // An inactive child must still be copied, and must stay inactive in the copy.
    label->SetActive(false);

    // The copy goes under the same root as the card and keeps its name, so it is reached through
    // the returned pointer, not by a lookup from the root.
    Node* copy = NodeCopy::Copy(card->GetNode(), root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Card");
    EXPECT_EQ(copy->LocalRotation, 15);
    EXPECT_EQ(UIRect::Of(copy)->AnchoredPosition, (Platform::Vec2{10, 20}));
    EXPECT_EQ(copy->GetComponent<Platform::UICanvasGroup>()->Alpha, 0.5f);
    EXPECT_NE(copy->GetComponent<Platform::UIClip>(), nullptr);
    auto* boxCopy = copy->GetComponent<DesignBox>();
    ASSERT_NE(boxCopy, nullptr);
    EXPECT_TRUE(boxCopy->HasFill);
    EXPECT_EQ(boxCopy->Radius, (Platform::Vec4{1, 2, 3, 4}));
    // Stops the test here if the list is empty, since the next line reads element 0.
    ASSERT_EQ(boxCopy->Shadows.size(), 1u);
    EXPECT_EQ(boxCopy->Shadows[0].Spread, 5);
    EXPECT_EQ(copy->GetComponent<DesignButton>(), nullptr) << "behaviours stay with the original";

    Node* artCopy = copy->FindChild("Art");
    ASSERT_NE(artCopy, nullptr);
    EXPECT_EQ(artCopy->GetComponent<Platform::UIImage>()->Sprite().Border, (Platform::Vec4{24, 24, 24, 24}));
    EXPECT_EQ(artCopy->GetComponent<Platform::UIImage>()->Sprite().PixelsPerUnit, 50);
    EXPECT_EQ(artCopy->GetComponent<ImageInfo>()->Avg.Z, 0.3f);
    Node* labelCopy = copy->FindChild("Text");
    EXPECT_FALSE(labelCopy->ActiveSelf());
    EXPECT_EQ(labelCopy->GetComponent<Platform::UIText>()->Text(), "第一关");
    EXPECT_EQ(labelCopy->GetComponent<Platform::UIText>()->Settings().FontSize, 28);

    // The copy is independent of its source.
    box->Radius = {9, 9, 9, 9};
    // A box sharing its data with the source would now read 9 in every corner.
    EXPECT_EQ(boxCopy->Radius, (Platform::Vec4{1, 2, 3, 4}));
    // A null source gives null back, not an empty node under the root.
    EXPECT_EQ(NodeCopy::Copy(nullptr, root), nullptr);
}

}  // namespace
}  // namespace Ovalisk::UI
