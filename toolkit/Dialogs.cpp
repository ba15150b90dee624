/*
 * A call goes to the installed hook if there is one; otherwise a modal box with a single OK button
 * is shown, and IDOK is returned however it is closed.
 */
#include "Dialogs.h"

#include <QMessageBox>

static MessageBoxHook& hook()
{
    static MessageBoxHook h;
    return h;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook h)
{
    MessageBoxHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

static QMessageBox::Icon iconOf(unsigned flags)
{
    // The icon is one value, not separate bits: 0x30 selects the warning, not stop and question
    // together.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int ShowMessageBox(const MessageBoxCall& call)
{
    if (hook()) return hook()(call);
    QMessageBox box(iconOf(call.Flags), call.Caption, call.Text, QMessageBox::Ok);
    box.exec();
    return IDOK;
}
