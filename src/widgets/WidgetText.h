#pragma once

namespace vlmr
{
// Widget texts keep this height however small the editor is drawn, so that they never vanish.
inline constexpr float min_font_height = 2.0f;
// The most lines a widget's own text is fitted into.
inline constexpr int max_text_lines = 10;
} // namespace vlmr
