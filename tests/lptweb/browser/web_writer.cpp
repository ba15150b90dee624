// Writes the data register COUNT times at about RATE writes a second (values 0, 1, 2, ...
// wrapping), as a program driving the port hard does; prints the journal's end after.
#include "sim/SimPort.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: web_writer PORTNAME COUNT RATE\n");
        return 2;
    }
    lpt::SimPort port(argv[1]);
    const long count = std::atol(argv[2]), rate = std::atol(argv[3]);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        port.Write(lpt::Register::Data, uint8_t(i));
        if (i % 100 == 99) std::this_thread::sleep_until(start + std::chrono::microseconds((i + 1) * 1'000'000 / rate));
    }
    std::printf("%llu\n", static_cast<unsigned long long>(port.JournalEnd()));
    return 0;
}
