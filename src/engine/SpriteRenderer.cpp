/*
 * Submits one quad at no offset from its object; a sprite's size wins over the field.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "engine/Sprite.h"

namespace eng {

void SpriteRenderer::Draw(Painter& painter) {
  painter.Quad(*gameObject(), {0, 0}, sprite != nullptr ? sprite->size : size, sprite, color);
}

}  // namespace eng
