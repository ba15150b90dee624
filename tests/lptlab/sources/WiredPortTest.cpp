// The bench on a shared port that lptwire wires to a real one: the title says to
// what and shows lptwire's lag; when lptwire goes, the status line says so.
#include "Clock.h"
#include "PrivatePort.h"
#include "sources/JournalFeed.h"
#include "window/LabWindow.h"

#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(WiredPort, TheTitleSaysWhatThePortIsWiredToWithTheLagAndTheStatusLineWhenTheWireGoes)
{
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    window.Tick();
    const QString plain = window.windowTitle();
    // The short name a teacher reads across the room, not the long description.
    EXPECT_EQ(plain, QString::fromStdString("lptlab — sim:" + port.Name()));
    port.Port().ClaimWire("parallel port /dev/parport0 (ppdev)");
    port.Port().WireBeat(platform::MonotonicNs(), 42'000, 180'000);
    QTest::qWait(300); // the wire is looked at every 250 ms
    window.Tick();
    EXPECT_EQ(window.windowTitle(), plain + QString::fromStdString(" — wired by lptwire (pid " + std::to_string(getpid()) +
                                                                    ") to parallel port /dev/parport0 (ppdev) — lag 42 µs, "
                                                                    "peak 180 µs"));
    const QString usual = window.StatusText();
    port.Port().ReleaseWire();
    QTest::qWait(300);
    window.Tick();
    EXPECT_EQ(window.windowTitle(), plain);
    EXPECT_TRUE(window.StatusText().contains("is no longer wired to parallel port /dev/parport0 (ppdev): lptwire (pid " +
                                             QString::number(getpid()) + ") ended; writes reach no pin"))
        << window.StatusText().toStdString();
    EXPECT_NE(window.StatusText(), usual);
}

} // namespace
