#include "datafiles/ascii_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include "common/cformat.h"
#include "common/timestamp.h"
#include "datafiles/fixed_format.h"

namespace kalto {

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kDegree = '\xB0';
constexpr size_t kDatePrefixCopy = 16;

float f32At(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

char* put(char* out, const char* text, size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}
template <size_t N> char* put(char* out, const char (&text)[N]) { return put(out, text, N - 1); }

std::string frequencyLine(const DataFileHeader& h) {
    std::string line;
    for (uint32_t i = 0; i < h.frequencyCount; ++i)
        line += cformat(i == 0 ? "%6.3f " : ", %6.3f ", double(h.frequencies[i]));
    return line + "   # Frequencies\r\n";
}

std::string degreeText(const char* text) {
    std::string s = text;
    for (auto& c : s)
        if (c == '@') c = kDegree;
    return s;
}

using F = RecordFieldId;

// ", %6.2f " and its relatives: what precedes, the printf conversion "%<width>.<precision>f",
// and what follows each value of a field.
struct ValueFormat {
    RecordFieldId field;
    std::string_view prefix;
    int width;
    int precision;
    std::string_view suffix;
};

// The record fields of the five kinds as the export prints them. The time is printed as
// its date and time columns; a field without an entry (the last HKD value) is not printed.
constexpr ValueFormat kValueFormats[] = {
    {F::Temperatures, ", ", 6, 2, " "},
    {F::SubSamples, ", ", 6, 2, " "},
    {F::Elevation, ", ", 6, 2, " "},
    {F::Azimuth, ", ", 6, 2, " "},
    {F::EnvironmentTemperature, ", ", 5, 1, "  "},
    {F::ReceiverTemperatures, ", ", 5, 1, "  "},
    {F::Stabilities, ", ", 5, 3, "  "},
    {F::Pressure, ", ", 6, 1, ""},
    {F::RainFlag, " , ", 1, 0, ""},
    {F::Iwv, ", ", 5, 1, " "},
    {F::Lwp, ", ", 5, 1, " "},
    {F::Lwc, ", ", 5, 1, " "},
    {F::Lwr, ", ", 5, 1, " "},
};
static_assert(std::ranges::all_of(kValueFormats, [](const ValueFormat& f) {
    return f.prefix.size() <= 4 && f.suffix.size() <= 4 && f.precision >= 0 && f.precision <= 3;
}));

const ValueFormat* formatOf(RecordFieldId id) {
    for (const auto& f : kValueFormats)
        if (f.field == id) return &f;
    return nullptr;
}

} // namespace

AsciiFormatter::Column AsciiFormatter::columnOf(const RecordField& field, uint32_t n) {
    const ValueFormat& f = *formatOf(field.id);
    const FieldPlace place = placeOf(field, n);
    Column c;
    c.offset = place.offset;
    c.count = place.count;
    f.prefix.copy(c.prefix, f.prefix.size());
    c.prefixLength = uint8_t(f.prefix.size());
    c.width = f.width;
    c.precision = f.precision;
    f.suffix.copy(c.suffix, f.suffix.size());
    c.suffixLength = uint8_t(f.suffix.size());
    return c;
}

AsciiFormatter::AsciiFormatter(const DataFileHeader& header, bool circular) : header_(header), circular_(circular) {
    const DataFileLayout& layout = *header.layout;
    const uint32_t n = header.frequencyCount;
    size_t valuesPerLine = 0;
    for (const RecordField& field : layout.fields) {
        if (!formatOf(field.id)) continue;
        if (field.id == F::SubSamples) {
            lines_ = subSamplesPerRecord(layout);
            hasSubSamples_ = true;
            subSample_ = columnOf(field, n);
            subSample_.count /= lines_;
            valuesPerLine += 1 + size_t(subSample_.count); // the sub-sample's number and values
        } else {
            columns_.push_back(columnOf(field, n));
            valuesPerLine += size_t(columns_.back().count);
        }
    }
    // Every value needs at most kMaxFixedText plus its separators; the time columns and a
    // line end come on top.
    const size_t perValue = kMaxFixedText + 8;
    const size_t perLine = 96;
    maxRecordText_ = lines_ * (perLine + valuesPerLine * perValue);
}

std::string AsciiFormatter::headerText() const {
    const DataFileHeader& h = header_;
    std::string s;
    switch (h.layout->kind) {
    case DataFileKind::BRT:
    case DataFileKind::TRK:
        s += h.layout->kind == DataFileKind::BRT ? "# BRT File\r\n" : "# TRK File\r\n";
        s += cformat("%d   # Number of Samples\r\n", h.count);
        s += cformat("%d   # Number of Frequencies\r\n", int(h.frequencyCount));
        s += frequencyLine(h);
        s += cformat("%5.1f   # Minimum Brightness Temp. in File\r\n", double(h.minimum));
        s += cformat("%5.1f   # Maximum Brightness Temp. in File\r\n", double(h.maximum));
        s += circular_ ? "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (lcp)) [K] , BT(F1 (rcp)) [K] , ... , "
                         "BT(Fn (rcp)) [K] , Elev. Ang [DEG],  Azi. Ang [DEG]\r\n"
                       : "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (h)) [K] , BT(F1 (v)) [K] , ... , "
                         "BT(Fn (v)) [K] , Elev. Ang [DEG],  Azi. Ang [DEG]\r\n";
        break;
    case DataFileKind::LIW:
    case DataFileKind::IWV: {
        const bool liw = h.layout->kind == DataFileKind::LIW;
        s += liw ? "# LIW File\r\n" : "# IWV File\r\n";
        s += cformat("%d   # Number of Samples\r\n", h.count);
        s += cformat(liw ? "%5.1f   # Minimum LWP/LWC/LWR in File\r\n" : "%5.1f   # Minimum IWV in File\r\n",
                     double(h.minimum));
        s += cformat(liw ? "%5.1f   # Maximum LWP/LWC/LWR in File\r\n" : "%5.1f   # Maximum IWV in File\r\n",
                     double(h.maximum));
        s += cformat("%d   # Time Reference (1=UTC, 0=Local)\r\n", h.timeReference);
        s += cformat("%d   # Retrieval Algorithm (0=LR, 1=QR, 2=NN)\r\n", h.algorithm);
        s += degreeText(liw ? "# Ye , Mo , Da , Ho , Mi , Se , LWP [g/m^2] , LWC [g/m^2] , LWR [g/m^2] , "
                              "Elev. Ang [@], Azi. Ang [@]\r\n"
                            : "# Ye , Mo , Da , Ho , Mi , Se , IWV [kg/m^2] , Elev. Ang [@], Azi. Ang [@]\r\n");
        break;
    }
    case DataFileKind::HKD:
        s += "# HKD File\r\n";
        s += cformat("%d   # Number of Samples\r\n", h.count);
        s += cformat("%d   # Number of Frequencies\r\n", int(h.frequencyCount));
        s += frequencyLine(h);
        s += "# Ye , Mo , Da , Ho , Mi , Se , Tenv [K] , TR1 [K] , ..... , SR1 [K] , ..... , P [hPa], RF\r\n";
        break;
    case DataFileKind::Unknown:
        break;
    }
    return s;
}

// "%02d , %02d , %02d , %02d , %02d , %02d " of year - 2000, month, day, hour, minute,
// second; the date part is rendered once per day.
char* AsciiFormatter::appendTime(char* out, int32_t time) {
    int64_t day = time / 86400;
    int64_t seconds = time % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --day;
    }
    if (day != cachedDay_) {
        const CalendarTime c = decodeTimestamp(time);
        char* p = datePrefix_;
        p = appendInt(p, c.year - 2000, 2);
        p = put(p, " , ");
        p = appendInt(p, c.month, 2);
        p = put(p, " , ");
        p = appendInt(p, c.day, 2);
        p = put(p, " , ");
        datePrefixLength_ = size_t(p - datePrefix_);
        cachedDay_ = day;
    }
    // The date text is at most 16 bytes ("-67 , 12 , 31 , "); a constant-size copy of
    // 16 is cheaper than one of its length, and the line goes on over the rest.
    std::memcpy(out, datePrefix_, kDatePrefixCopy);
    out += datePrefixLength_;
    out = appendInt(out, int32_t(seconds / 3600), 2);
    out = put(out, " , ");
    out = appendInt(out, int32_t((seconds / 60) % 60), 2);
    out = put(out, " , ");
    out = appendInt(out, int32_t(seconds % 60), 2);
    return put(out, " ");
}

namespace {

template <int P>
char* appendValues(char* out, const uint8_t* values, uint64_t count, int width, const char* prefix,
                   uint8_t prefixLength, const char* suffix, uint8_t suffixLength) {
    for (uint64_t i = 0; i < count; ++i) {
        std::memcpy(out, prefix, 4);
        out = appendFixedWith<P>(out + prefixLength, f32At(values + 4 * i), width);
        std::memcpy(out, suffix, 4);
        out += suffixLength;
    }
    return out;
}

} // namespace

// One loop per precision, so that the formatting of each value is inlined with its
// precision known.
char* AsciiFormatter::appendColumn(char* out, const uint8_t* values, const Column& c) {
    switch (c.precision) {
    case 0: return appendValues<0>(out, values, c.count, c.width, c.prefix, c.prefixLength, c.suffix, c.suffixLength);
    case 1: return appendValues<1>(out, values, c.count, c.width, c.prefix, c.prefixLength, c.suffix, c.suffixLength);
    case 2: return appendValues<2>(out, values, c.count, c.width, c.prefix, c.prefixLength, c.suffix, c.suffixLength);
    default: return appendValues<3>(out, values, c.count, c.width, c.prefix, c.prefixLength, c.suffix, c.suffixLength);
    }
}

char* AsciiFormatter::appendRecord(char* out, const uint8_t* r) {
    int32_t time;
    std::memcpy(&time, r + kOffsetRecordTime, 4);
    for (uint32_t k = 0; k < lines_; ++k) {
        out = appendTime(out, time);
        if (hasSubSamples_) {
            out = put(out, ", ");
            out = appendInt(out, int32_t(k), 2);
            out = put(out, " ");
            out = appendColumn(out, r + subSample_.offset + 4 * k * subSample_.count, subSample_);
        }
        for (const Column& column : columns_) out = appendColumn(out, r + column.offset, column);
        out = put(out, kCrLf);
    }
    return out;
}

} // namespace kalto
