#include "SysUtils.h"

#include "WholeNumber.h"

#include <QCoreApplication>
#include <cmath>

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

int StrToInt(const QString& text)
{
    // The suite's one rule for typed numbers; any character it does not know, a
    // non-ASCII one included, leaves the UTF-8 text unparsed.
    const QByteArray utf8 = text.toUtf8();
    const auto value = ParseWholeNumber(std::string_view(utf8.constData(), utf8.size()));
    if (!value)
        throw EConvertError(QCoreApplication::translate("toolkit", "'%1' is not a valid integer value").arg(text));
    return *value;
}

QString IntToStr(long long value) { return QString::number(value); }

double FloatDivide(double numerator, double denominator)
{
    if (denominator == 0.0) {
        if (numerator == 0.0 || std::isnan(numerator))
            throw EInvalidOp(QCoreApplication::translate("toolkit", "Invalid floating point operation"));
        throw EZeroDivide(QCoreApplication::translate("toolkit", "Floating point division by zero"));
    }
    return numerator / denominator;
}

long long Round(double value)
{
    const double r = std::nearbyint(value); // default rounding mode: halves to even
    if (!std::isfinite(r) || std::fabs(r) > 9.2e18)
        throw EInvalidOp(QCoreApplication::translate("toolkit", "Invalid floating point operation"));
    return static_cast<long long>(r);
}
