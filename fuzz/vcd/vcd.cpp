// A Value Change Dump from anyone, opened as lptlab opens it: read into lanes,
// its signals laid on them under their names (and those names kept in a lane
// layout and a GTKWave save file), handed to the bench's models, and drawn by
// the analyser at its finest and coarsest time bases, on the axis its header gives. A file is either refused with a message that cannot act
// on a terminal, or gives lanes lptlab can draw: edges and unknown stretches in
// time order within the file's span, and columns for every time base.
//
// Input: the file's bytes.
#include "capture/Capture.h"
#include "capture/LaneLayout.h"
#include "files/GtkwSave.h"
#include "files/VcdExport.h"
#include "capture/LaneModel.h"
#include "capture/MotorModel.h"
#include "capture/TraceColumns.h"
#include "sources/VcdFeed.h"
#include "sources/VcdFile.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
    std::abort();
}

void CheckLane(const lab::Lane& lane, uint64_t lastNs)
{
    const auto& edges = lane.Edges();
    for (size_t k = 0; k < edges.size(); ++k) {
        if (edges[k] > lastNs) Fail("an edge after the last time:", std::to_string(edges[k]));
        if (k > 0 && edges[k] < edges[k - 1]) Fail("edges out of order at", std::to_string(k));
    }
    const auto& unknown = lane.UnknownStretches();
    for (size_t k = 0; k < unknown.size(); ++k) {
        if (unknown[k].from > lastNs) Fail("an unknown stretch after the last time");
        // The binary searches over the stretches need both ends in order.
        if (k > 0 && (unknown[k].from < unknown[k - 1].from || unknown[k].to < unknown[k - 1].to))
            Fail("unknown stretches out of order at", std::to_string(k));
    }
}

// The signals on distinct lanes, as many as the lanes at most, their names fit
// for a label, and a layout and a save file that keep those names whole.
void CheckSignals(const lab::VcdTrace& trace)
{
    if (trace.fileSignals.empty() || trace.fileSignals.size() > size_t(lpt::LineCount)) Fail("signals beyond the lanes");
    std::array<bool, lpt::LineCount> used{};
    lab::LaneLayout layout;
    std::vector<lpt::Line> order;
    lab::GtkwView view{"/tmp/fuzz.vcd", "/tmp/fuzz.gtkw", {}, 0, 0, 1000, {}, {}};
    for (const lab::VcdSignal& s : trace.fileSignals) {
        if (s.lane < 0 || s.lane >= lpt::LineCount || used[s.lane] || !trace.present[s.lane]) Fail("a signal off its own lane");
        used[s.lane] = true;
        if (s.name.empty() || s.name.size() > (lab::VcdSignals::MaxShownName + 1) * (lab::VcdSignals::MaxScopeDepth + 1) + 8)
            Fail("a name beyond its bound:", std::to_string(s.name.size()));
        for (char c : s.name)
            if ((unsigned char)c < 0x20 || c == 0x7F) Fail("a control character in a lane's name");
        if (s.portLine && s.name != lpt::Info(lpt::LineAt(s.lane)).name) Fail("a port line under another name:", s.name);
        layout.SetOwnName(lpt::LineAt(s.lane), s.name, s.portLine);
        order.push_back(lpt::LineAt(s.lane));
        view.traces.push_back({lpt::Info(lpt::LineAt(s.lane)).name, s.name});
    }
    if (trace.busLines & ~lab::DataBusLines) Fail("a bus beyond the data lanes");
    layout.ShowOnly(order);
    lab::LaneLayout back = layout;
    if (!back.Load(layout.Save()) || back.Shown() != layout.Shown()) Fail("a layout that does not read back:", layout.Save());
    const lab::DumpHeader dump{1, 0, {"lpt.D0", "lpt.D1", "lpt.D2", "lpt.D3", "lpt.D4", "lpt.D5", "lpt.D6", "lpt.D7", "lpt.nStrobe",
                                      "lpt.nAutoFd", "lpt.nInit", "lpt.nSelectIn", "lpt.nError", "lpt.Select", "lpt.PaperOut",
                                      "lpt.nAck", "lpt.Busy"}};
    const std::optional<std::string> text = lab::GtkwText(view, dump);
    if (!text) Fail("no save file for a plain path");
    size_t lines = 0;
    for (char c : *text) {
        lines += c == '\n';
        if ((unsigned char)c < 0x20 && c != '\n') Fail("a control character in the save file");
    }
    if (lines != 8 + trace.fileSignals.size()) Fail("a save file of other lines than its traces:", *text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    lab::VcdTrace trace;
    try {
        trace = lab::ReadVcd(in, "fuzz.vcd");
    } catch (const lab::VcdError& e) {
        for (const char* c = e.what(); *c; ++c)
            if ((unsigned char)*c < 0x20 || *c == 0x7F) Fail("a control character in the message:", std::to_string(*c));
        return 0;
    }
    if (trace.firstNs < lab::FileZeroNs || trace.firstNs > trace.lastNs || trace.lastNs - trace.firstNs > lab::MaxSpanNs)
        Fail("times beyond the span");
    for (const lab::Lane& lane : trace.lanes) CheckLane(lane, trace.lastNs);
    CheckSignals(trace);

    // Opened as lptlab opens it: the feed hands the lanes to the models.
    lab::VcdFeed feed(std::move(trace), "fuzz.vcd");
    lab::LaneModel lanes;
    lab::MotorModel motor;
    feed.Begin(lanes, motor);
    // The window's first view, the whole record, then the finest time base at its end,
    // on the axis the header's comment gives (a dump lptlab wrote), as lptlab shows it.
    lab::Capture capture;
    std::istringstream header(std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<lab::AxisNote> axis = lab::ReadAxisNote(header);
    capture.SetFileAxis(lab::FileZeroNs, axis ? axis->startNs : 0);
    capture.View(lanes.FirstNs(), lanes.LastNs());
    for (int step = 0; step < 2; ++step) {
        capture.Update(lanes, feed.NowNs());
        lab::TraceColumns columns;
        const int count = 1000;
        columns.Update(lanes, capture.LeftNs(), double(capture.SpanNs()) / count, count, capture.Known(lanes, feed.NowNs()));
        for (int k = 0; k < lpt::LineCount; ++k)
            if (columns.Of(k).size() != size_t(count)) Fail("a lane without its columns");
        for (int64_t t : capture.GridTimes()) {
            if (t % int64_t(capture.DivisionNs()) != 0) Fail("a grid line off its division:", std::to_string(t));
            const uint64_t at = capture.AtAxis(t);
            if (at >= capture.LeftNs() && at <= capture.RightNs() && capture.AxisNs(at) != t)
                Fail("an axis time that does not come back:", std::to_string(t));
        }
        capture.SetDivision(lab::Capture::MinDivisionNs);
        capture.Pan(int64_t(capture.SpanNs() / 10));
    }
    return 0;
}
