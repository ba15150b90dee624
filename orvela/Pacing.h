#pragma once
// Animation time. Frames are at least one screen refresh apart so a person can
// follow the machine; pauses of the sequences count towards that spacing. The
// clock is a seam: tests put a virtual one in so animations run at once.
#include <cstdint>
#include <functional>

constexpr uint64_t FramePeriodNs = 1'000'000'000 / 60;

struct AnimationTiming {
    std::function<uint64_t()> NowNs;           // monotonic nanoseconds
    std::function<void(uint64_t)> WaitUntilNs; // blocks until that time
    std::function<void()> FrameShown;          // after each frame has reached the window
};

// Replaces the timing (empty members fall back to the system clock) and forgets
// the last frame's time; returns the timing it replaced.
AnimationTiming SetAnimationTiming(AnimationTiming timing);

// Blocks until one refresh after the previous frame, then counts this frame as begun.
void WaitForNextFrame();
void FrameShown();
// Blocks the window's thread, as the sequences' pauses do.
void Pause(int ms);
