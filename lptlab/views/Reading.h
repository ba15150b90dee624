#pragma once
// What the models give, as the reader reads it: times and frequencies in the
// reader's units ("12.50 мкс" in Russian), always with a decimal point, and the
// models' sentences (lpt::Text) translated whole. Text a program may read (the
// clipboard's copy of the readout) keeps the SI symbols: Units::Symbols.
#include "Text.h"
#include "capture/Units.h"

#include <QString>
#include <initializer_list>

namespace lab {

enum class Units { Reader, Symbols };

UnitNames NamesFor(Units units);
QString TimeText(double ns, Units units = Units::Reader);
QString FrequencyText(double hz, Units units = Units::Reader);
QString AxisTimeText(int64_t ns, uint64_t divisionNs);

// `text` in the reader's language: each of its sentences, nested ones too, looked
// up in the first of `contexts` that translates it.
QString Said(const lpt::Text& text, std::initializer_list<const char*> contexts);
// What the bench's sources say (a port, lptwire, a saved file), in their contexts and the port layer's.
QString Said(const lpt::Text& text);

} // namespace lab
