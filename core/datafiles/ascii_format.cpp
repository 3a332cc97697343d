#include "datafiles/ascii_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include "common/cformat.h"
#include "common/timestamp.h"
#include "datafiles/fixed_format.h"

namespace kalto {

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kDegree = '\xB0';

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

// The texts around a value padded to four bytes: they are copied as four and the end
// set back to their length, which keeps the per-value work free of variable-length copies.
struct Padded {
    char text[4] = {};
    constexpr explicit Padded(std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i) text[i] = s[i];
    }
};

template <size_t I>
char* appendValuesOf(char* out, const uint8_t* values, uint64_t count) {
    constexpr ValueFormat kFormat = kValueFormats[I];
    static constexpr Padded kPrefix{kFormat.prefix};
    static constexpr Padded kSuffix{kFormat.suffix};
    for (uint64_t i = 0; i < count; ++i) {
        std::memcpy(out, kPrefix.text, 4);
        out = appendFixedAs<kFormat.width, kFormat.precision>(out + kFormat.prefix.size(), f32At(values + 4 * i));
        std::memcpy(out, kSuffix.text, 4);
        out += kFormat.suffix.size();
    }
    return out;
}

template <size_t... I>
constexpr auto appendersOf(std::index_sequence<I...>) {
    return std::array{&appendValuesOf<I>...};
}
constexpr auto kAppenders = appendersOf(std::make_index_sequence<std::size(kValueFormats)>());

// The row of a field in kValueFormats, or none when the field is not printed.
std::optional<size_t> formatOf(RecordFieldId id) {
    for (size_t i = 0; i < std::size(kValueFormats); ++i)
        if (kValueFormats[i].field == id) return i;
    return std::nullopt;
}

} // namespace

AsciiFormatter::Column AsciiFormatter::columnOf(const RecordField& field, uint32_t n) {
    const FieldPlace place = placeOf(field, n);
    return {place.offset, place.count, kAppenders[*formatOf(field.id)]};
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
// second; the text up to the minute is rendered once per minute.
char* AsciiFormatter::appendTime(char* out, int32_t time) {
    int64_t minute = time / 60;
    int64_t second = time % 60;
    if (second < 0) {
        second += 60;
        --minute;
    }
    if (minute != cachedMinute_) {
        const CalendarTime c = decodeTimestamp(time);
        char* p = minuteText_;
        for (const int field : {c.year - 2000, c.month, c.day, c.hour, c.minute}) {
            p = appendInt(p, field, 2);
            p = put(p, " , ");
        }
        minuteTextLength_ = size_t(p - minuteText_);
        cachedMinute_ = minute;
    }
    // The minute's text is at most 26 bytes ("-67 , 12 , 31 , 23 , 59 , "); a
    // constant-size copy of all of it is cheaper than one of its length, and the line
    // goes on over the rest.
    std::memcpy(out, minuteText_, sizeof minuteText_);
    out += minuteTextLength_;
    std::memcpy(out, fixed_detail::kPairs + 2 * second, 2);
    return put(out + 2, " ");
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
            out = subSample_.append(out, r + subSample_.offset + 4 * k * subSample_.count, subSample_.count);
        }
        for (const Column& column : columns_) out = column.append(out, r + column.offset, column.count);
        out = put(out, kCrLf);
    }
    return out;
}

} // namespace kalto
