#pragma once
// A font as forms describe it: Windows pixel height (negative = character height)
// or point size, colour and style.
#include "Colors.h"

#include <QFont>
#include <QString>

enum TFontStyle : unsigned { fsNone = 0, fsBold = 1, fsItalic = 2 };

struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = -11;          // pixels; negative is the character height without leading
    TColor Color = clWindowText;
    unsigned Style = fsNone;

    void SetSize(int points) { Height = -(points * 96 + 36) / 72; } // 96 dpi, rounded
    int Size() const { return (-Height * 72 + 48) / 96; }

    // The Qt font this stands for: MS Sans Serif becomes a sans-serif face with
    // Cyrillic glyphs at the same pixel height.
    QFont ToQFont(bool antialiased = true) const;

    // The face the windows are laid out for. Their controls stand where the originals
    // put them, so a wider face (DejaVu Sans, about a tenth wider) cuts their texts.
    static QString LaidOutFace() { return QStringLiteral("Liberation Sans"); }
    static QString FacePackage() { return QStringLiteral("fonts-liberation2"); }
    // Empty when the controls get that face; else the sentence that says it is missing.
    static QString MissingFaceNote();
};
