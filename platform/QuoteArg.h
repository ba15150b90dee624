#pragma once
// A user-given argument or environment value, quoted for a message: between single
// quotes, with everything a terminal would act on instead of showing written as an
// escape, so that an error message cannot move the cursor, change colours or hide
// part of itself. Control characters become \n, \t, \r, \e or \xNN; bytes that are not
// UTF-8, the C1 controls and the characters that reorder or separate lines become \xNN
// for each of their bytes; a backslash or single quote inside is written \\ or \'.
// Printable UTF-8 (Cyrillic names, say) stays as it is.
#include <string>
#include <string_view>

std::string QuoteArg(std::string_view text);
