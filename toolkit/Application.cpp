#include "Application.h"

#include "Form.h"
#include "OpenDisplay.h"
#include "SysUtils.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>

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
    if (mainForm_ && !terminated_) mainForm_->Show();
    while (!terminated_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Forms go before the Qt application, newest first, each told it is closing.
    while (!forms_.empty()) forms_.pop_back();
    mainForm_ = nullptr;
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
    QString text = message;
    if (!text.endsWith(u'.')) text += u'.';
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return ShowMessageBox({text, caption, flags});
}
