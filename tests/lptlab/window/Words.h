#pragma once
// What the language tests read: the catalogues of one language put into the
// application for the test's lifetime, every text a widget tree shows (its
// labels, buttons, lists, fields, tips, menus and titles), and the words in a
// text that are not in the reader's language.
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

class QWidget;

namespace words {

// The suite's catalogues for `suffix` ("ru", "en") and, in Russian, Qt's own,
// installed into the application until this ends. Loaded() names those found.
class InLanguage {
public:
    explicit InLanguage(const char* suffix);
    ~InLanguage();
    QStringList Loaded() const { return loaded_; }

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QStringList loaded_;
};

// Every text `top` and the widgets in it show a person.
QStringList TextsOf(const QWidget& top);

// The words of `text` in Latin letters that are not names (pins, units kept as
// they are, file formats, programs, keys, hexadecimal values): what Russian must
// not leave in English. `names` are left out first (paths, the port's own words).
// `kept` are words left as they are besides those.
QStringList EnglishWordsIn(QString text, const QStringList& names = {}, const QStringList& kept = {});
// The SI units' symbols, which text for other programs keeps.
extern const QStringList SiUnits;
// Whether `text` has a Cyrillic letter.
bool HasCyrillic(const QString& text);

} // namespace words
