// cairo keeps the scaled fonts that no one holds any more, each with every glyph it rendered, in
// case they are asked for again. The course's pictures are colour glyphs drawn at many sizes, so
// those fonts weigh megabytes; this lets them go once the pages that drew them are gone.
#pragma once

namespace backend {

// How many unused scaled fonts cairo keeps (its list of holdovers, the same since cairo 1.2), besides
// the one made last, which it holds on to until the next is made.
inline constexpr int kCairoIdleFonts = 256;

// Frees every scaled font that no one holds, with its glyphs. cairo has no call for this, so its
// list is pushed out by as many fonts of a face that draws nothing. Fonts still held keep their
// glyphs; a font freed here is made again when something draws with it. Call it between renders.
void releaseIdleFonts();

}  // namespace backend
