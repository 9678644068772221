// Colours and the colour transform of a clip: brightness and solid tint, composed down the tree.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stage {

// A colour with straight (not premultiplied) channels in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba&) const = default;
};

// 0xRRGGBB plus an alpha in 0..1.
inline Rgba rgb(std::uint32_t hex, double alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// channel' = channel * mul + off, each channel clamped to 0..1. This is the one form behind both
// brightness and tint, so a dimmed clip inside a tinted one composes without special cases.
struct ColorTransform {
    double rMul = 1, gMul = 1, bMul = 1, aMul = 1;
    double rOff = 0, gOff = 0, bOff = 0, aOff = 0;

    // -1..1: negative darkens towards black (-0.3 shows each channel at 70 %), positive lightens
    // towards white, 0 leaves the colours as they are.
    static ColorTransform brightness(double b) {
        b = std::clamp(b, -1.0, 1.0);
        ColorTransform t;
        const double m = 1 - std::abs(b);
        t.rMul = t.gMul = t.bMul = m;
        if (b > 0) t.rOff = t.gOff = t.bOff = b;
        return t;
    }
    // Mixes every colour with `color` by `amount` (1: solid); alpha is kept.
    static ColorTransform tint(std::uint32_t color, double amount = 1) {
        amount = std::clamp(amount, 0.0, 1.0);
        const Rgba c = rgb(color);
        ColorTransform t;
        t.rMul = t.gMul = t.bMul = 1 - amount;
        t.rOff = c.r * amount;
        t.gOff = c.g * amount;
        t.bOff = c.b * amount;
        return t;
    }

    Rgba apply(Rgba c) const {
        return {std::clamp(c.r * rMul + rOff, 0.0, 1.0), std::clamp(c.g * gMul + gOff, 0.0, 1.0),
                std::clamp(c.b * bMul + bOff, 0.0, 1.0), std::clamp(c.a * aMul + aOff, 0.0, 1.0)};
    }
    // this after inner: a child's transform is applied first, then its parent's.
    ColorTransform after(const ColorTransform& inner) const {
        ColorTransform t;
        t.rMul = rMul * inner.rMul;
        t.gMul = gMul * inner.gMul;
        t.bMul = bMul * inner.bMul;
        t.aMul = aMul * inner.aMul;
        t.rOff = rMul * inner.rOff + rOff;
        t.gOff = gMul * inner.gOff + gOff;
        t.bOff = bMul * inner.bOff + bOff;
        t.aOff = aMul * inner.aOff + aOff;
        return t;
    }
    bool identity() const { return *this == ColorTransform{}; }
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace stage
