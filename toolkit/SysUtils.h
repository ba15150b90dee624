#pragma once
// Whole-number entry, rounding and the exceptions an event handler may raise.
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class EConvertError : public Exception { using Exception::Exception; };
class EZeroDivide : public Exception { using Exception::Exception; };
class EInvalidOp : public Exception { using Exception::Exception; };
class EResNotFound : public Exception { using Exception::Exception; };

// Reads an edit box's text as a 32-bit signed integer by the rule of ParseWholeNumber
// (platform/WholeNumber.h): leading spaces, one sign, then decimal digits or a $, x, X,
// 0x, 0X prefix with up to eight significant hex digits; nothing may follow. Raises
// EConvertError naming the text otherwise.
int StrToInt(const QString& text);
QString IntToStr(long long value);

// Floating-point division that raises instead of producing inf or NaN.
double FloatDivide(double numerator, double denominator);

// Nearest integer, halves to the even neighbour; EInvalidOp when out of range.
long long Round(double value);
