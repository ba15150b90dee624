#pragma once
// Push-buttons and switches on the five status inputs, each line pulled up:
// high at rest, low while its button is held or its switch is on. A tap (a click
// or a key) grounds the line for one poll period of a program polling every
// 100 ms, so that program sees it once; a press held down (mouse button or digit
// key) stays low until it is let go. See PushButton for the rule.
#include "PortPins.h"
#include "capture/PushButton.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QTimer;

namespace lab {

class InputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int TapMs = int(PushButton::TapNs / 1'000'000);
    static constexpr int Inputs = 5;

    explicit InputPanel(QWidget* parent = nullptr);
    // The input rows, in the order shown: pins 15, 13, 12, 10, 11.
    static lpt::Line InputLine(int row);
    QPushButton* Button(int row) const { return rows_[row].button; }
    QCheckBox* Switch(int row) const { return rows_[row].latch; }
    // Whether the row's pin is grounded now.
    bool Low(int row) const { return rows_[row].low; }

signals:
    void LevelChanged(lpt::Line line, bool high);

protected:
    // The digit keys 1 to 5 anywhere in the window, down and up, as the buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QPushButton* button = nullptr;
        QCheckBox* latch = nullptr;
        QTimer* release = nullptr; // ends a tap's hold
        PushButton model;
        bool low = false;
    };
    void press(int row);
    void release(int row);
    void update(int row);

    Row rows_[Inputs];
};

} // namespace lab
