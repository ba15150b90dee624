#include "Font.h"

QFont TFont::ToQFont(bool antialiased) const
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    f.setStyleHint(QFont::SansSerif);
    // A positive height counts the internal leading too; about a fifth of it for these faces.
    f.setPixelSize(Height < 0 ? -Height : qMax(1, Height * 5 / 6));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (!antialiased) f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
