#pragma once
// The decoded rows under the analyser's lanes: the data bus D0-D7 as a byte at
// each change (or, chosen instead, the byte each nStrobe pulse hands a
// printer), and the stepper on D0-D3 as the direction and phase of each step. They are drawn into an image of their own on the analyser's time axis,
// which the analyser copies under its lanes; it asks them what lies under the
// mouse for its readout.
//
// The image is kept from frame to frame. Its columns are counted from time 0,
// as the lanes' are, so a window that moves on (live) shifts what is drawn and
// draws again only what new entries can reach and the value cut by the left
// edge; the values are found from where the last frame's were, so a value
// keeps its place and look as it scrolls.
#include "Reading.h"
#include "TextCache.h"
#include "capture/Decoders.h"
#include "capture/LaneModel.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <array>
#include <vector>

class QPainter;

namespace lab {

class DecodedLanes {
    Q_DECLARE_TR_FUNCTIONS(DecodedLanes)

public:
    // The data bus, the stepper, and the periods of one lane (the one the
    // readout measures), each period's length or frequency.
    enum Row { Bus, Stepper, Period, Rows };
    static constexpr int RowHeight = 24;
    static constexpr int Height = Rows * RowHeight;

    explicit DecodedLanes(const LaneModel& model) : model_(model) {}

    struct Axis {
        int labelWidth = 0; // the traces start here
        int width = 0;      // the widget's
        uint64_t leftNs = 0;
        double nsPerPixel = 1;
        uint64_t knownFrom = 0, knownTo = 0; // no data outside
        double pixelRatio = 1;
        lpt::Line periodLine = lpt::Line::D0; // whose periods the period row shows
        bool periodFrequency = false;          // as frequencies, not lengths
        LineMask busLines = DataBusLines;      // the data lines the bus row reads
        QString periodName = {};               // periodLine as the lanes call it (empty: its own name)
        bool printer = false;                  // the bus row shows the printer handshake instead
        // Whether D0-D3 are the port's lines: a saved capture of other signals has no coils to decode.
        bool stepper = true;
        QString busName = {};                  // the bus row as a file names its vector (empty: by its lines)
        bool operator==(const Axis&) const = default;
    };
    // Brings the image to `axis` and the model as it is now.
    void Update(const Axis& axis);
    // Both rows, `width` x Height at the pixel ratio, the last line of each in
    // the background's colour to part them.
    const QImage& Image() const { return image_; }
    // What the row shows at `t`, said in full.
    QString Describe(Row row, uint64_t t, Units units = Units::Reader) const;
    // What was invalid in a change of the coils, said as the bench names them
    // ("D0 and D2 on at once", "D0 → D2, past a phase"), short enough
    // for a line of the motor's figures.
    static QString InvalidText(const InvalidChange& change);
    // Device columns drawn so far: what the reuse saves shows here.
    uint64_t DrawnColumns() const { return drawnColumns_; }

private:
    struct Layout {
        Axis axis;
        int64_t first = 0;    // the first trace column's number, counted from time 0
        double nsPerColumn = 1; // device columns
        int label = 0;        // device columns of the rows' names, before the traces
        int columns = 0;      // trace columns
        uint64_t leftNs = 0;           // the time at the first trace column, rounded up
        uint64_t fromNs = 0, toNs = 0; // what has data on screen
        bool operator==(const Layout&) const = default;
    };
    Layout layout(const Axis& axis) const;
    bool reusable(const Layout& next) const;
    void drawAll();
    // Finds the row's values on screen afresh.
    void findAll(Row row);
    // Draws the row anew over device columns [fromColumn, toColumn).
    void drawSegments(QPainter& p, Row row, int fromColumn, int toColumn);
    void drawSegment(QPainter& p, Row row, const WordSegment& s, std::optional<uint8_t> previous);
    // The coils before segment `index` of the stepper row: what its step starts from.
    std::optional<uint8_t> coilsBefore(size_t index) const;
    const Lane& periodLane() const;
    QString periodName() const;
    std::vector<WordSegment> segmentsOf(Row row, uint64_t fromNs, uint64_t toNs) const;
    std::optional<uint64_t> lastChange(Row row, uint64_t t) const;
    LineMask linesOf(Row row) const; // the lines a word row reads
    static QString periodText(uint64_t lengthNs, bool frequency, Units units);
    // The bus row's label from its lines: "bus D7–D0" for a run, else the lines listed.
    static QString busName(LineMask lines);
    // The printer row's (DecodedPrinter.cpp): a byte as hex and, printable, as
    // its character ("48 'H'"); what is wrong with it in a word; what it says in full.
    static QString byteText(uint8_t value);
    static QString faultWord(uint8_t faults);
    QString describePrinter(uint64_t t, Units units) const;
    double xAt(uint64_t t) const; // device-independent, from the widget's left
    int columnAt(uint64_t t) const; // device, from the image's left
    uint64_t minNs() const;
    void shift(int columns);

    const LaneModel& model_;
    QImage image_;
    Layout drawn_;
    bool valid_ = false;
    std::array<std::vector<WordSegment>, Rows> segments_; // as drawn
    uint64_t entries_ = 0, lost_ = 0, firstNs_ = 0;
    uint64_t settledNs_ = 0; // no entry added later changes a value before this
    uint64_t drawnColumns_ = 0;
    TextCache texts_; // the rows show the same few dozen texts frame after frame
};

} // namespace lab
