// Text labels: UTF-8 text rendered with SDL2_ttf into a texture, wrapped to
// the rectangle's width and aligned in it, then drawn like any graphic.
// Depends on ui (Graphic, Canvas), resources (Font) and SDL2_ttf in the .cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

}  // namespace engine

ENGINE_ENUM(engine::TextAnchor, "upperLeft", "upperCenter", "upperRight", "middleLeft",
            "middleCenter", "middleRight", "lowerLeft", "lowerCenter", "lowerRight")

namespace engine {

// Breaks text into lines no wider than maxWidth by `measure`: at newlines,
// after spaces (dropped at the end of a line) and between Chinese, Japanese
// or Korean characters (never before closing punctuation such as "，" or
// after opening marks such as "「"). A word wider than a line is cut between
// characters. With maxWidth <= 0 only newlines break.
std::vector<std::string> wrapText(std::string_view text, float maxWidth,
                                  const std::function<float(std::string_view)>& measure);

class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic)
 public:
  std::string text;
  int fontSize = 40;  // in the canvas's reference units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::shared_ptr<Font> font;  // the default font (Latin and Chinese) when unset
  static void describe(TypeBuilder<Text>& t);

  void draw(DrawContext& ctx) override;
  // The size of the rendered lines in the rectangle's units (zero when
  // nothing renders), for fitting a rectangle to its text.
  Vec2 preferredSize();
  // The texture of the current text, rendered only when the text, size,
  // wrap width, alignment or font changed since the last call; null when
  // there is nothing to show. `color` tints it when drawn, so fading a
  // label never renders it again.
  const std::shared_ptr<Texture>& renderedTexture();

 protected:
  void awake() override;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;
    int column = 0;  // 0 left, 1 centre, 2 right
    const Font* font = nullptr;
    bool operator==(const Key&) const = default;
  };
  float pixelScale() const;
  Key currentKey() const;
  void render(const Key& key);

  Key key_;
  bool haveKey_ = false;
  std::shared_ptr<Texture> rendered_;
};

}  // namespace engine
