#include "VcdFile.h"

#include "QuoteArg.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lab {

namespace {

// A name as messages give it: as it is, unless something in it would act on a terminal.
std::string shownName(std::string_view name)
{
    const std::string quoted = QuoteArg(name);
    const bool plain = quoted.size() == name.size() + 2 && name.find_first_of(" '") == std::string_view::npos;
    return plain ? std::string(name) : quoted;
}

// Where the bytes come from: fills `into` with up to `size` bytes, 0 at the end.
using Source = std::function<size_t(char* into, size_t size)>;

// The file's words, each with its line, as VCD is a stream of words; read a
// piece at a time, so the file is never held whole.
class Words {
public:
    // No word of a dump lptlab reads comes near this; a longer one is refused
    // rather than grown without bound.
    static constexpr size_t MaxWord = 4096;

    Words(Source source, std::string name) : source_(std::move(source)), name_(std::move(name)) {}

    // The next word; while `skipping`, only its first few bytes are kept (enough
    // to tell $end), so a comment of any length costs no memory.
    std::optional<std::string> Next(bool skipping = false)
    {
        for (;;) { // the spaces before it
            if (pos_ == size_ && !refill()) return std::nullopt;
            const char c = buffer_[pos_];
            if (!space(c)) break;
            if (c == '\n') ++line_;
            ++pos_;
        }
        // Whole runs of the buffer at a time: a dump is mostly short words.
        const size_t keep = skipping ? 8 : MaxWord;
        std::string word;
        size_t length = 0;
        for (;;) {
            const size_t from = pos_;
            while (pos_ < size_ && !space(buffer_[pos_])) ++pos_;
            if (length < keep) word.append(buffer_.data() + from, std::min(pos_ - from, keep - length));
            length += pos_ - from;
            if (!skipping && length > MaxWord)
                Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "a word of more than %1 bytes: %2..."), {std::to_string(MaxWord), Quote(word.substr(0, 20))});
            if (pos_ < size_ || !refill()) return word; // a space, or the end, ends it
        }
    }
    // `what`: a sentence marked for translation, "the file ends where ... should be".
    std::string Need(const char* what)
    {
        auto w = Next();
        if (!w) Fail(what);
        return std::move(*w);
    }
    // The words up to the next $end, which is consumed; at most `keep` of them.
    std::vector<std::string> UpToEnd(std::string_view command, size_t keep = 16)
    {
        std::vector<std::string> words;
        for (;;) {
            auto w = Next();
            if (!w) Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 has no $end"), {shownName(command)});
            if (*w == "$end") return words;
            if (words.size() == keep) Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 has more than %2 words"), {shownName(command), std::to_string(keep)});
            words.push_back(std::move(*w));
        }
    }
    // Passes over the words up to the next $end, keeping none.
    void SkipToEnd(std::string_view command)
    {
        for (;;) {
            const auto w = Next(true);
            if (!w) Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 has no $end"), {shownName(command)});
            if (*w == "$end") return;
        }
    }
    // A piece of the file, as a message may quote it.
    static std::string Quote(std::string_view piece) { return QuoteArg(piece); }
    // What is wrong, said at the file's name and the line read.
    [[noreturn]] void Fail(const char* sentence, std::initializer_list<lpt::TextArg> args = {}) const
    {
        Fail(lpt::Text(sentence, args));
    }
    [[noreturn]] void Fail(const lpt::Text& what) const
    {
        throw VcdError(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "%1:%2: %3"), {name_, std::to_string(line_), what}));
    }

private:
    // As the C locale's isspace.
    static bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    // The next piece of the file into the buffer; false at its end.
    bool refill()
    {
        if (ended_) return false;
        size_ = source_(buffer_.data(), buffer_.size());
        pos_ = 0;
        ended_ = size_ == 0;
        return !ended_;
    }

    Source source_;
    std::string name_;
    std::array<char, 1 << 16> buffer_;
    size_t pos_ = 0, size_ = 0;
    bool ended_ = false;
    int line_ = 1;
};

// Nanoseconds per tick as a fraction, from "1ns", "10 us", "100ps" and the like.
struct Scale {
    uint64_t num = 1, den = 1;
};

Scale parseTimescale(const std::string& text, Words& words)
{
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    const std::string count = text.substr(0, digits), unit = text.substr(digits);
    static const std::map<std::string, Scale> Units = {{"s", {1'000'000'000, 1}}, {"ms", {1'000'000, 1}},
                                                       {"us", {1'000, 1}},         {"ns", {1, 1}},
                                                       {"ps", {1, 1'000}},         {"fs", {1, 1'000'000}}};
    const auto u = Units.find(unit);
    if ((count != "1" && count != "10" && count != "100") || u == Units.end())
        words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "timescale %1 is not 1, 10 or 100 of s, ms, us, ns, ps or fs"), {Words::Quote(text)});
    Scale s = u->second;
    s.num *= std::stoull(count);
    const uint64_t common = std::gcd(s.num, s.den);
    return {s.num / common, s.den / common};
}

// `notOne`: the sentence for what is not a number, "%1 is not ...".
uint64_t parseNumber(std::string_view digits, Words& words, const char* notOne)
{
    if (digits.empty() || digits.size() > 19 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        words.Fail(notOne, {Words::Quote(digits)});
    return std::stoull(std::string(digits));
}

char levelOf(char c)
{
    switch (c) {
    case '0': return '0';
    case '1': return '1';
    case 'x': case 'X': case 'z': case 'Z': return 'x';
    default: return 0;
    }
}

struct Change {
    uint64_t timeNs;
    char level; // '0', '1' or 'x'
};

// A lane built as its changes come. The last change at a time counts, so each
// is held until one at a later time comes (or the file ends). `startNs` is the
// trace's first time, where every lane starts.
class LaneBuilder {
public:
    // True when the change is at a new time (one more held in the lane).
    bool Add(Lane& lane, Change c, uint64_t startNs)
    {
        if (pending_ && pending_->timeNs == c.timeNs) {
            pending_->level = c.level;
            return false;
        }
        if (pending_) put(lane, *pending_, startNs);
        pending_ = c;
        return true;
    }
    void Finish(Lane& lane, uint64_t startNs)
    {
        if (pending_) put(lane, *pending_, startNs);
        pending_.reset();
        if (!started_) put(lane, {startNs, 'x'}, startNs);
    }

private:
    void put(Lane& lane, Change c, uint64_t startNs)
    {
        if (!started_) {
            started_ = true;
            // The level at the first time stamp, or unknown until the first change.
            if (c.timeNs == startNs && c.level != 'x') return lane.Start(c.level == '1');
            lane.Start(false);
            lane.Lose(startNs);
        }
        if (c.level == 'x') lane.Lose(c.timeNs);
        else lane.Set(c.timeNs, c.level == '1');
    }

    std::optional<Change> pending_;
    bool started_ = false;
};

VcdTrace readVcd(Source source, const std::string& name)
{
    Words words(std::move(source), shownName(name));
    VcdTrace trace;
    VcdSignals declared([&words](const lpt::Text& what) { words.Fail(what); });
    Scale scale;
    bool definitions = false;

    // The header: commands up to $enddefinitions.
    for (bool first = true; !definitions; first = false) {
        const auto w = words.Next();
        if (!w) words.Fail(first ? QT_TRANSLATE_NOOP("lab::VcdFile", "is empty, not a VCD") : QT_TRANSLATE_NOOP("lab::VcdFile", "the header has no $enddefinitions"));
        if ((*w)[0] != '$') {
            if (first) words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "not a VCD: it begins with %1"), {Words::Quote(w->substr(0, 20))});
            words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 where a header command should be"), {Words::Quote(*w)});
        }
        if (*w == "$timescale") {
            std::string text;
            for (const auto& a : words.UpToEnd(*w)) text += a;
            trace.timescale = text;
            scale = parseTimescale(text, words);
        } else if (*w == "$var") {
            declared.Var(words.UpToEnd(*w));
        } else if (*w == "$scope") {
            declared.Scope(words.UpToEnd(*w));
        } else if (*w == "$upscope") {
            words.SkipToEnd(*w);
            declared.Upscope();
        } else if (*w == "$enddefinitions") {
            words.SkipToEnd(*w);
            definitions = true;
        } else {
            // $date, $version and $comment tell nothing about the levels.
            words.SkipToEnd(*w);
        }
    }
    declared.Finish();
    const auto& codes = declared.Codes();
    trace.fileSignals = declared.Signals();
    for (const VcdSignal& s : trace.fileSignals) trace.present[s.lane] = true;
    trace.busLines = declared.BusLines();
    trace.busName = declared.BusName();

    // The changes, straight into the lanes, at their times as the file gives them
    // (from originNs) and FileZeroNs after the lanes' 0.
    std::array<LaneBuilder, lpt::LineCount> builders;
    uint64_t changes = 0;
    std::optional<uint64_t> now, first; // from originNs
    auto set = [&](std::string_view code, std::string_view value) {
        const auto it = codes.find(code);
        if (it == codes.end()) words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "a change of %1, which no $var names"), {Words::Quote(code)});
        if (value.empty()) words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "a vector change without its bits"));
        if (!now) now = first = 0; // values before any time stamp are those at 0
        for (const std::vector<int>& lines : it->second)
            for (size_t bit = 0; bit < lines.size(); ++bit) {
                // Bits are written most significant first; missing leading bits are
                // 0, or x and z when the first bit written is one of them.
                const char c = bit < value.size() ? value[value.size() - 1 - bit] : (value[0] == '1' ? '0' : value[0]);
                const char level = levelOf(c);
                if (!level) words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 is not a level"), {Words::Quote(value)});
                if (builders[lines[bit]].Add(trace.lanes[lines[bit]], {FileZeroNs + *now, level}, FileZeroNs + *first) && ++changes > MaxChanges)
                    words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "more than %1 changes of the file's signals, more than lptlab holds"), {std::to_string(MaxChanges)});
            }
    };
    while (const auto w = words.Next()) {
        const char c = (*w)[0];
        if (c == '#') {
            const uint64_t ticks = parseNumber(std::string_view(*w).substr(1), words, QT_TRANSLATE_NOOP("lab::VcdFile", "%1 is not a time"));
            const unsigned __int128 ns = (unsigned __int128)ticks * scale.num / scale.den;
            if (ns > UINT64_MAX) words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "time %1 is too far for nanoseconds"), {Words::Quote(*w)});
            // A dump stamped with the date (near 10^18 ns) counts from its first stamp, as
            // no one reads its times from 1970; any other from its own 0, as it says them.
            if (!now) trace.originNs = uint64_t(ns) > MaxSpanNs ? uint64_t(ns) : 0, now = first = uint64_t(ns) - trace.originNs;
            if (uint64_t(ns) < trace.originNs || uint64_t(ns) - trace.originNs < *now)
                words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "time %1 goes back"), {Words::Quote(*w)});
            if (uint64_t(ns) - trace.originNs - *first > MaxSpanNs)
                words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "time %1 lies more than 2^53 ns (about 104 days) after the first, "
                             "more than lptlab shows in one capture"),
                           {Words::Quote(*w)});
            now = uint64_t(ns) - trace.originNs;
        } else if (*w == "$dumpoff") {
            for (const auto& [code, lines] : codes) set(code, "x");
            words.SkipToEnd(*w); // the values it lists are x too
        } else if (*w == "$comment") {
            words.SkipToEnd(*w);
        } else if (*w == "$dumpvars" || *w == "$dumpall" || *w == "$dumpon" || *w == "$end") {
            // the values follow as changes
        } else if (c == 'b' || c == 'B') {
            const std::string code = words.Need(QT_TRANSLATE_NOOP("lab::VcdFile", "the file ends where a vector's code should be"));
            set(code, std::string_view(*w).substr(1));
        } else if (c == 'r' || c == 'R') {
            words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "a real value: no line of the port carries one"));
        } else if (levelOf(c) && w->size() > 1) {
            set(std::string_view(*w).substr(1), std::string_view(*w).substr(0, 1));
        } else {
            words.Fail(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 is neither a time nor a change"), {Words::Quote(*w)});
        }
    }
    trace.firstNs = FileZeroNs + first.value_or(0);
    trace.lastNs = FileZeroNs + now.value_or(0);
    for (int k = 0; k < lpt::LineCount; ++k) builders[k].Finish(trace.lanes[k], trace.firstNs);
    return trace;
}

VcdError tooLarge(const std::string& name)
{
    return VcdError(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "%1: larger than %2 GiB, more than lptlab opens"),
                              {shownName(name), std::to_string(MaxFileBytes >> 30)}));
}

// What a system call said of the file.
VcdError systemSaid(const std::string& name, int err)
{
    return VcdError(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "%1: %2"), {shownName(name), lpt::Text::Verbatim(std::strerror(err))}));
}

} // namespace

VcdTrace ReadVcd(std::istream& in, const std::string& name)
{
    uint64_t total = 0;
    return readVcd(
        [&](char* into, size_t size) -> size_t {
            in.read(into, std::streamsize(size)); // the end of the stream sets failbit, which is no fault
            if (in.bad()) throw VcdError(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "%1: could not be read"), {shownName(name)}));
            total += uint64_t(in.gcount());
            if (total > MaxFileBytes) throw tooLarge(name);
            return size_t(in.gcount());
        },
        name);
}

VcdTrace ReadVcdFile(const std::string& path)
{
    // Opened without waiting: a FIFO with no writer would block the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw systemSaid(path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw systemSaid(path, errno);
    if (S_ISDIR(st.st_mode)) throw systemSaid(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw VcdError(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "%1: not a regular file (a FIFO, a device or a socket): lptlab opens saved files only"),
                                 {shownName(path)}));
    if (uint64_t(st.st_size) > MaxFileBytes) throw tooLarge(path);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    uint64_t total = 0; // a file that grows while it is read is bounded too
    return readVcd(
        [&](char* into, size_t size) -> size_t {
            ssize_t got;
            do got = ::read(fd, into, size);
            while (got < 0 && errno == EINTR);
            if (got < 0) throw systemSaid(path, errno);
            total += uint64_t(got);
            if (total > MaxFileBytes) throw tooLarge(path);
            return size_t(got);
        },
        path);
}

} // namespace lab
