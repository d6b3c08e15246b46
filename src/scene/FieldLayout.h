#pragma once
// Where the field's two columns stand, for the builders that keep clear of them: labels over
// the field sit between the columns' inner edges.
namespace sw {

struct FieldLayout {
  // Centre of each column, from the screen's centre line.
  static constexpr float kColumnX = 2.3f;
  // Columns stand 0.2 inside the screen edge; a block this wide shows about 0.75 of itself,
  // the rest runs off the screen.
  static constexpr float kBlockWidth = 1.1f;
  // The inner edge of either column; the free lane between them is twice this wide.
  static constexpr float kInnerEdge = kColumnX - kBlockWidth / 2;
};

}  // namespace sw
