/*
 * Builds the controls on Qt widgets, starting each with its form's font. Qt's signals are routed
 * to the OnChange and OnClick handlers through Application->Dispatch, so the application object
 * must exist before a signal fires. A real click, Enter and a call to Click all end in the same
 * OnClick.
 */
#include "Controls.h"

#include "Application.h"
#include "Form.h"

#include <QKeyEvent>

template <class Widget>
TControl<Widget>::TControl(TForm* owner) : Widget(owner), font_(owner->Font())
{
    SetFont(font_);
    this->setFocusPolicy(Qt::NoFocus);
}

template <class Widget>
void TControl<Widget>::SetFont(const TFont& font)
{
    font_ = font;
    this->setFont(font.ToQFont());
    QPalette pal = this->palette();
    // Only the active and inactive groups are set, so a disabled control keeps its greyed text.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Active, role, font.Color.Q()), pal.setColor(QPalette::Inactive, role, font.Color.Q());
    this->setPalette(pal);
    if constexpr (std::is_same_v<Widget, QLabel>) this->adjustSize();
}

// The template's members are defined in this source file, so each widget type used with it needs
// an instantiation here to link.
template class TControl<QLabel>;
template class TControl<QLineEdit>;
template class TControl<QPushButton>;

TLabel::TLabel(TForm* owner) : TControl<QLabel>(owner)
{
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
}

TEdit::TEdit(TForm* owner) : TControl<QLineEdit>(owner)
{
    // The base constructor has turned focus off, which suits labels; edits and buttons turn it
    // back on.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLineEdit::textChanged, this, [this] { Application->Dispatch(OnChange); });
}

TButton::TButton(TForm* owner) : TControl<QPushButton>(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TButton::Click()
{
    Application->Dispatch(OnClick);
}

void TButton::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is allowed; Ctrl+Enter and
    // the like go to Qt.
    if (!enter || e->modifiers() & ~Qt::KeypadModifier) return QPushButton::keyPressEvent(e);
    // One press per key stroke: a held key does not repeat the command.
    if (!e->isAutoRepeat()) click();
    e->accept();
}

void SetTabOrder(std::initializer_list<QWidget*> controls)
{
    const QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous) QWidget::setTabOrder(const_cast<QWidget*>(previous), w);
        previous = w;
    }
}
