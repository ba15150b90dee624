#pragma once
// Controls at fixed pixel places on a form: labels, edit boxes and buttons, with
// caption, font, tab order, enabled state and events that run through the
// application object.
#include "Font.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class TForm;

// What every control shares, over the Qt widget it stands on.
template <class Widget>
class TControl : public Widget {
public:
    explicit TControl(TForm* owner);

    void SetBounds(int left, int top, int width, int height)
    {
        this->setGeometry(left, top, width, height);
    }
    void SetFont(const TFont& font);
    const TFont& Font() const { return font_; }
    void SetFontColor(TColor color)
    {
        font_.Color = color;
        SetFont(font_);
    }
    void SetEnabled(bool on) { this->setEnabled(on); }
    bool Enabled() const { return this->isEnabled(); }

protected:
    TFont font_;
};

class TLabel : public TControl<QLabel> {
public:
    explicit TLabel(TForm* owner);
    // Labels size themselves to their text, keeping their top-left corner.
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
};

class TEdit : public TControl<QLineEdit> {
public:
    explicit TEdit(TForm* owner);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    // Every change of the text, typed or set by the program.
    std::function<void()> OnChange;
};

class TButton : public TControl<QPushButton> {
public:
    explicit TButton(TForm* owner);
    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }
    std::function<void()> OnClick;
    // Runs OnClick as a press of the button would.
    void Click();

protected:
    // Enter presses a focused button, as Space does.
    void keyPressEvent(QKeyEvent* e) override;
};

// A button that may carry a picture; these programs use only its caption.
class TBitBtn : public TButton {
public:
    using TButton::TButton;
};

// Sets the keyboard focus order of a form's controls to the order given.
void SetTabOrder(std::initializer_list<QWidget*> controls);
