/*
 * Turns model values and sentences into QStrings, translated through Qt's catalogues. The time and
 * frequency functions pass the formatter a symbol translator from NamesFor, while Said gives
 * Render a callback that looks up each source string.
 */
#include "Reading.h"

#include <QCoreApplication>
#include <vector>

namespace lab {

UnitNames NamesFor(Units units)
{
    if (units == Units::Symbols) return {};
    return [](const char* symbol) { return QCoreApplication::translate("lab::Units", symbol).toStdString(); };
}

QString TimeText(double ns, Units units) { return QString::fromStdString(FormatTime(ns, NamesFor(units))); }

QString FrequencyText(double hz, Units units) { return QString::fromStdString(FormatFrequency(hz, NamesFor(units))); }

QString AxisTimeText(int64_t ns, uint64_t divisionNs)
{
    return QString::fromStdString(FormatAxisTime(ns, divisionNs, NamesFor(Units::Reader)));
}

QString Said(const lpt::Text& text, std::initializer_list<const char*> contexts)
{
    const std::vector<const char*> asked(contexts);
    return QString::fromStdString(text.Render([&asked](const char* source, int count) {
        const QString untranslated = QString::fromUtf8(source);
        for (const char* context : asked) {
            // translate() gives the source back when no catalogue has it.
            const QString t = QCoreApplication::translate(context, source, nullptr, count);
            // Qt fills in %n even when it finds no translation, so the comparison needs the source
            // filled in likewise: "%n bytes" with count 3 comes back as "3 bytes", equals plain,
            // and the next context is tried.
            QString plain = untranslated;
            if (count >= 0) plain.replace(QLatin1String("%n"), QString::number(count));
            if (t != plain) return t.toStdString();
        }
        return std::string(source);
    }));
}

QString Said(const lpt::Text& text)
{
    return Said(text, {"lab::JournalFeed", "lab::PortTrouble", "lab::VcdFile", "lpt"});
}

} // namespace lab
