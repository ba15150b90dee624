#pragma once
// The bench: the connector and registers, the inputs, the motor and the logic
// analyser, all fed once a screen frame from the port.
#include "Capture.h"
#include "LaneModel.h"
#include "MotorModel.h"
#include "PortFeed.h"

#include <QWidget>
#include <memory>

class QLabel;
class QSpinBox;
class QTimer;

namespace lab {

class AnalyserBar;
class AnalyserView;
class ConnectorView;
class InputPanel;
class MotorView;
class RegisterView;

class LabWindow : public QWidget {
public:
    static constexpr int FrameMs = 16; // about one screen refresh

    explicit LabWindow(std::unique_ptr<PortFeed> feed, QWidget* parent = nullptr);

    // One frame: reads the port, moves the capture, redraws what changed.
    void Tick();
    // The readout of the analyser, as Ctrl+C copies it.
    QString Readout() const;

    const LaneModel& Lanes() const { return lanes_; }
    const MotorModel& Motor() const { return motor_; }
    InputPanel* Inputs() const { return inputs_; }
    ConnectorView* Connector() const { return connector_; }
    AnalyserView* Analyser() const { return analyser_; }

private:
    QWidget* makeSide();
    void connectControls();
    void setInput(lpt::Line line, bool high);
    void flipOutput(lpt::Line line);
    void exportVcd();
    void exportPng();

    std::unique_ptr<PortFeed> feed_;
    LaneModel lanes_;
    MotorModel motor_;
    Capture capture_;
    ConnectorView* connector_;
    RegisterView* registers_;
    InputPanel* inputs_ = nullptr;
    MotorView* motorView_;
    QSpinBox* stepsPerRev_;
    AnalyserBar* bar_;
    AnalyserView* analyser_;
    QLabel* status_;
    QTimer* frame_;
};

} // namespace lab
