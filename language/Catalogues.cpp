#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace language {
namespace {

// Newest first, as QCoreApplication asks its translators.
std::vector<std::unique_ptr<QTranslator>>& loaded()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

std::string executableFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

void loadOne(const QString& file)
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(file)) loaded().insert(loaded().begin(), std::move(translator));
}

} // namespace

std::string CatalogueFolder()
{
    // /usr/bin/x reads /usr/share/lpt-suite/translations; build/bin/x reads the
    // build tree's copy at the same place relative to it.
    if (const char* dir = std::getenv("LPT_TRANSLATIONS"); dir && *dir) return dir;
    return executableFolder() + "/../share/lpt-suite/translations";
}

Choice Load(const std::vector<const char*>& catalogues)
{
    // A second Load (a test changing language) replaces the first, in the
    // application too.
    if (QCoreApplication::instance())
        for (const auto& t : loaded()) QCoreApplication::removeTranslator(t.get());
    loaded().clear();
    const Choice choice = ChooseFromEnvironment();
    if (choice == Choice::Source) return choice;
    const QString folder = QString::fromStdString(CatalogueFolder()) + QLatin1Char('/');
    const QString suffix = QLatin1Char('_') + QLatin1String(Suffix(choice)) + QLatin1String(".qm");
    if (choice == Choice::Russian)
        loadOne(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1String("/qtbase_ru.qm"));
    for (const char* name : catalogues) loadOne(folder + QLatin1String(name) + suffix);
    return choice;
}

void InstallInto(QCoreApplication&)
{
    // Installed oldest first, so that the last installed, asked first, is the
    // newest loaded, as Translate asks them.
    for (auto it = loaded().rbegin(); it != loaded().rend(); ++it) QCoreApplication::installTranslator(it->get());
}

QString Translate(const char* context, const char* source, const char* disambiguation, int n)
{
    QString text;
    for (const auto& t : loaded()) {
        text = t->translate(context, source, disambiguation, n);
        if (!text.isNull()) break;
    }
    if (text.isNull()) text = QString::fromUtf8(source);
    if (n >= 0) text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}

std::string TranslateUtf8(const char* context, const char* source, const char* disambiguation, int n)
{
    return Translate(context, source, disambiguation, n).toStdString();
}

std::function<std::string(const char*, int)> TranslatorFor(const char* context)
{
    return [context](const char* source, int count) { return TranslateUtf8(context, source, nullptr, count); };
}

} // namespace language
