/*
 * Makes the code, compares a typed one with it, and counts failures per address to say when the
 * next try may be compared. The caller asks Allowed before SameCode and reports the result with
 * Failed or Succeeded, since Allowed itself changes no count.
 */
#include "TeacherCode.h"

#include <algorithm>

namespace web {

namespace {
constexpr std::string_view Alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

std::string Normal(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '-') continue;
        out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return out;
}
} // namespace

std::string MakeTeacherCode(const std::array<uint8_t, 16>& random)
{
    std::string code;
    // Two bytes a character keep the bias below one in two thousand.
    for (int i = 0; i < 8; ++i) {
        // Bytes 0x01 0x00 make 256, and 256 % 31 = 8, the letter J.
        const unsigned v = unsigned(random[2 * i]) << 8 | random[2 * i + 1];
        code += Alphabet[v % Alphabet.size()];
        if (i == 3) code += '-';
    }
    return code;
}

bool SameCode(std::string_view code, std::string_view given)
{
    const std::string a = Normal(code), b = Normal(given);
    // Starts from the lengths, because the shorter text is read as padded with zero bytes, which
    // could otherwise equal real ones.
    unsigned diff = a.size() != b.size();
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0 && !a.empty();
}

bool GuessGuard::underAttack(uint64_t nowNs) const
{
    // The queue holds at most AllGuessesFree times, so when it is full and its front is recent,
    // all of them are.
    return slowedFailures_.size() >= size_t(AllGuessesFree) && nowNs - slowedFailures_.front() < MaxDelayNs;
}

bool GuessGuard::Allowed(const std::string& address, uint64_t nowNs, uint64_t& waitNs) const
{
    waitNs = 0;
    const auto it = byAddress_.find(address);
    if (it == byAddress_.end() || it->second.failures < GuessesFree) return true;
    uint64_t until = it->second.nextNs;
    if (underAttack(nowNs)) until = std::max(until, it->second.lastNs + MaxDelayNs);
    waitNs = nowNs < until ? until - nowNs : 0;
    return waitNs == 0;
}

void GuessGuard::Failed(const std::string& address, uint64_t nowNs)
{
    if (!byAddress_.count(address) && byAddress_.size() >= MaxAddresses) {
        // The quietest address goes; the guard on all of them still holds.
        auto oldest = std::min_element(byAddress_.begin(), byAddress_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastNs < b.second.lastNs; });
        byAddress_.erase(oldest);
    }
    Count& c = byAddress_[address];
    ++c.failures;
    c.lastNs = nowNs;
    if (c.failures >= GuessesFree) {
        // The third failure waits 1 s, the fourth 2 s, the eighth 32 s; the ninth would wait 64 s
        // and is cut to 60. Stopping at 6 keeps the shift from overflowing however many failures
        // follow.
        const int doublings = std::min(c.failures - GuessesFree, 6);
        c.nextNs = nowNs + std::min(MaxDelayNs, FirstDelayNs << doublings);
        slowedFailures_.push_back(nowNs);
        if (slowedFailures_.size() > size_t(AllGuessesFree)) slowedFailures_.pop_front();
    }
}

void GuessGuard::Succeeded(const std::string& address) { byAddress_.erase(address); }

} // namespace web
