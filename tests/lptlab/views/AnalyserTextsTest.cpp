// What the analyser writes over its trace and under it: counts in the number
// their count asks for, one form for one quantity in the readout, and marks'
// labels that never lie over one another.
#include "views/AnalyserView.h"
#include "views/DrawnTexts.h"
#include "views/MotorView.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr uint64_t Ms = 1'000'000;
constexpr uint64_t T0 = 1'000'000'000;
using lab::AnalyserView;
using lpt::Register;

// A stopped capture of D0 with `edges` edges 1 ms apart, fitted in a view.
struct Stopped {
    explicit Stopped(int edges, uint64_t stepNs = Ms)
    {
        lanes.Start(T0, {0, 0x7F, 0});
        for (int k = 1; k <= edges; ++k) lanes.Add({T0 + uint64_t(k) * stepNs, Register::Data, uint8_t(k & 1)});
        lanes.Add({T0 + uint64_t(edges + 1) * stepNs, Register::Data, uint8_t(edges & 1)});
        capture.Update(lanes, lanes.LastNs());
        capture.Stop();
        view.resize(1000, view.sizeHint().height());
        view.SetNow(lanes.LastNs());
        view.Fit();
        view.Redraw();
    }
    lab::LaneModel lanes;
    lab::Capture capture;
    AnalyserView view{lanes, capture};
};

// In English one is singular wherever a count is said: over the window, between
// the cursors, waiting for them, the periods and the motor's invalid patterns.
TEST(EnglishCounts, OneIsSingularInEveryCountText)
{
    const QRegularExpression pluralOfOne(QStringLiteral("(^|[^0-9.])1 (edges|periods|invalid patterns)"));
    for (int edges : {1, 3}) { // 3 edges: one whole period
        Stopped s(edges);
        std::vector<QString> texts{s.view.Readout()};
        s.view.SetReadoutChoices(true, false); // between the cursors, none placed yet
        s.view.Redraw();
        texts.push_back(s.view.Readout());
        s.view.SetCursors(T0 + Ms / 2, T0 + 3 * Ms / 2); // one edge between them
        s.view.Redraw();
        texts.push_back(s.view.Readout());
        for (const QString& t : texts) {
            EXPECT_FALSE(t.contains(pluralOfOne)) << t.toStdString();
            EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("[0-9]+ edges? ")))) << t.toStdString();
        }
        EXPECT_TRUE(texts[0].startsWith(edges == 1 ? "D0: 1 edge over the window" : "D0: 3 edges over the window"))
            << texts[0].toStdString();
        EXPECT_TRUE(texts[2].startsWith("D0: 1 edge between A and B")) << texts[2].toStdString();
        if (edges == 3) EXPECT_TRUE(texts[0].contains("   1 period   ")) << texts[0].toStdString();
    }
    for (const auto& [n, said] : {std::pair{1, "1 invalid pattern"}, std::pair{2, "2 invalid patterns"}}) {
        lab::MotorView motor;
        lab::MotorState state;
        state.invalid = n;
        motor.SetState(state, 0);
        EXPECT_EQ(motor.Figure(2).toStdString(), said);
    }
}

// Markers a few pixels apart: their labels on rows of their own, or cut short,
// never one over another, and each as much as its box holds.
TEST(MarkerLabels, NeverLieOverOneAnother)
{
    Stopped s(20);
    const double nsPerPixel = double(s.capture.SpanNs()) / (s.view.width() - AnalyserView::LabelWidth);
    std::vector<lab::Marker> markers;
    int n = 0;
    for (int px : {0, 6, 12, 18, 40, 300}) // the first four closer than a label is wide
        markers.push_back({s.capture.LeftNs() + uint64_t((200 + px) * nsPerPixel), "M" + std::to_string(++n), "a note"});
    s.view.SetMarkers(markers);
    lab::DrawnTexts drawn;
    s.view.Redraw();
    std::vector<lab::DrawnText> labels;
    for (const lab::DrawnText& d : drawn.Texts())
        if (d.text.startsWith('M') && !d.box.isEmpty()) labels.push_back(d);
    ASSERT_GE(labels.size(), 3u) << "the markers' labels are drawn";
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_LE(QFontMetricsF(labels[i].font).horizontalAdvance(labels[i].text), labels[i].box.width() + 1)
            << labels[i].text.toStdString();
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                << labels[j].text.toStdString() << " and " << labels[i].text.toStdString() << " lie over each other";
    }
    // The far one whole, and every one at least begun.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const lab::DrawnText& d) { return d.text == "M6 a note"; }));
}

} // namespace
