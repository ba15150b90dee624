#pragma once
// Runs part of a test in a child process, for what must not happen to the test
// itself: giving up capabilities for good.
#include <functional>
#include <initializer_list>
#include <string>

struct ChildResult {
    int exitCode = -1; // -1: the child did not exit normally (a crash)
    std::string output;
};

// The child runs `body`, sends what it returns back and exits with 0.
ChildResult RunInChild(const std::function<std::string()>& body);

// Exit code of a child that could not set itself up as asked.
constexpr int ChildSetupFailed = 90;

// Takes the capabilities out of this process's bounding (where allowed),
// inheritable, permitted and effective sets; false unless none of them is
// left permitted or effective afterwards.
bool DropCapabilities(std::initializer_list<int> caps);
