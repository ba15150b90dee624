#pragma once
// The application object: the message loop, message pumping, message boxes and the
// one place every event handler runs through, which turns an exception into a box.
#include "Dialogs.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class TForm;

class TApplication {
public:
    // Makes the Qt application if there is none yet (tests make their own).
    TApplication(int& argc, char** argv);
    ~TApplication();

    // The box title: the program's file name without folder and extension,
    // first letter as it is and the rest in lower case.
    QString Title() const { return title_; }
    void SetTitle(const QString& exeName);

    template <class Form>
    void CreateForm(Form*& ref)
    {
        auto form = std::make_unique<Form>();
        ref = form.get();
        adopt(std::move(form));
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminate.
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs an event handler; an exception stops it and is reported in a box.
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const QString& message);
    int MessageBox(const QString& text, const QString& caption, unsigned flags);

private:
    void adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> ownApp_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    QString title_;
    bool terminated_ = false;
};

extern TApplication* Application;
