/*
 * Builds plates from the toolkit's sprite texture, and buttons on top of them. AddButton takes a
 * plate from AddPlate, adds a collider and a click listener, and puts an empty caption on it,
 * whose text is left to the caller.
 */
#include "ui/screens/PlainWidgets.h"

#include "platform/engine/render/Texture2D.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr float kPlateBorder = 10;

}  // namespace

Handle<UITexture> PlainWidgets::AddPlate(Handle<GameObject> parent, std::string name, Vector2 centre, Vector2 size,
                                         Color color, int depth) {
    const Handle<UITexture> plate = WexoTools::AddChild(parent, std::move(name))->AddComponent<UITexture>();
    plate->GetTransform().SetLocalPosition({centre, 0});
    plate->SetMainTexture(WexoTools::SpriteTexture());
    plate->SetSpriteType(UIBasicSprite::Type::Sliced);
    // The same border on all four sides keeps the corners in shape at any larger size.
    plate->SetBorder(Vector4(kPlateBorder));
    plate->SetDimensions(RoundToInt(size.x), RoundToInt(size.y));
    plate->SetColor(color);
    plate->SetDepth(depth);
    return plate;
}

Handle<UILabel> PlainWidgets::AddButton(Handle<GameObject> parent, Vector2 centre, Vector2 size, int depth,
                                        std::function<void()> onClick) {
    GameObject& button = AddPlate(parent, "Button", centre, size, Color::White(), depth)->GetGameObject();
    WexoTools::AddWidgetCollider(button);
    // The callback must not be empty, as calling an empty std::function throws.
    UIEventListener::Get(button)->onClick = [onClick = std::move(onClick)](Handle<GameObject>) { onClick(); };

    const Handle<UILabel> caption = UILabel::Create(button);
    caption->SetColor(Color::Black());
    caption->SetDepth(depth + 1);
    return caption;
}

}  // namespace ferro
