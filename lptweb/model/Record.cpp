/*
 * Turns each action at the bench into one CSV line, hands that line back for the file and keeps
 * the row in a bounded queue, from which the whole CSV can be rebuilt.
 */
#include "Record.h"

#include <cstdio>
#include <ctime>

namespace web {

std::string Record::Add(RecordRow row)
{
    // Formatted before the move on the next line, which leaves the row's strings unspecified.
    std::string line = Line(row);
    rows_.push_back(std::move(row));
    while (rows_.size() > maxRows_) {
        rows_.pop_front();
        ++dropped_;
    }
    return line;
}

std::string Record::Csv() const
{
    std::string out = Header;
    for (const auto& r : rows_) out += Line(r);
    return out;
}

std::string Record::Line(const RecordRow& row)
{
    return Time(row.wallMs) + ',' + Field(row.name) + ',' + Field(row.action) + ',' + Field(row.value) + '\n';
}

std::string Record::Field(const std::string& text)
{
    std::string t = text;
    // The apostrophe goes in before the test for quoting, so =1,2 comes out as "'=1,2".
    if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' || t[0] == '\r'))
        t.insert(t.begin(), '\'');
    if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
    std::string q = "\"";
    for (char c : t) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

std::string Record::Time(int64_t wallMs)
{
    const time_t seconds = time_t(wallMs / 1000);
    struct tm local {};
    localtime_r(&seconds, &local);
    char text[48];
    // Minutes east of UTC; the sign is printed apart, so -210 gives -03:30.
    const long offset = local.tm_gmtoff / 60;
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(wallMs % 1000),
                  offset < 0 ? '-' : '+', (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
    return text;
}

} // namespace web
