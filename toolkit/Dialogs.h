#pragma once
// Message boxes, with a seam so tests can read them without a person to dismiss them.
#include <QString>
#include <functional>

enum : unsigned {
    MB_OK = 0x00,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1 };

struct MessageBoxCall {
    QString Text;
    QString Caption;
    unsigned Flags = MB_OK; // buttons and icon, as above
};

// Shows a modal box and returns the button pressed (IDOK).
int ShowMessageBox(const MessageBoxCall& call);

// Replaces the real box (tests); an empty hook restores it. Returns the previous hook.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
