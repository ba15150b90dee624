#pragma once
// Push-buttons and switches on the five status inputs, each line pulled up:
// high at rest, low while its button is held or its switch is on. A press keeps
// the line low for at least a finger's press, so a quick click still reaches a
// program that polls its inputs every 100 ms.
#include "PortPins.h"

#include <QElapsedTimer>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTimer;

namespace lab {

class InputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinPressMs = 250;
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

private:
    struct Row {
        QPushButton* button = nullptr;
        QCheckBox* latch = nullptr;
        QTimer* hold = nullptr; // keeps a short press low for MinPressMs
        QElapsedTimer pressed;
        bool low = false;
    };
    void press(int row);
    void release(int row);
    void update(int row);

    Row rows_[Inputs];
};

} // namespace lab
