// orvela-art: draws the seven pictures of the moulding-machine mimic and writes
// them as 256-colour BMPs (A1.bmp ... A7.bmp) into the folder given.
//   orvela-art <folder> [--preview <folder>]
// With --preview it also writes the assembled scene at rest, with the mould closed
// and the unit forward, at the end of injection and during ejection, as PNGs
// for looking at (scaled twice).
#include "Artwork.h"
#include "Bmp8.h"

#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

int fail(const QString& what)
{
    std::fprintf(stderr, "orvela-art: %s\n", qPrintable(what));
    return 1;
}

void copyFrom(QImage& onto, const QImage& from, QRect r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) onto.setPixel(x, y, from.pixel(x, y));
}

void drawOver(QImage& onto, const QImage& picture, int x, int y, bool keyed)
{
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb c = picture.pixel(px, py) | 0xFF000000u;
            if (keyed && c == 0xFFFFFFFFu) continue;
            if (onto.rect().contains(x + px, y + py)) onto.setPixel(x + px, y + py, c);
        }
}

// The ejector's strokes with a part dropping, as the program draws them, up to
// the end of `strokes` strokes.
QImage ejectPreview(const art::PictureSet& p, int strokes)
{
    const QImage background = p[art::A1].convertToFormat(QImage::Format_RGB32);
    QImage scene = art::ComposeScene(p, 79, 332);
    int ejectorX = 208, partX = 225, partY = 132, d = 1;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        for (int frame = 0; frame < 10; ++frame) {
            copyFrom(scene, background, QRect(ejectorX, 113, 11, 61));
            ejectorX += d;
            drawOver(scene, p[art::A3], ejectorX, 113, false);
            copyFrom(scene, background, QRect(partX, partY, 28, 42));
            partY += 3;
            drawOver(scene, p[art::A6], partX, partY, true);
            drawOver(scene, p[art::A5], 215, 193, true);
        }
        d = -d;
        ++partX;
    }
    return scene;
}

// The rod end pushed fully forward at the end of injection.
QImage injectPreview(const art::PictureSet& p, int mouldX, int unitX)
{
    const QImage background = p[art::A1].convertToFormat(QImage::Format_RGB32);
    QImage scene = art::ComposeScene(p, mouldX, unitX);
    for (int sx = unitX + 322; sx > unitX + 297; --sx) {
        copyFrom(scene, background, QRect(sx, 136, 27, 15));
        drawOver(scene, p[art::A7], sx - 1, 136, true);
    }
    return scene;
}

QString writePreview(const art::PictureSet& pictures, const QString& dir)
{
    struct View {
        const char* file;
        QImage scene;
    };
    const View views[] = {
        {"scene-rest.png", art::ComposeScene(pictures, 79, 332)},        // mould open, nozzle back
        {"scene-closed.png", art::ComposeScene(pictures, 133, 274)},     // mould closed, nozzle forward
        {"scene-open-forward.png", art::ComposeScene(pictures, 79, 274)}, // mould open, nozzle forward
        {"scene-injected.png", injectPreview(pictures, 133, 274)},        // end of injection
        {"scene-eject-1.png", ejectPreview(pictures, 1)},                 // first ejector stroke
        {"scene-eject-6.png", ejectPreview(pictures, 6)},                 // part in the bin
    };
    for (const View& v : views) {
        const QString path = QDir(dir).filePath(v.file);
        if (!v.scene.scaled(v.scene.size() * 2).save(path)) return QStringLiteral("write(%1) failed").arg(path);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && QString(argv[2]) == "--preview"))
        return fail("usage: orvela-art <folder> [--preview <folder>]");
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) return fail(QStringLiteral("mkdir(%1) failed").arg(out));

    const art::PictureSet pictures = art::DrawPictures();
    for (int i = 0; i < art::PictureCount; ++i) {
        const art::PictureFormat& picture = art::Pictures[size_t(i)];
        const QString path = QDir(out).filePath(QString(picture.name) + ".bmp");
        const QString error = art::WriteBmp8(pictures[size_t(i)], path);
        if (!error.isEmpty()) return fail(error);
    }
    if (argc == 4) {
        const QString dir = QString::fromLocal8Bit(argv[3]);
        if (!QDir().mkpath(dir)) return fail(QStringLiteral("mkdir(%1) failed").arg(dir));
        const QString error = writePreview(pictures, dir);
        if (!error.isEmpty()) return fail(error);
    }
    return 0;
}
