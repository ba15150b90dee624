#include "Application.h"

#include "Font.h"
#include "Form.h"
#include "OpenDisplay.h"
#include "SysUtils.h"
#include "TerminationSignals.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) ownApp_ = OpenDisplayOrExit(argc, argv);
    SetTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("Project1"));
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const QString& exeName)
{
    const QString base = QFileInfo(exeName).completeBaseName();
    title_ = base.isEmpty() ? base : base.left(1) + base.mid(1).toLower();
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    Dispatch([f = forms_.back().get()] { f->DoCreate(); });
}

void TApplication::Run()
{
    watchTerminationSignals();
    running_ = true;
    if (mainForm_ && !terminated_) mainForm_->Show();
    if (ownApp_) sayIfFaceMissing();
    while (!terminated_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    running_ = false;
    // Forms go before the Qt application, newest first, each told it is closing.
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
}

// Without the face the windows are laid out for their texts are cut: the program says
// so once, on standard error and in a box beside its window that does not hold it up.
void TApplication::sayIfFaceMissing()
{
    const QString note = TFont::MissingFaceNote();
    if (note.isEmpty()) return;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(note));
    std::fflush(stderr);
    auto* box = new QMessageBox(QMessageBox::Warning,
                                QCoreApplication::translate("toolkit", "The font %1 is missing").arg(TFont::LaidOutFace()),
                                note, QMessageBox::Ok, mainForm_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

namespace {
QtMessageHandler qtHandler = nullptr;
} // namespace

// Qt's platform plugins report a broken display connection in a warning and then
// call exit() at once: the warning is the last moment at which everything the
// program uses is still there.
void TApplication::noteQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("connection broke"))) exitingUnderRun();
    if (qtHandler) qtHandler(type, context, text);
}

void TApplication::watchTerminationSignals()
{
    static bool hooksSet = false;
    if (!hooksSet) {
        hooksSet = true;
        qtHandler = qInstallMessageHandler(&TApplication::noteQtMessage);
        // Should a platform leave without that warning: statics made after this point
        // are gone by then, but the port is not.
        std::atexit(&TApplication::exitingUnderRun);
    }
    const int fd = platform::CatchTerminationSignals();
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, fd] {
        while (const int signal = platform::TakeTerminationSignal(fd)) endFromOutside(signal);
    });
}

void TApplication::endFromOutside(int signal)
{
    if (exitCode_ == 0) exitCode_ = 128 + signal;
    Dispatch(OnExternalEnd);
    Terminate();
    // A box waits for a person who may not be there; its loop would hold the end up.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(QMessageBox::Ok);
}

// Qt leaves by exit() when the display connection breaks, from inside the loop.
void TApplication::exitingUnderRun()
{
    if (!Application || !Application->running_ || !Application->OnDisplayLost) return;
    Application->running_ = false; // once
    Application->OnDisplayLost();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate()
{
    terminated_ = true;
    if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    if (!handler) return;
    try {
        handler();
    } catch (const Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
}

void TApplication::ShowException(const QString& message)
{
    // The box ends the error's text with a full stop, as a language punctuates it.
    const QString text =
        message.endsWith(u'.')
            ? message
            : QCoreApplication::translate("toolkit", "%1.", "an error's text, ended as a sentence").arg(message);
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return ShowMessageBox({text, caption, flags});
}
