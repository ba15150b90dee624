#pragma once
// The record of who did what at the bench: a CSV of time, name, action, value.
// Kept in memory up to a bound (the oldest rows go first) for the teacher's
// download; the server also appends each row to a file as it comes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace web {

struct RecordRow {
    int64_t wallMs; // milliseconds since 1970, UTC
    std::string name, action, value;
};

class Record {
public:
    static constexpr const char* Header = "time,name,action,value\n";
    explicit Record(size_t maxRows = 50'000) : maxRows_(maxRows) {}
    // The row, as a CSV line, for the file.
    std::string Add(RecordRow row);
    std::string Csv() const;
    size_t Rows() const { return rows_.size(); }
    size_t Dropped() const { return dropped_; }

    static std::string Line(const RecordRow& row);
    // A field as CSV has it: quoted when it holds a comma, quote or line break, and
    // with a ' before a leading = + - @ so that a spreadsheet never runs it as a formula.
    static std::string Field(const std::string& text);
    // Local time, ISO 8601 with milliseconds and the offset: 2024-05-02T10:15:00.250+03:00.
    static std::string Time(int64_t wallMs);

private:
    size_t maxRows_;
    size_t dropped_ = 0;
    std::deque<RecordRow> rows_;
};

} // namespace web
