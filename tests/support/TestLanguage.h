#pragma once
// A window test in a language of the reader's: the registration names the
// program's catalogues in LPT_TEST_CATALOGUES and the language in LANG/LANGUAGE,
// and TestMain loads them as the program's main does. Without LPT_TEST_CATALOGUES
// nothing is loaded and every text is the source's.
#include "Language.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <vector>

namespace testlang {

inline language::Choice& current()
{
    static language::Choice choice = language::Choice::Source;
    return choice;
}

// Loads platform, toolkit, lpt and the catalogues LPT_TEST_CATALOGUES names
// (comma-separated) into the application; returns the language they are in.
inline language::Choice LoadForTest(QCoreApplication& app)
{
    const QByteArray names = qgetenv("LPT_TEST_CATALOGUES");
    if (names.isEmpty()) return current() = language::Choice::Source;
    const QList<QByteArray> named = names.split(',');
    std::vector<const char*> catalogues{"platform", "toolkit", "lpt"};
    for (const QByteArray& name : named)
        if (!name.isEmpty()) catalogues.push_back(name.constData());
    current() = language::Load(catalogues);
    language::InstallInto(app);
    return current();
}

// The language the test's texts are in: Source when no catalogue was asked for.
inline language::Choice Current() { return current(); }

// The text as the running language shows it: `source` in the source's language or
// in English, `russian` in Russian.
inline QString Says(const char* source, const char* russian)
{
    return QString::fromUtf8(current() == language::Choice::Russian ? russian : source);
}

// The toolkit's error texts, as its box shows them (with the full stop).
inline QString NotAnInteger(const QString& text)
{
    return Says("'%1' is not a valid integer value.", "«%1» не является целым числом.").arg(text);
}
inline QString DivisionByZero()
{
    return Says("Floating point division by zero.", "Деление на ноль в вычислении с плавающей точкой.");
}
inline QString InvalidOperation()
{
    return Says("Invalid floating point operation.", "Недопустимая операция с плавающей точкой.");
}
inline QString ResourceNotFound(const QString& name)
{
    return Says("Resource %1 not found.", "Ресурс %1 не найден.").arg(name);
}

inline bool HasCyrillic(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F) return true;
    return false;
}

} // namespace testlang
