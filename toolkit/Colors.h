/*
 * Colours are three bytes without alpha, converted to and from Qt's forms. Rgb gives an opaque
 * value, so code comparing raw pixels with it must set their alpha byte too.
 */
#pragma once
// 24-bit colours by name; the system colours are fixed to a classic light theme.
#include <QColor>
#include <cstdint>

struct TColor {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const TColor&) const = default;
    QRgb Rgb() const { return qRgb(r, g, b); }
    QColor Q() const { return QColor(r, g, b); }
    // Alpha is dropped: 0x80FF0000 comes back equal to clRed.
    static TColor FromRgb(QRgb c) { return {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))}; }
};

constexpr TColor clBlack{0, 0, 0};
constexpr TColor clWhite{255, 255, 255};
constexpr TColor clRed{255, 0, 0};
constexpr TColor clBlue{0, 0, 255};
constexpr TColor clYellow{255, 255, 0};
// This is the half-strength green; a pixel of (0, 255, 0) does not equal it.
constexpr TColor clGreen{0, 128, 0};
constexpr TColor clMaroon{128, 0, 0};
constexpr TColor clNavy{0, 0, 128};
constexpr TColor clTeal{0, 128, 128};
constexpr TColor clPurple{128, 0, 128};
constexpr TColor clGray{128, 128, 128};
constexpr TColor clSilver{192, 192, 192};
constexpr TColor clWindowText{0, 0, 0};
constexpr TColor clBtnFace{240, 240, 240};
