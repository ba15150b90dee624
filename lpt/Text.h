#pragma once
// A sentence for a person, kept as its English source with %1..%9 where it names
// something, and what it names. The C library shows it in English; the programs
// and tools show it in the reader's language, translated whole, so a translator
// can reorder the sentence (translations/lpt_*.ts, context "lpt"). A source is
// marked QT_TRANSLATE_NOOP("lpt", "...") where it is written, for lupdate
// (QT_TRANSLATE_N_NOOP for one with %n).
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
// A source with %n whose catalogue entry has plural forms.
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x
#endif

namespace lpt {

class Text;

// What a placeholder stands for: a name or number as it is, or a sentence of its
// own, translated with the one around it.
class TextArg {
public:
    TextArg(std::string plain) : plain_(std::move(plain)) {}
    TextArg(const char* plain) : plain_(plain) {}
    TextArg(const Text& text);
    const std::string& Plain() const { return plain_; }
    const Text* Nested() const { return nested_.get(); }

private:
    std::string plain_;
    std::shared_ptr<const Text> nested_;
};

class Text {
public:
    Text() = default;
    // `source` must outlive the text: a string literal marked for translation.
    explicit Text(const char* source, std::initializer_list<TextArg> args = {}, int count = -1)
        : source_(source), args_(args), count_(count) {}
    // The same with arguments gathered at run time.
    static Text WithArgs(const char* source, std::vector<TextArg> args, int count = -1);
    // A text that is already what a person reads (a system's own message).
    static Text Verbatim(std::string text);

    const char* Source() const { return source_; }
    const std::vector<TextArg>& Args() const { return args_; }
    int Count() const { return count_; } // picks the plural form, and replaces %n; -1 for none
    bool Empty() const { return isVerbatim_ ? verbatim_.empty() : !source_ || !*source_; }

    // `translate(source, count)` gives the sentence in the reader's language.
    using Translator = std::function<std::string(const char* source, int count)>;
    std::string Render(const Translator& translate) const;
    std::string English() const;

private:
    const char* source_ = "";
    std::vector<TextArg> args_;
    int count_ = -1;
    std::string verbatim_;
    bool isVerbatim_ = false;
};

// %1..%9 in `pattern` replaced by `args`, in one pass (an argument's own "%2" is
// left as it is); %n by `count` when it is not -1.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args = {}, int count = -1);

// A failed system call as the system says it: "open(/dev/parport0): Permission denied".
Text SystemError(const std::string& call, int err);

// The language the port layer's own lines on standard error are in: English until
// a program sets its reader's (a library's stay English).
void SetReaderTranslator(Text::Translator translate);
std::string ForReader(const Text& text);
// "LPT port: " and the sentence, on standard error in the reader's language.
void Notice(const Text& text);

} // namespace lpt
