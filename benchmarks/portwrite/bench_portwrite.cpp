// bench_portwrite: what one PortWrite costs on the simulated port, in
// nanoseconds per call, from one thread and from two at once (pulsegen's
// timer thread beside its window's thread), with a read and a do-nothing port
// beside it to show what the binding itself costs.
#include "CtrlBitLPT.h"
#include "sim/SimPort.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class NoPort : public lpt::PortBackend {
public:
    void Write(lpt::Register, uint8_t value) override { benchmark::DoNotOptimize(value); }
    uint8_t Read(lpt::Register) override { return 0; }
    std::string Describe() const override { return "no port"; }
};

const std::string SimName = "bench-" + std::to_string(getpid());

// Binds a port for one benchmark: the first thread binds, the others wait at the
// loop's start.
template <class Port>
void bindPort(benchmark::State& state)
{
    if (state.thread_index() != 0) return;
    if constexpr (std::is_same_v<Port, lpt::SimPort>)
        lpt::UsePort(std::make_unique<lpt::SimPort>(SimName));
    else
        lpt::UsePort(std::make_unique<Port>());
}

template <class Port>
void BM_PortWrite(benchmark::State& state)
{
    bindPort<Port>(state);
    int level = state.thread_index() & 1;
    for (auto _ : state) {
        PortWrite(DataPort, level);
        level ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PortReadSim(benchmark::State& state)
{
    bindPort<lpt::SimPort>(state);
    for (auto _ : state) benchmark::DoNotOptimize(PortRead(StatusPort));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PortWrite<lpt::SimPort>)->Name("PortWrite/sim")->Threads(1)->Threads(2)->UseRealTime();
BENCHMARK(BM_PortReadSim)->Name("PortRead/sim")->UseRealTime();
BENCHMARK(BM_PortWrite<NoPort>)->Name("PortWrite/do-nothing port")->Threads(1)->Threads(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    lpt::SimPort::Unlink(SimName);
    benchmark::RunSpecifiedBenchmarks();
    lpt::UsePort(nullptr);
    lpt::SimPort::Unlink(SimName);
    benchmark::Shutdown();
    return 0;
}
