// Dumps other tools write, made here and now by Debian's own: sigrok-cli's demo
// device and an Icarus Verilog testbench. Each opens in the bench with its own
// signal names in its own order; the connector and the motor show only what the
// file gives of the port's lines. A missing tool fails the test: it is part of
// ./run test's packages.
#include "PrivatePort.h"
#include "RunTool.h"
#include "VcdReader.h"
#include "sources/VcdFeed.h"
#include "views/AnalyserView.h"
#include "views/Colours.h"
#include "views/ConnectorView.h"
#include "views/DrawnTexts.h"
#include "views/RegisterView.h"
#include "views/MotorView.h"
#include "window/LabWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string contents(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> shownNames(const lab::LabWindow& window)
{
    std::vector<std::string> names;
    for (lpt::Line line : window.Analyser()->Layout().Shown()) names.push_back(window.Analyser()->Layout().Name(line));
    return names;
}

template <typename T>
T* child(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>())
        if (auto* v = dynamic_cast<T*>(w)) return v;
    return nullptr;
}

// How many of a pin's pixels show it low (blue) or high (red).
std::pair<int, int> pinColours(lab::ConnectorView& connector, int pin)
{
    const QImage image = connector.grab().toImage();
    int low = 0, high = 0;
    const QPoint c = connector.PinCentre(pin);
    for (int dy = -11; dy <= 11; ++dy)
        for (int dx = -11; dx <= 11; ++dx) {
            const QColor p = image.pixelColor(c + QPoint(dx, dy));
            low += p == lab::colours::Low;
            high += p == lab::colours::High;
        }
    return {low, high};
}

struct SigrokCase {
    const char* channels;
    std::vector<std::string> names; // on the lanes, top to bottom
    bool portDump;
};

class SigrokVcd : public ::testing::TestWithParam<SigrokCase> {};

void PrintTo(const SigrokCase& c, std::ostream* os) { *os << c.channels; }

TEST_P(SigrokVcd, OpensWithItsSignalNamesAndItsEdges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("demo.vcd");
    const ToolRun r = RunTool("sigrok-cli", "sim:none",
                              {"-d", "demo", "--channels", GetParam().channels, "--samples", "1000", "-O", "vcd", "-o", file});
    ASSERT_EQ(r.exitCode, 0) << "sigrok-cli (is it installed?): " << r.err.toStdString();
    const ParsedVcd parsed = ParseVcd(contents(file));
    ASSERT_EQ(parsed.wires.size(), GetParam().names.size());

    lab::LabWindow window(lab::OpenVcdFeed(file.toStdString()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    EXPECT_EQ(shownNames(window), GetParam().names);
    for (lpt::Line line : window.Analyser()->Layout().Shown()) {
        const std::string& name = window.Analyser()->Layout().Name(line);
        // sigrok writes a line's level at 0 and at every change: all but the first are edges.
        const auto& changes = parsed.wires.at(name);
        size_t edges = 0;
        for (size_t k = 1; k < changes.size(); ++k) edges += changes[k].second != changes[k - 1].second;
        EXPECT_EQ(window.Lanes().LaneOf(line).Edges().size(), edges) << name;
        EXPECT_EQ(window.Analyser()->Layout().PortLine(line), GetParam().portDump) << name;
    }
    // Three data lines at most: the motor has no D3 to turn on, the connector no status line to show.
    lab::MotorView* motor = child<lab::MotorView>(window);
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->Figure(0), "No motor to show:");
    lab::ConnectorView* connector = window.Connector();
    for (int pin : {10, 11, 5}) { // nAck, Busy, D3: not in the file
        const auto [low, high] = pinColours(*connector, pin);
        EXPECT_EQ(low + high, 0) << "pin " << pin << " shows a level the file does not give";
    }
    const auto [low, high] = pinColours(*connector, 2); // D0, or the lane of clk
    EXPECT_EQ(low + high > 0, GetParam().portDump) << "D0's pin";
}

INSTANTIATE_TEST_SUITE_P(Channels, SigrokVcd,
                         ::testing::Values(SigrokCase{"D0,D1,D2", {"D0", "D1", "D2"}, true},
                                           SigrokCase{"D0=clk,D1=data,D2=cs", {"clk", "data", "cs"}, false}));

TEST(IcarusVcd, AHierarchicalDumpWithVectorsOpensUnderItsScopedNames)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tb.v"), vvp = dir.filePath("tb.vvp"), dump = dir.filePath("tb.vcd");
    std::ofstream(source.toStdString()) << "`timescale 1ns/1ps\n"
                                           "module counter(input clk, output reg [3:0] count);\n"
                                           "  initial count = 0;\n"
                                           "  always @(posedge clk) count <= count + 1;\n"
                                           "endmodule\n"
                                           "module tb;\n"
                                           "  reg clk = 0;\n"
                                           "  reg enable;\n"
                                           "  wire [3:0] count;\n"
                                           "  counter dut(.clk(clk), .count(count));\n"
                                           "  always #5 clk = ~clk;\n"
                                           "  initial begin\n"
                                           "    $dumpfile(\"" << dump.toStdString() << "\");\n"
                                           "    $dumpvars(0, tb);\n"
                                           "    enable = 1'bx;\n"
                                           "    #12 enable = 1;\n"
                                           "    #100 $finish;\n"
                                           "  end\n"
                                           "endmodule\n";
    const ToolRun compiled = RunTool("iverilog", "sim:none", {"-o", vvp, source});
    ASSERT_EQ(compiled.exitCode, 0) << "iverilog (is it installed?): " << compiled.err.toStdString();
    const ToolRun ran = RunTool("vvp", "sim:none", {"-n", vvp});
    ASSERT_EQ(ran.exitCode, 0) << ran.err.toStdString();

    lab::LabWindow window(lab::OpenVcdFeed(dump.toStdString()));
    std::vector<QString> drawn;
    {
        lab::DrawnTexts texts;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Tick();
        for (const lab::DrawnText& t : texts.Texts()) {
            drawn.push_back(t.text);
            // Its long names too fit the rows' labels, shortened, never cut mid-letter.
            if (t.text.startsWith("period ") && !t.box.isEmpty())
                EXPECT_LE(QFontMetricsF(t.font).horizontalAdvance(t.text), t.box.width()) << t.text.toStdString();
        }
    }
    // The counter's bits on D0-D3's lanes are no coils: the stepper row decodes
    // nothing there, and the bus row goes by the vector's name.
    for (const char* word : {"one coil", "two coils", "no coils", "→", "←"})
        for (const QString& t : drawn) EXPECT_FALSE(t.contains(QString::fromUtf8(word))) << "the stepper row reads " << t.toStdString();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), QStringLiteral("count[3:0]")), drawn.end()) << "the bus row's name";
    const std::vector<std::string> names = shownNames(window);
    // The file's order as Icarus declares it; clk and count in both scopes, told apart by them.
    std::vector<std::string> expected = {"tb.count[3]", "tb.count[2]", "tb.count[1]", "tb.count[0]", "tb.clk", "enable",
                                         "dut.clk", "dut.count[3]", "dut.count[2]", "dut.count[1]", "dut.count[0]"};
    std::vector<std::string> sortedNames = names, sortedExpected = expected;
    std::sort(sortedNames.begin(), sortedNames.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedNames, sortedExpected) << "every signal under its name";
    const lab::LaneLayout& layout = window.Analyser()->Layout();
    EXPECT_EQ(layout.BusLines(), 0x0Fu) << "the first vector read whole by the bus row";
    const auto laneNamed = [&](const std::string& name) -> const lab::Lane& {
        for (lpt::Line line : layout.Shown())
            if (layout.Name(line) == name) return window.Lanes().LaneOf(line);
        ADD_FAILURE() << "no lane " << name;
        return window.Lanes().LaneOf(lpt::Line::Busy);
    };
    // The testbench's own times on the axis: clk flips every 5 ns, count steps at its rises, enable is x until 12 ns.
    const lab::Capture& c = window.Analyser()->CaptureState();
    for (const char* clk : {"tb.clk", "dut.clk"}) {
        const auto& e = laneNamed(clk).Edges();
        ASSERT_EQ(e.size(), 22u) << clk;
        for (size_t k = 0; k < e.size(); ++k) EXPECT_EQ(c.AxisNs(e[k]), int64_t(5 * (k + 1))) << clk << " edge " << k;
    }
    for (const char* bit0 : {"tb.count[0]", "dut.count[0]"}) {
        const auto& e = laneNamed(bit0).Edges();
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(c.AxisNs(e[0]), 5);
        EXPECT_EQ(c.AxisNs(e[1]), 15);
    }
    EXPECT_EQ(c.AxisNs(laneNamed("tb.count[3]").Edges().front()), 75) << "the eighth rise: count 8";
    EXPECT_TRUE(laneNamed("enable").UnknownAt(c.AtAxis(11)));
    EXPECT_TRUE(laneNamed("enable").LevelAt(c.AtAxis(12)));
    lab::MotorView* motor = child<lab::MotorView>(window);
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->Figure(0), "No motor to show:");
    for (int pin = 1; pin <= 17; ++pin) {
        if (lpt::LineOnPin(pin) < 0) continue;
        const auto [low, high] = pinColours(*window.Connector(), pin);
        EXPECT_EQ(low + high, 0) << "pin " << pin << ": no signal of the file is the port's line";
    }
    // Nor do the registers show bits of lines the file does not have.
    lab::RegisterView* registers = child<lab::RegisterView>(window);
    ASSERT_NE(registers, nullptr);
    const QImage lamps = registers->grab().toImage();
    int lit = 0;
    for (int y = 0; y < lamps.height(); ++y)
        for (int x = 0; x < lamps.width(); ++x) {
            const QColor c = lamps.pixelColor(x, y);
            lit += c == lab::colours::BitSet || c == lab::colours::BitClear;
        }
    EXPECT_EQ(lit, 0) << "the registers show levels the file does not give";
}

} // namespace
