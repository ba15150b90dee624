#include "SysUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

[[noreturn]] void notAnInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

qsizetype hexPrefixLength(const QString& s, qsizetype i)
{
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) return 1;
    if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) return 2;
    return 0;
}

} // namespace

int StrToInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

    if (const qsizetype prefix = hexPrefixLength(text, i)) {
        i += prefix;
        if (i == text.size()) notAnInteger(text);
        uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) notAnInteger(text);
            value = value * 16 + d;
            if (value > 0xFFFFFFFFull) notAnInteger(text); // more than eight significant digits
        }
        const int32_t pattern = static_cast<int32_t>(static_cast<uint32_t>(value));
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(pattern)) : pattern;
    }

    if (i == text.size()) notAnInteger(text);
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') notAnInteger(text);
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > 2147483648LL) notAnInteger(text);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) notAnInteger(text);
    return static_cast<int>(value);
}

QString IntToStr(long long value) { return QString::number(value); }

double FloatDivide(double numerator, double denominator)
{
    if (denominator == 0.0) {
        if (numerator == 0.0 || std::isnan(numerator))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    }
    return numerator / denominator;
}

long long Round(double value)
{
    const double r = std::nearbyint(value); // default rounding mode: halves to even
    if (!std::isfinite(r) || std::fabs(r) > 9.2e18)
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return static_cast<long long>(r);
}
