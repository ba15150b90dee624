/*
 * Records message box calls and answers OK until destruction restores the previous hook.
 */
#include "PrivatePort.h"

BoxRecorder::BoxRecorder()
{
    previous_ = SetMessageBoxHook([this](const MessageBoxCall& call) {
        Boxes.push_back(call);
        return IDOK;
    });
}

BoxRecorder::~BoxRecorder() { SetMessageBoxHook(std::move(previous_)); }
