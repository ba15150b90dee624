#pragma once
// The teacher's code: random at each start, compared in constant time, and guesses
// slowed once a few have failed. Per address: after GuessesFree failures each further
// try waits twice as long as the last, from FirstDelayNs up to MaxDelayNs. And over all
// of them: while AllGuessesFree tries from such slowed addresses have failed within
// MaxDelayNs (guesses spread over many machines), each slowed address waits the whole
// MaxDelayNs after its last failure. So others' guesses never delay a code typed from
// an address with fewer than GuessesFree failures, and never hold off one with more for
// longer than MaxDelayNs after its own last try.
#include <array>
#include <cstdint>
#include <deque>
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
        uint64_t lastNs = 0; // its last failure
        uint64_t nextNs = 0;
    };
    bool underAttack(uint64_t nowNs) const;

    std::map<std::string, Count> byAddress_;
    std::deque<uint64_t> slowedFailures_; // the times of the last AllGuessesFree failures of slowed addresses
};

} // namespace web
