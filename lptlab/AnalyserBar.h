#pragma once
// The analyser's controls: Run, Stop, Single with its trigger (line, edge and
// place in the window), and the exports.
#include "Capture.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace lab {

class AnalyserBar : public QWidget {
    Q_OBJECT
public:
    explicit AnalyserBar(QWidget* parent = nullptr);
    lpt::Line TriggerLine() const;
    TriggerEdge Edge() const;
    // Shows the capture's state beside the buttons.
    void ShowMode(CaptureMode mode, bool triggered);

signals:
    void RunClicked();
    void StopClicked();
    void SingleClicked();
    void TriggerPositionChanged(double fraction); // 0 (left) to 1 (right)
    void ExportVcd();
    void ExportPng();

private:
    QPushButton* run_;
    QPushButton* stop_;
    QPushButton* single_;
    QComboBox* line_;
    QComboBox* edge_;
    QSlider* position_;
    QLabel* mode_;
};

} // namespace lab
