#pragma once
// The teacher's code: random at each start, compared in constant time, and guesses
// slowed once a few have failed: from one address after GuessesFree failures each
// further try waits twice as long as the last (up to MaxDelayNs), and after
// AllGuessesFree failures from anywhere, any address waits at least a second.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace web {

// Eight characters from an alphabet without look-alikes (no 0/O, 1/I/L), as ABCD-EFGH;
// 31^8 codes. `random` gives the bytes (the system's generator).
std::string MakeTeacherCode(const std::array<uint8_t, 16>& random);
// Whether `given` is the code; case and the dash do not matter. Its time depends on
// the lengths only, never on where the texts first differ.
bool SameCode(std::string_view code, std::string_view given);

class GuessGuard {
public:
    static constexpr int GuessesFree = 3;
    static constexpr int AllGuessesFree = 20;
    static constexpr uint64_t FirstDelayNs = 1'000'000'000;
    static constexpr uint64_t MaxDelayNs = 60'000'000'000;
    static constexpr size_t MaxAddresses = 1024;

    // Whether a try from `address` may be compared now; if not, `waitNs` says how long to wait.
    bool Allowed(const std::string& address, uint64_t nowNs, uint64_t& waitNs) const;
    void Failed(const std::string& address, uint64_t nowNs);
    void Succeeded(const std::string& address);

private:
    struct Count {
        int failures = 0;
        uint64_t nextNs = 0;
    };
    std::map<std::string, Count> byAddress_;
    int allFailures_ = 0;
    uint64_t allNextNs_ = 0;
};

} // namespace web
