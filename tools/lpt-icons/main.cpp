// lpt-icons: writes the suite's program icons into a hicolor icon tree:
//   lpt-icons <folder>
// gives <folder>/scalable/apps/NAME.svg and <folder>/{48x48,256x256}/apps/NAME.png.
#include "Render.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString& what)
{
    std::fprintf(stderr, "lpt-icons: %s\n", qPrintable(what));
    return 1;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    // argc counts the program's own name, so 2 means exactly one folder.
    if (argc != 2) return fail("usage: lpt-icons <folder>");
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const int sizes[] = {48, 256};
    QStringList folders{QStringLiteral("scalable/apps")};
    for (int px : sizes) folders << QStringLiteral("%1x%1/apps").arg(px);
    // Folders come first because saving a file does not create its folder. mkpath also makes
    // missing parents and succeeds on existing ones, so a tree can be written again.
    for (const QString& sub : folders)
        if (!root.mkpath(sub)) return fail("cannot make " + root.filePath(sub));

    // The first failure ends the run with status 1; files already written stay.
    for (const icons::Icon& icon : icons::SuiteIcons()) {
        const QString svg = root.filePath("scalable/apps/" + icon.name + ".svg");
        if (!writeText(svg, icons::ToSvg(icon))) return fail("cannot write " + svg);
        for (int px : sizes) {
            // Both %1 marks take the size: 48 and orvela give 48x48/apps/orvela.png.
            const QString png = root.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(px).arg(icon.name));
            if (!icons::Paint(icon, px).save(png, "PNG")) return fail("cannot write " + png);
        }
    }
    return 0;
}
