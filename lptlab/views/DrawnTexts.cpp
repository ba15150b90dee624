/*
 * Nests listeners: each hands back to its predecessor, so destroy newest first.
 */
#include "DrawnTexts.h"

namespace lab {

DrawnTexts* DrawnTexts::listening_ = nullptr;

DrawnTexts::DrawnTexts() : before_(listening_) { listening_ = this; }

DrawnTexts::~DrawnTexts() { listening_ = before_; }

} // namespace lab
