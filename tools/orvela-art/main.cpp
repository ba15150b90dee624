// orvela-art: draws the seven pictures of the moulding-machine mimic and writes
// them as 256-colour BMPs (A1.bmp ... A7.bmp) into the folder given.
//   orvela-art <folder> [--preview <folder>]
// With --preview it also writes the assembled scene, at rest and with the mould
// closed and the unit forward, as PNGs for looking at (scaled twice).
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

QString writePreview(const art::PictureSet& pictures, const QString& dir)
{
    struct View {
        const char* file;
        int mouldX, unitX;
    };
    const View views[] = {
        {"scene-rest.png", 79, 332},        // mould open, nozzle back
        {"scene-closed.png", 133, 274},     // mould closed, nozzle forward
        {"scene-open-forward.png", 79, 274} // mould open, nozzle forward
    };
    for (const View& v : views) {
        const QImage scene = art::ComposeScene(pictures, v.mouldX, v.unitX);
        const QString path = QDir(dir).filePath(v.file);
        if (!scene.scaled(scene.size() * 2).save(path)) return QStringLiteral("write(%1) failed").arg(path);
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
        const art::PictureSpec& spec = art::Pictures[size_t(i)];
        const QString path = QDir(out).filePath(QString(spec.name) + ".bmp");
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
