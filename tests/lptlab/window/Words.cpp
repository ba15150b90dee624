/*
 * Puts one language's catalogues into the running Qt application and reads back the words a widget
 * tree holds. InLanguage installs its translators when built and takes them out when destroyed, so
 * text meant to be in that language has to be looked up while it lives. TextsOf flattens a tree
 * into a list of strings, and EnglishWordsIn takes one such string, blanks out what may stay in
 * Latin letters and returns what is left. HasCyrillic is the opposite check, for a text that
 * should have been translated.
 */
#include "Words.h"

#include "Language.h"
#include "PortPins.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextDocumentFragment>

namespace words {

// Qt searches the translator installed last first, so Qt's own catalogue goes in ahead of the
// suite's, and the suite's wording wins where both translate the same text.
InLanguage::InLanguage(const char* suffix)
{
    const QString folder = QString::fromStdString(language::CatalogueFolder());
    QStringList files;
    if (QLatin1String(suffix) == QLatin1String("ru"))
        files << QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    for (const char* name : {"platform", "lpt", "lptlab"})
        files << QStringLiteral("%1/%2_%3.qm").arg(folder, QLatin1String(name), QLatin1String(suffix));
    for (const QString& file : files) {
        auto t = std::make_unique<QTranslator>();
        // A catalogue that is not found or does not load is passed over without an error; its
        // absence from Loaded() is the sole sign.
        if (!t->load(file)) continue;
        QCoreApplication::installTranslator(t.get());
        loaded_ << file.section('/', -1);
        // The application holds the raw pointer; moving the unique_ptr, or the vector growing,
        // leaves the translator itself where it was.
        translators_.push_back(std::move(t));
    }
}

InLanguage::~InLanguage()
{
    for (auto& t : translators_) QCoreApplication::removeTranslator(t.get());
}

namespace {
void actionsOf(const QList<QAction*>& actions, QStringList& out)
{
    for (const QAction* a : actions) {
        out << a->text() << a->toolTip();
        if (a->menu()) actionsOf(a->menu()->actions(), out);
    }
}

// Markup is parsed away so that tag and attribute names are not taken for English words:
// "<b>Пуск</b>" becomes "Пуск".
QString plain(const QString& text)
{
    return text.contains('<') ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}
} // namespace

QStringList TextsOf(const QWidget& top)
{
    QStringList out{top.windowTitle()};
    QList<const QWidget*> all{&top};
    for (const QWidget* w : top.findChildren<QWidget*>()) all << w;
    for (const QWidget* w : all) {
        out << plain(w->toolTip()) << w->statusTip() << w->whatsThis();
        actionsOf(w->actions(), out);
        if (auto* l = qobject_cast<const QLabel*>(w)) out << plain(l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) out << b->text();
        if (auto* b = qobject_cast<const QPushButton*>(w); b && b->menu()) actionsOf(b->menu()->actions(), out);
        if (auto* c = qobject_cast<const QComboBox*>(w))
            for (int k = 0; k < c->count(); ++k) out << c->itemText(k);
        if (auto* e = qobject_cast<const QLineEdit*>(w)) out << e->placeholderText();
        // Prefix and suffix belong to the two concrete spin boxes and not to their common base,
        // hence a cast for each.
        if (auto* s = qobject_cast<const QSpinBox*>(w)) out << s->prefix() << s->suffix() << s->specialValueText();
        if (auto* s = qobject_cast<const QDoubleSpinBox*>(w)) out << s->prefix() << s->suffix() << s->specialValueText();
    }
    out.removeAll(QString());
    return out;
}

const QStringList SiUnits{"ns", "s", "ms", "Hz", "kHz", "MHz"};

QStringList EnglishWordsIn(QString text, const QStringList& names, const QStringList& kept)
{
    // Names go in the order given, as plain substrings: with "Lab" ahead of "LabPort", "LabPort"
    // would leave "Port" to be reported. The space put in keeps the neighbours from joining into a
    // new word.
    for (const QString& n : names)
        if (!n.isEmpty()) text.replace(n, QStringLiteral(" "));
    text.replace(QStringLiteral("Δt"), QStringLiteral(" ")); // a symbol, as σ is
    // File names and patterns, what a file's messages quote of it, and VCD's own notation.
    static const QRegularExpression Kept(QStringLiteral("[\\w/.*-]*\\.(vcd|png|lptlab|gtkw)\\b|'[^']*'|\\[n\\]|\\[m:n\\]"));
    text.replace(Kept, QStringLiteral(" "));
    static const QStringList Names = [] {
        QStringList k{"GND", "D", "S", "C", "A", "B", "T", "N", "R", "F", "K", "x", "F3", "Ctrl", "Shift", "Home", "End",
                      "VCD", "PNG", "FIFO", "GTKWave", "lptlab", "lptwire", "lptsim", "stepdrive", "pulsegen",
                      // the VCD format's own units, as its files write them
                      "s", "ms", "us", "ns", "ps", "fs"};
        for (int line = 0; line < lpt::LineCount; ++line) k << QString::fromLatin1(lpt::Info(lpt::LineAt(line)).name);
        return k;
    }();
    static const QRegularExpression Word(QStringLiteral("\\$?[A-Za-z0-9_]+"));
    // Whole words only: 0x5A, D0, $var, M12, 10ns and 01x pass. An English word in capitals made
    // of A to F alone, such as BAD, passes as hexadecimal too.
    static const QRegularExpression Name(QStringLiteral(
        "^(0x[0-9A-F]+|[0-9A-F]+|\\$[a-z]+|M\\d+|\\d+(s|ms|us|ns|ps|fs)|[0-9x]+)$"));
    QStringList english;
    for (auto it = Word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (!w.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) continue;
        if (Names.contains(w) || kept.contains(w) || Name.match(w).hasMatch()) continue;
        english << w;
    }
    return english;
}

bool HasCyrillic(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

} // namespace words
