#pragma once
// A mimic window built as the program builds it, painted once, on a virtual
// animation clock so frames and pauses take no real time; helpers that read the
// scene and the window back.
#include "Pacing.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Animation time that passes only by waiting; records when each frame was shown.
class VirtualClock {
public:
    VirtualClock();
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    uint64_t NowNs = 1'000'000'000'000;
    std::vector<uint64_t> FrameTimes;
    // Called after every frame, with the frame's number from 1.
    std::function<void(int)> OnFrame;

    int Frames() const { return int(FrameTimes.size()); }
    double MsSince(uint64_t startNs) const { return double(NowNs - startNs) / 1e6; }

private:
    AnimationTiming previous_;
};

class OrvelaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm1& Form() { return *form_; }
    TBitBtn* Button(int n) const;
    // A click on a button as a person makes it; nothing happens when it is disabled.
    void Click(int n) { Button(n)->click(); }
    // A click that waits in the queue until the window's thread handles messages.
    void PostClick(int n);
    void HandleMessages();

    static TColor SceneAt(int x, int y);
    static TColor SceneAt(QPoint p) { return SceneAt(p.x(), p.y()); }
    TColor RegionColour(Region r) const { return SceneAt(form_->RegionPoint(r)); }
    TColor LampColour(Lamp l) const { return SceneAt(form_->LampBox(l, true).center()); }
    TColor WindowAt(int x, int y) const;
    // Whether a caption shows in maroon (lit) or silver (unlit) on the window, and nothing else.
    bool CaptionShows(StatusCaption c, TColor colour) const;
    // The x in [from, to] where the picture's non-transparent pixels best match Scene at row y.
    static int PlacedX(const TBitmap& picture, int y, int from, int to);
    // Whether the window's copy of the scene equals Scene.
    bool WindowShowsScene() const;

    VirtualClock clock;

private:
    std::unique_ptr<TForm1> form_;
};

inline void PrintTo(const TColor& c, std::ostream* os)
{
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// The artwork's colours of the places the animations recolour.
constexpr TColor Cream{255, 251, 240};
constexpr TColor GreyGreen{192, 220, 192};
