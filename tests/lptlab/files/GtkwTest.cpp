// The GTKWave save file beside an exported VCD, read back line by line as the
// format has them: it names the dump, the lanes shown in their order under their
// names, cursor A as the primary marker and the markers as named ones, at the
// times the dump itself gives their edges.
#include "VcdReader.h"
#include "files/GtkwSave.h"
#include "sources/VcdFeed.h"
#include "views/AnalyserView.h"
#include "window/LabWindow.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A save file as its lines say it.
struct Gtkw {
    std::string dumpfile, savefile;
    long long timestart = -1;
    double zoom = 0;
    long long primary = -2;
    std::vector<long long> named;
    std::vector<std::pair<std::string, std::string>> traces; // (alias or "", full name)
    std::vector<std::string> comments;
};

std::string quoted(const std::string& rest)
{
    EXPECT_TRUE(rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') << rest;
    return rest.size() >= 2 ? rest.substr(1, rest.size() - 2) : rest;
}

Gtkw parse(const std::string& text)
{
    Gtkw g;
    std::istringstream in(text);
    bool flags = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[*]", 0) == 0) g.comments.push_back(line.size() > 4 ? line.substr(4) : "");
        else if (line.rfind("[dumpfile] ", 0) == 0) g.dumpfile = quoted(line.substr(11));
        else if (line.rfind("[savefile] ", 0) == 0) g.savefile = quoted(line.substr(11));
        else if (line.rfind("[timestart] ", 0) == 0) g.timestart = std::stoll(line.substr(12));
        else if (line[0] == '*') {
            std::istringstream m(line.substr(1));
            m >> g.zoom >> g.primary;
            for (long long t; m >> t;) g.named.push_back(t);
            EXPECT_TRUE(m.eof()) << line;
        } else if (line[0] == '@') {
            EXPECT_EQ(line, "@28") << "one-bit traces, shown in binary";
            flags = true;
        } else if (line.rfind("+{", 0) == 0) {
            EXPECT_TRUE(flags) << "a trace before its flags: " << line;
            const size_t close = line.find("} ");
            EXPECT_NE(close, std::string::npos) << line;
            g.traces.push_back({line.substr(2, close - 2), line.substr(close + 2)});
        } else {
            EXPECT_TRUE(flags) << "a line the format has not: " << line;
            g.traces.push_back({"", line});
        }
    }
    return g;
}

TEST(Gtkw, AnExportOpensInGtkwaveAsTheBenchShowedIt)
{
    QTemporaryDir dir;
    const std::string source = (dir.path() + "/bench.vcd").toStdString();
    // A sender's strobe and data, named as another tool names them, in scopes.
    std::ofstream(source) << "$timescale 1us $end\n$scope module top $end $var wire 1 ! strobe $end\n"
                             "$var wire 2 \" data [1:0] $end $upscope $end\n$enddefinitions $end\n"
                             "#0 1! b00 \"\n#100 0! b01 \"\n#150 1!\n#300 0! b10 \"\n#350 1!\n#1000\n";
    lab::LabWindow window(lab::OpenVcdFeed(source));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    lab::AnalyserView* analyser = window.Analyser();
    // The file's times on the lanes: FileZeroNs after their 0.
    analyser->SetCursors(lab::FileZeroNs + 300'000, lab::FileZeroNs + 350'000); // on the second strobe's fall and rise
    analyser->AddMarker("first: the first byte", lab::FileZeroNs + 100'000);
    analyser->AddMarker("second", lab::FileZeroNs + 300'000);
    lab::LaneLayout layout = analyser->Layout();
    layout.Rename(layout.Shown()[0], "nStb");
    analyser->SetLayout(layout);
    window.SetExportScope(lab::ExportScope::Whole);
    const QString exported = dir.path() + "/trace.vcd";
    ASSERT_EQ(window.ExportVcdTo(exported), "");
    EXPECT_TRUE(window.StatusText().contains("with the GTKWave view trace.gtkw")) << window.StatusText().toStdString();

    const Gtkw g = parse(contents((dir.path() + "/trace.gtkw").toStdString()));
    EXPECT_EQ(g.dumpfile, QFileInfo(exported).absoluteFilePath().toStdString());
    EXPECT_EQ(g.savefile, QFileInfo(dir.path() + "/trace.gtkw").absoluteFilePath().toStdString());
    // The lanes in the bench's order, each the dump's wire for its lane, under the lane's name.
    const std::vector<std::pair<std::string, std::string>> traces = {
        {"nStb", "lpt.D2"}, {"data[1]", "lpt.D1"}, {"data[0]", "lpt.D0"}};
    EXPECT_EQ(g.traces, traces);

    // The times as the dump counts them: the primary marker on the tick where
    // the dump's strobe falls the second time, the named markers on its edges.
    const ParsedVcd dump = ParseVcd(contents(exported.toStdString()));
    const auto& strobe = dump.wires.at("D2");
    std::vector<long long> falls;
    for (size_t k = 1; k < strobe.size(); ++k)
        if (strobe[k - 1].second == '1' && strobe[k].second == '0') falls.push_back((long long)strobe[k].first);
    ASSERT_EQ(falls.size(), 2u);
    EXPECT_EQ(g.primary, falls[1]);
    ASSERT_EQ(g.named.size(), lab::GtkwNamedMarkers);
    EXPECT_EQ(g.named[0], falls[0]);
    EXPECT_EQ(g.named[1], falls[1]);
    for (size_t k = 2; k < g.named.size(); ++k) EXPECT_EQ(g.named[k], -1) << "named marker " << char('A' + k);
    EXPECT_EQ(g.timestart, (long long)dump.wires.at("D0").front().first) << "the whole dump in view";
    EXPECT_NE(std::find(g.comments.begin(), g.comments.end(), "marker A: first (the first byte)"), g.comments.end());
    EXPECT_NE(std::find(g.comments.begin(), g.comments.end(), "marker B: second"), g.comments.end());
}

TEST(Gtkw, APathThatCannotBeQuotedGivesNoFileAndNamesAreKeptToOneLine)
{
    lab::DumpHeader dump{1000, 0, {"lpt.D0"}};
    lab::GtkwView view{"/tmp/a\"b.vcd", "/tmp/a.gtkw", {{"D0", "x"}}, 0, 0, 10'000, {}, {}};
    EXPECT_FALSE(lab::GtkwText(view, dump)) << "a quote in the dump's path";
    view.dumpPath = "/tmp/a\nb.vcd";
    EXPECT_FALSE(lab::GtkwText(view, dump)) << "a new line in the dump's path";
    view.dumpPath = "/tmp/a.vcd";
    view.traces = {{"D0", "a}\nb"}};
    view.markers = {{5'000, "m}", "line\none"}};
    const std::optional<std::string> text = lab::GtkwText(view, dump);
    ASSERT_TRUE(text);
    const Gtkw g = parse(*text);
    EXPECT_EQ(g.traces, (std::vector<std::pair<std::string, std::string>>{{"a__b", "lpt.D0"}}));
    EXPECT_EQ(g.named.at(0), 5);
    EXPECT_EQ(lab::GtkwPathFor("/x/trace.vcd"), "/x/trace.gtkw");
    EXPECT_EQ(lab::GtkwPathFor("/x.d/trace"), "/x.d/trace.gtkw");
}

} // namespace
