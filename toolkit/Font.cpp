/*
 * Builds a QFont with fallback faces from a form's font, and tells when the preferred face is
 * missing.
 */
#include "Font.h"

#include <QCoreApplication>
#include <QFontInfo>

// Name is not consulted. Height -11 gives 11 pixels and 12 gives 10; 0 becomes 1, as setPixelSize
// needs a positive size.
QFont TFont::ToQFont(bool antialiased) const
{
    QFont f;
    f.setFamilies({LaidOutFace(), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    f.setStyleHint(QFont::SansSerif);
    // A positive height counts the internal leading too; about a fifth of it for these faces.
    f.setPixelSize(Height < 0 ? -Height : qMax(1, Height * 5 / 6));
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (!antialiased) f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QString TFont::MissingFaceNote()
{
    // QFontInfo names the face actually matched, so a fallback differs from the one requested.
    if (QFontInfo(TFont().ToQFont()).family() == LaidOutFace()) return {};
    return QCoreApplication::translate("toolkit", "The font %1, which this window is laid out for, is not installed, so "
                                                  "some of its texts are cut. Install the package %2: sudo apt-get "
                                                  "install %2")
        .arg(LaidOutFace(), FacePackage());
}
