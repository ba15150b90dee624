// The bench's window on a private simulated port: the push-buttons and switches
// drive the status lines, the connector writes outputs, and the lanes follow the
// journal, with a gap where the journal lapped them.
#include "ConnectorView.h"
#include "InputPanel.h"
#include "JournalFeed.h"
#include "LabWindow.h"
#include "PrivatePort.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using lpt::Register;

namespace {

class LabWindowTest : public ::testing::Test {
protected:
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    uint8_t status() { return port.Port().Read(Register::Status); }
};

TEST_F(LabWindowTest, Pin15ButtonGroundsTheLineAndHoldsAQuickClickLikeAFinger)
{
    ASSERT_EQ(lab::InputPanel::InputLine(0), lpt::Line::nError);
    QTest::mouseClick(window.Inputs()->Button(0), Qt::LeftButton);
    EXPECT_EQ(status(), 0x77); // bit 3 low: stepdrive's Start
    QTest::qWait(120);         // longer than stepdrive's 100 ms poll
    EXPECT_EQ(status(), 0x77);
    QTest::qWait(lab::InputPanel::MinPressMs + 200);
    EXPECT_EQ(status(), 0x7F);
}

TEST_F(LabWindowTest, ButtonsHoldWhilePressedAndSwitchesLatch)
{
    QPushButton* busy = window.Inputs()->Button(4); // pin 11: the port inverts it
    QTest::mousePress(busy, Qt::LeftButton);
    QTest::qWait(lab::InputPanel::MinPressMs + 100);
    EXPECT_EQ(status(), 0xFF) << "Busy pin grounded reads as bit 7 set";
    QTest::mouseRelease(busy, Qt::LeftButton);
    EXPECT_EQ(status(), 0x7F);

    window.Inputs()->Switch(1)->setChecked(true); // pin 13, Select: stepdrive's Stop
    QTest::qWait(lab::InputPanel::MinPressMs + 100);
    EXPECT_EQ(status(), 0x6F);
    window.Inputs()->Switch(1)->setChecked(false);
    EXPECT_EQ(status(), 0x7F);
}

TEST_F(LabWindowTest, DigitKeysPressTheButtonsAndCtrlDigitsToggleTheSwitches)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_1);
    EXPECT_EQ(status(), 0x77);
    QTest::qWait(lab::InputPanel::MinPressMs + 200);
    EXPECT_EQ(status(), 0x7F);
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier); // pin 10, nAck, latched
    QTest::qWait(lab::InputPanel::MinPressMs + 200);
    EXPECT_EQ(status(), 0x3F);
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(status(), 0x7F);
}

TEST_F(LabWindowTest, ClickingAnOutputPinFlipsItsWireAndAnInputPinDoesNothing)
{
    lab::ConnectorView* c = window.Connector();
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(2)); // D0
    EXPECT_EQ(port.Port().Read(Register::Data), 0x01);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(1)); // nStrobe: pin low is bit 0 set
    EXPECT_EQ(port.Port().Read(Register::Control), 0x01);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(16)); // nInit: not inverted
    EXPECT_EQ(port.Port().Read(Register::Control), 0x05);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(15)); // an input
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(20)); // ground
    EXPECT_EQ(status(), 0x7F);
    EXPECT_EQ(port.Writes(Register::Data).size(), 1u);
}

TEST_F(LabWindowTest, WiringUnderTheNamesMakesRoomAndThePinsStillTakeClicks)
{
    lab::ConnectorView* c = window.Connector();
    const QSize plain = c->sizeHint();
    const QPoint d0 = c->PinCentre(2);
    std::array<QString, lpt::LineCount> wiring;
    for (int k = 0; k < lpt::LineCount; ++k) wiring[k] = QStringLiteral("GPIO%1\nhdr %2").arg(k).arg(k + 1);
    c->SetWiring(wiring);
    c->resize(c->sizeHint());
    EXPECT_GT(c->sizeHint().height(), plain.height());
    EXPECT_GT(c->PinCentre(2).y(), d0.y()) << "the top row moves down under the labels";
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(2)); // D0
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(17)); // nSelectIn, bottom row
    EXPECT_EQ(port.Port().Read(Register::Data), 0x01);
    EXPECT_EQ(port.Port().Read(Register::Control), 0x08);
}

TEST_F(LabWindowTest, LanesAndMotorFollowTheJournal)
{
    for (uint8_t p : {1, 2, 4, 8, 1}) port.Port().Write(Register::Data, p);
    window.Tick();
    EXPECT_EQ(window.Lanes().LaneOf(lpt::Line::D0).Edges().size(), 3u);
    EXPECT_EQ(window.Lanes().LaneOf(lpt::Line::D3).Edges().size(), 2u);
    EXPECT_DOUBLE_EQ(window.Motor().Steps(), 4);
    EXPECT_EQ(window.Lanes().LostTotal(), 0u);
}

TEST_F(LabWindowTest, AStarvedViewReportsTheLapAndShowsAGap)
{
    window.Tick();
    constexpr uint32_t extra = 5000;
    for (uint32_t k = 0; k < lpt::SimPort::JournalCapacity + extra; ++k) port.Port().Write(Register::Data, uint8_t(k & 1));
    window.Tick();
    EXPECT_EQ(window.Lanes().LostTotal(), extra);
    const lab::Lane& d0 = window.Lanes().LaneOf(lpt::Line::D0);
    ASSERT_EQ(d0.UnknownStretches().size(), 1u);
    EXPECT_LT(d0.UnknownStretches()[0].to, lab::Interval::Open) << "known again from the next data write";
    for (const lpt::Line line : {lpt::Line::nStrobe, lpt::Line::Busy}) // not written since, yet known: the port says
        EXPECT_EQ(window.Lanes().LaneOf(line).UnknownStretches().at(0).to, d0.UnknownStretches()[0].to);
    // One edge between each two entries kept, one at the first of them (the port knows
    // D0 was 1 just before it), and one in the gap (from the 0 seen before it).
    static_assert(extra % 2 == 0);
    EXPECT_EQ(d0.Edges().size(), lpt::SimPort::JournalCapacity - 1 + 2);
}

} // namespace
