#pragma once
// The logic analyser's screen: one lane per signal line on a common time axis,
// each pixel column drawn from the lowest and highest level the line took in
// it. Wheel and +/- zoom, a drag on the time axis zooms to the range dragged,
// Backspace goes back a zoom, dragging the lanes or the arrow keys pan, a click places
// cursor A and a right click cursor B, each snapping to an edge of the lane
// under it (Shift: free); the readout gives Δt between them and
// the figures of the line under the mouse over the visible window.
#include "DecodedLanes.h"
#include "ImageWidget.h"
#include "Reading.h"
#include "capture/Capture.h"
#include "capture/LaneLayout.h"
#include "capture/LaneModel.h"
#include "capture/Markers.h"
#include "capture/TraceColumns.h"

#include <QHash>
#include <QString>
#include <vector>

namespace lab {

struct Measurement;

class AnalyserView : public ImageWidget {
    Q_OBJECT
public:
    static constexpr int LabelWidth = 92;
    static constexpr int AxisHeight = 22;
    static constexpr int LaneHeight = 22;
    static constexpr int ReadoutHeight = 40;
    // A cursor placed this near an edge of the lane under the mouse lands on it (Shift: where clicked).
    static constexpr int SnapPixels = 5;
    // The lanes in view at the least: more than fit scroll inside, under a fixed axis and readout.
    static constexpr int LeastRows = 4;

    AnalyserView(const LaneModel& model, Capture& capture, QWidget* parent = nullptr);
    QSize sizeHint() const override
    {
        return {1000, AxisHeight + int(layout_.Shown().size()) * laneHeight() + DecodedLanes::Height + ReadoutHeight};
    }

    void SetSampled(bool sampled) { sampled_ = sampled; }
    // How far the lanes are known: the time of the last read of the port.
    void SetNow(uint64_t nowNs) { nowNs_ = nowNs; }
    // Once a frame: decimates what new entries reach and redraws only when a
    // column or the frame around the lanes changed, so an idle port or a
    // stopped capture costs no drawing.
    void Refresh();
    // Shows the whole capture or file (the F key and the Fit button).
    void Fit();
    // Zooms to A–B, both cursors in view (Z); undoes the last zoom (Backspace).
    // The readout says when there is nothing to do.
    void ZoomToCursors();
    void Back();
    // A's and B's times exactly, Δt and 1/Δt, a line each, in the SI units'
    // symbols, for the clipboard (Ctrl+Shift+C); empty when no cursor is placed.
    QString TimesCopy() const;
    void CopyTimes();
    const std::vector<Marker>& Markers() const { return markers_; }
    void SetMarkers(std::vector<Marker> markers);
    // A marker at `t` from what the user typed ("name: note").
    void AddMarker(const std::string& typed, uint64_t t);
    // The pattern F3 looks for (nothing: none typed, or not a pattern).
    void SetSearch(std::optional<Trigger> pattern);
    // Puts cursor A on the next (or previous) edge of the lane under the mouse,
    // or match of the pattern, from cursor A or the window's near end, and
    // brings it into view; the readout says when there is none.
    void Find(bool forward, bool edge);
    // The readout as it is on show. While only time moves it is read again at
    // most every FigureRefreshNs; anything the user changes shows at once.
    QString Readout() const { return readout_; }
    // The same in the SI units' symbols, as Ctrl+C copies it for other programs.
    QString ReadoutCopy() const { return readoutCopy_; }
    const Capture& CaptureState() const { return capture_; }
    // The cursors, the readout's choices and the period row's, for a session.
    void SetCursors(uint64_t a, uint64_t b);
    bool BetweenCursors() const { return betweenCursors_; }
    bool PeriodFrequency() const { return periodFrequency_; }
    void SetReadoutChoices(bool betweenCursors, bool periodFrequency);
    // The view's part of Reset view: no cursors, the figures over the window, the
    // periods as lengths. The lanes' layout and the markers are the user's work: kept.
    void ResetView();
    // The cursors' times, 0 where not placed.
    uint64_t CursorA() const { return cursorA_; }
    uint64_t CursorB() const { return cursorB_; }
    // The top of a lane's strip in widget coordinates, with every lane shown in
    // the port's order at the normal height (as the bench starts).
    static int LaneTop(int lane) { return AxisHeight + lane * LaneHeight; }
    // The top of a line's strip as laid out and scrolled, -1 when it is hidden or out of view.
    int StripTop(lpt::Line line) const { return laneTop(static_cast<int>(line)); }
    // The top of the decoded rows, under the lanes in view.
    int DecodedTop() const { return lanesBottom(); }
    // How many of the shown lanes are in view at once.
    int RowsInView() const { return std::max(std::min(int(layout_.Shown().size()) - firstRow_, rowsRoom()), 0); }
    int RowCount() const { return int(layout_.Shown().size()); }
    // The first shown lane in view, and the lanes scrolled to put `row` first.
    int FirstRow() const { return firstRow_; }
    void SetFirstRow(int row);
    // Which lanes show, in what order, named how, how tall, and the bus row's lines.
    const LaneLayout& Layout() const { return layout_; }
    void SetLayout(const LaneLayout& layout);
    // The bus row decodes the printer handshake instead of the bus (H, the bus row's menu).
    bool Printer() const { return printer_; }
    // The bus row's name, as a saved capture names the vector it shows (empty: by its lines).
    void SetBusName(const QString& name)
    {
        busName_ = name;
        Redraw();
    }
    void SetPrinter(bool on);
    // The reading beside the mouse, as last drawn (empty: none): a pulse's width
    // over a lane, a period and its frequency over the period row or with Ctrl.
    QString HoverText() const { return hover_.text; }

signals:
    // Reset view, from the lanes' menu: the window puts the whole bench back.
    void ResetAsked();
    // The lanes in view or their number changed (a scroll, a resize, a new layout).
    void RowsChanged();

protected:
    void Render(QImage& image) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the picture shows besides the lanes' columns.
    struct Frame {
        QSize size;
        double pixelRatio = 1;
        uint64_t spanNs = 0;
        int64_t leftOnAxisNs = 0;
        bool sampled = false;
        lpt::Line measured = lpt::Line::D0;
        int triggerX = 0, cursorAX = 0, cursorBX = 0;
        int layout = 0;
        bool operator==(const Frame&) const = default;
    };
    Frame frame() const;
    uint32_t updateColumns();
    void redrawLanes(uint32_t lanes);
    void drawOverlay(QImage& image, bool hover = true); // the decoded rows, the marks, the reading by the mouse
    void drawReadout(QImage& image); // its text, over the background
    // The grid and labels back over `area`, with a painter in Source mode.
    void copyBackground(QPainter& p, const QRect& area);
    // The lanes' strips, the grid and the labels, over all of `image`.
    void drawBackground(QImage& image);
    // The background of the frame drawn last, made now if it is not yet, in
    // the size and format of `like`.
    const QImage& backgroundFor(const QImage& like);

    int laneHeight() const { return LaneHeight * layout_.HeightFactor(); }
    int rowTop(int row) const { return AxisHeight + (row - firstRow_) * laneHeight(); }
    // The lanes' rows the height leaves between the axis and the decoded rows.
    int rowsRoom() const
    {
        return std::max((height() - AxisHeight - DecodedLanes::Height - ReadoutHeight) / laneHeight(), 1);
    }
    // A line's strip top as laid out, or -1 when it is hidden or scrolled out of view.
    int laneTop(int line) const
    {
        const int row = layout_.RowOf(lpt::LineAt(line));
        return row < firstRow_ || row >= firstRow_ + RowsInView() ? -1 : rowTop(row);
    }
    int lanesBottom() const { return rowTop(firstRow_ + RowsInView()); }
    std::optional<lpt::Line> lineAtY(int y) const;
    int traceWidth() const { return std::max(width() - LabelWidth, 1); }
    double nsPerPixel() const { return double(capture_.SpanNs()) / traceWidth(); }
    uint64_t timeAt(int x) const;
    int xAt(uint64_t timeNs) const;
    int xAtOffset(int64_t fromZeroNs) const;
    void drawRows(QPainter& p); // the lanes' strips, the lines between them, their names
    void drawGrid(QPainter& p); // the divisions' lines over them
    void drawAxis(QPainter& p);
    QString nameOf(lpt::Line line) const; // as its lane's label shows it
    void drawNames(QPainter& p);
    bool namesClearOfGrid(const QFont& font) const;
    void drawLane(QImage& image, int lane);
    void drawMarkers(QPainter& p);
    // The reading under the mouse (AnalyserHover.cpp), in a box beside it over the
    // lanes and rows: drawn into the image last, wiped with the lanes it covers.
    struct Hover {
        QString text;
        QRect box;
        bool operator==(const Hover&) const = default;
    };
    Hover hoverAt() const;
    void drawHover(QPainter& p);
    uint32_t lanesUnder(const QRect& box) const;
    // What a frame redrawing `lanes` does with the reading: nothing; draw it again in its
    // box (its text changed, or what the frame draws reaches it); or wipe the lanes under the
    // old box too (it moved, or changed size).
    enum class HoverRedraw { None, Label, Wipe };
    HoverRedraw hoverRedraw(uint32_t lanes, const Hover& next) const;
    void refreshHover(); // after the mouse moved, when nothing else changed
    uint64_t cursorAt(QPointF pos, Qt::KeyboardModifiers modifiers) const;
    // A drag on the time axis: true when the event was one of it (AnalyserZoom.cpp).
    bool axisPress(QMouseEvent* event);
    bool axisDrag(QMouseEvent* event);
    bool axisRelease(QMouseEvent* event);
    void drawZoomRange(QPainter& p);
    // `t` on the axis to `resolutionNs` (a pixel's time, or 1 for exactly).
    QString axisTime(uint64_t t, double resolutionNs, Units units = Units::Reader) const;
    bool readoutDue() const;
    QRect readoutArea() const { return QRect(0, height() - ReadoutHeight, width(), ReadoutHeight); }
    QRegion refreshReadout(QImage& image); // the part it redrew
    void updateReadout();
    QString readoutText(const Measurement& m, bool between, Units units) const;

    const LaneModel& model_;
    Capture& capture_;
    bool sampled_ = false;
    uint64_t nowNs_ = 0;
    lpt::Line measured_ = lpt::Line::D0;
    uint64_t cursorA_ = 0, cursorB_ = 0; // 0: not placed
    int dragFromX_ = -1;
    bool dragged_ = false;
    bool zooming_ = false; // a drag on the time axis, from zoomFromNs_ to zoomToNs_
    uint64_t zoomFromNs_ = 0, zoomToNs_ = 0;
    QString readout_, readoutCopy_;
    // What the readout on show was read for.
    Frame readoutFrame_;
    QString readoutDecoded_;
    uint64_t readoutNs_ = 0;
    bool readoutRead_ = false;
    DecodedLanes decoded_;
    int decodedRow_ = -1; // the decoded row under the mouse, or -1
    int mouseX_ = -1;     // where the mouse was last seen
    int mouseY_ = -1;     // -1: it left the view
    Hover hover_;         // as drawn
    bool periodHeld_ = false; // Ctrl held: the hover reads the period, not the pulse
    mutable QHash<QString, int> hoverWidths_; // the few texts it shows, laid out once
    TextCache hoverTexts_;
    bool printer_ = false;
    QString busName_;
    // D0-D3 as the port's lines, so the stepper row has coils to decode.
    bool coilsArePortLines() const
    {
        for (lpt::Line l : {lpt::Line::D0, lpt::Line::D1, lpt::Line::D2, lpt::Line::D3})
            if (!layout_.PortLine(l)) return false;
        return true;
    }
    LaneLayout layout_;
    int layoutVersion_ = 0;
    int firstRow_ = 0; // the lanes above it scrolled out of view
    std::vector<Marker> markers_;
    int markersMade_ = 0;
    std::optional<Trigger> search_;
    QString searchNote_; // what the last search says, until the next key
    bool periodFrequency_ = false; // the period row in frequencies (P), not lengths
    bool betweenCursors_ = false; // the figures between the cursors (M), not over the window
    QString decodedText_; // what it says there
    QString decodedCopy_; // the same in the SI units' symbols
    TraceColumns columns_;
    Frame drawn_;
    QSize drawnSize_; // of the image drawn_ was drawn into
    QImage background_;
    bool backgroundStale_ = true; // drawn for an earlier frame than drawn_
    // What the lanes' strips were drawn for: they change with the size and the
    // layout, not with the time base.
    struct Rows {
        QSize image, widget;
        double pixelRatio = 1;
        int layout = -1;
        lpt::Line measured = lpt::Line::D0; // its name stands out
        bool operator==(const Rows&) const = default;
    };
    Rows rowsDrawn_;
    QImage rows_;
    bool rowsHoldNames_ = false; // else the axis draws the names over the grid
};

} // namespace lab
